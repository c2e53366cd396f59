#!/usr/bin/env python3
"""Generates the export aliases and the version script of libvrx32rtl.so.

The library's code lives in namespace vrx.  For each name that the exports
manifest marks as implemented, this finds the definition in the object
files and writes a linker script line `name = mangled;`; a name already
defined under its plain name (the exported data items) needs no alias.  The
version script exports exactly those names under VRX32RTL_1.

It fails when a name marked implemented has no definition, and when a name
still marked not implemented already has its vrx:: definition (mark it with
tools/manifest_mark.py).  With --index it also writes the name index: each
exported name and the source file that defines it.
"""
import argparse
import os
import re
import subprocess
import sys

VERSION = "VRX32RTL_1"


def read_manifest(path):
    entries = []
    group = None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip() if not raw.lstrip().startswith("#") else ""
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                group = line[1:-1]
                continue
            fields = line.split(None, 3)
            if len(fields) < 3 or fields[1] not in ("func", "data") or fields[2] not in ("yes", "no"):
                sys.exit(f"{path}:{lineno}: expected 'name func|data yes|no [target]'")
            target = fields[3].strip() if len(fields) == 4 else None
            entries.append((group, fields[0], fields[1], fields[2] == "yes", target))
    return entries


NM_LINE = re.compile(r"^(.*\.o):[0-9a-fA-F]+ \S (\S+)$")


def defined_symbols(objects):
    """Maps each global symbol of the objects to its demangled form, and
    each symbol to the object that defines it."""
    out = subprocess.run(["nm", "-A", "--defined-only", "-g", *objects], check=True,
                         capture_output=True, text=True).stdout
    owner = {}
    for line in out.splitlines():
        m = NM_LINE.match(line)  # object.o:address type symbol
        if m:
            owner.setdefault(m.group(2), m.group(1))
    names = sorted(owner)
    demangled = subprocess.run(["c++filt"], input="\n".join(names), check=True,
                               capture_output=True, text=True).stdout.splitlines()
    return dict(zip(names, demangled)), owner


# An object file of the build (CMakeFiles/TARGET.dir/string/strlen.cpp.o)
# names its source (string/strlen.cpp).
OBJECT_PATH = re.compile(r"\.dir/(.*)\.o$")


def source_of(object_path):
    m = OBJECT_PATH.search(object_path.replace(os.sep, "/"))
    return os.path.normpath(m.group(1)) if m else object_path


def definitions(symbols, name, kind, target):
    """The symbols that define the manifest entry, plain name first."""
    if name in symbols and symbols[name] == name:
        return [name]
    want = target or f"vrx::{name}"
    return [m for m, d in symbols.items()
            if d == want or (kind == "func" and d.startswith(want + "("))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--aliases", required=True)
    ap.add_argument("--version-script", required=True)
    ap.add_argument("--index", help="writes each exported name and the source file defining it")
    ap.add_argument("objects", nargs="+")
    args = ap.parse_args()

    entries = read_manifest(args.manifest)
    symbols, owner = defined_symbols(args.objects)

    aliases = []
    exported = []
    index = []
    errors = []
    seen = set()
    for group, name, kind, implemented, target in entries:
        if name in seen:
            errors.append(f"{name}: listed twice")
        seen.add(name)
        found = definitions(symbols, name, kind, target)
        if not implemented:
            if found:
                errors.append(f"{name}: defined ({source_of(owner[found[0]])}) but marked no in the "
                              f"manifest: tools/manifest_mark.py yes {name}")
            continue
        exported.append(name)
        if found == [name]:
            index.append((name, source_of(owner[name])))
            continue  # defined under its plain name
        if kind == "data":
            # An alias would give programs a second object beside the one the
            # library's code uses (copy relocations): data is defined under
            # its plain name, by VRX_EXPORTED_DATA in an exported_data.cpp.
            errors.append(f"{name}: data item not defined under its plain name "
                          "(VRX_EXPORTED_DATA in the subsystem's exported_data.cpp)")
            continue
        if len(found) != 1:
            want = target or f"vrx::{name}"
            errors.append(f"{name}: {len(found)} definitions match {want!r}" +
                          (f": {found}" if found else ""))
            continue
        aliases.append(f"{name} = {found[0]};")
        index.append((name, source_of(owner[found[0]])))

    if errors:
        sys.exit("gen_exports: " + "\n  ".join(["cannot export:"] + errors))

    with open(args.aliases, "w", encoding="utf-8") as f:
        f.write("/* generated by tools/gen_exports.py: exported names of the library */\n")
        f.write("\n".join(aliases) + "\n")
    with open(args.version_script, "w", encoding="utf-8") as f:
        f.write(f"{VERSION} {{\n  global:\n")
        for name in exported:
            f.write(f"    {name};\n")
        f.write("  local:\n    *;\n};\n")
    if args.index:
        width = max(len(name) for name, _ in index) if index else 0
        with open(args.index, "w", encoding="utf-8") as f:
            f.write("# generated by tools/gen_exports.py: each exported name and the source file that defines it\n")
            for name, source in sorted(index, key=lambda e: e[0].lower()):
                f.write(f"{name:<{width}}  {source}\n")


if __name__ == "__main__":
    main()
