#!/usr/bin/env python3
"""Tests of the build's export tools on small, deliberately wrong inputs.

- The prototype check (tools/check_prototypes.py) over a copy of the public
  headers with declarations changed: a wrong return type, a wrong pointer
  type and a wrong data item type are refused, each under its name, while a
  long written as int (the same machine type) is accepted.
- The export generator (tools/gen_exports.py) on an object of its own:
  a definition whose name the manifest still marks no is refused, and the
  name index gives each export's source file.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class PrototypeCheck(unittest.TestCase):
    def check(self, tree):
        tool = os.path.join(ARGS.source_dir, "tools", "check_prototypes.py")
        manifest = os.path.join(ARGS.source_dir, "exports", "manifest.txt")
        public, library = os.path.join(tree, "public.cpp"), os.path.join(tree, "library.cpp")
        gen = run([sys.executable, tool, "generate", "--manifest", manifest, "--source-dir", tree,
                   "--public-out", public, "--library-out", library,
                   "--subsystem-dirs", *ARGS.subsystem_dirs])
        self.assertEqual(gen.returncode, 0, gen.stderr)
        common = ["-m32", "-std=gnu++20", "-c", "-fno-exceptions", "-fno-rtti", "-m128bit-long-double",
                  "-Wno-ignored-attributes", "-Wno-builtin-declaration-mismatch"]
        canonical_dir = os.path.join(ARGS.source_dir, "exports", "prototype_check")
        for cmd in ([ARGS.cxx, *common, "-nostdinc", "-fshort-wchar", "-funsigned-char",
                     "-I" + os.path.join(tree, "include"), "-I" + canonical_dir, public, "-o", public + ".o"],
                    [ARGS.cxx, *common, "-I" + tree, "-I" + os.path.join(tree, "platform", "include"),
                     library, "-o", library + ".o"]):
            result = run(cmd)
            self.assertEqual(result.returncode, 0, result.stderr)
        return run([sys.executable, tool, "compare", "--manifest", manifest,
                    "--public-object", public + ".o", "--library-object", library + ".o"])

    def test_changed_declarations_are_refused_by_name(self):
        with tempfile.TemporaryDirectory() as tree:
            shutil.copytree(os.path.join(ARGS.source_dir, "include"), os.path.join(tree, "include"))
            # The library's side and what it includes stay as they are.
            for entry in ["platform", "exports", *ARGS.subsystem_dirs]:
                if os.path.isdir(os.path.join(ARGS.source_dir, entry)):
                    os.symlink(os.path.join(ARGS.source_dir, entry), os.path.join(tree, entry))
            edits = {
                "string.h": [("size_t strlen(const char *s);", "int strlen(const char *s);")],
                "_vrx/wide_string_functions.h": [("size_t wcslen(const wchar_t *s);",
                                                  "size_t wcslen(const unsigned short *s);")],
                "stdlib.h": [("extern char **_environ;", "extern const char **_environ;")],
                "_vrx/wide_integer_functions.h": [("long wcstol(const wchar_t *s", "int wcstol(const wchar_t *s")],
            }
            for header, changes in edits.items():
                path = os.path.join(tree, "include", header)
                text = read(path)
                for old, new in changes:
                    self.assertIn(old, text, f"{header} no longer declares {old!r}: update this test")
                    text = text.replace(old, new)
                write(path, text)

            result = self.check(tree)
            self.assertNotEqual(result.returncode, 0)
            refused = set(re.findall(r"^  (\w+): ", result.stderr, re.M))
            self.assertEqual(refused, {"strlen", "wcslen", "_environ"}, result.stderr)
            self.assertIn("the public headers declare int (char const*), "
                          "the library defines unsigned int (char const*)", result.stderr)


class ExportGenerator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        source = os.path.join(self.dir, "alpha.cpp")
        write(source, "namespace vrx { int alpha(int x) { return x; } int beta() { return 1; } }\n")
        # The build's object path names the source (CMakeFiles/TARGET.dir/SOURCE.o).
        self.object = os.path.join(self.dir, "CMakeFiles", "core.dir", "sub", "alpha.cpp.o")
        os.makedirs(os.path.dirname(self.object))
        result = run([ARGS.cxx, "-m32", "-c", source, "-o", self.object])
        self.assertEqual(result.returncode, 0, result.stderr)

    def generate(self, manifest_text):
        manifest = os.path.join(self.dir, "manifest.txt")
        write(manifest, manifest_text)
        out = {k: os.path.join(self.dir, k) for k in ("aliases", "map", "index")}
        result = run([sys.executable, os.path.join(ARGS.source_dir, "tools", "gen_exports.py"),
                      "--manifest", manifest, "--aliases", out["aliases"], "--version-script", out["map"],
                      "--index", out["index"], self.object])
        return result, out

    def test_definition_of_a_name_marked_no_is_refused(self):
        result, _ = self.generate("[g]\nalpha func yes\nbeta func no\n")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("beta: defined (sub/alpha.cpp) but marked no", result.stderr)

    def test_index_names_the_defining_source(self):
        result, out = self.generate("[g]\nalpha func yes\nbeta func yes\ngamma func no\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        index = [line.split() for line in read(out["index"]).splitlines() if not line.startswith("#")]
        self.assertEqual(index, [["alpha", "sub/alpha.cpp"], ["beta", "sub/alpha.cpp"]])
        self.assertIn("alpha = _ZN3vrx5alphaEi;", read(out["aliases"]))


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--cxx", required=True)
    ap.add_argument("--subsystem-dirs", nargs="+", required=True)
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
