#!/usr/bin/env python3
"""The start-up group of libvrx32rtl.so: the functions that every program
runs, from the library's initialisation entry to the end of the process,
linked next to each other at the start of the code (the output section
.text.vrx_startup, cmake/startup_order.ld).

The kernel maps a file's pages into a process a block of neighbouring pages
at a time, so code spread over the whole library makes most of it resident
in a program that runs only its start and end.  Grouped, those functions
take a few pages.  The library is compiled with -ffunction-sections, so each
function is its own input section (.text.NAME) that the script can place.

    python3 tools/startup_order.py generate --build build [--output cmake/startup_order.ld]
        runs build/bench/startup.vrx (a program that does nothing) under
        valgrind's call-graph tool and lists every function of the library it
        executed, as the objects in the build name their sections.
    python3 tools/startup_order.py check --library build/lib/libvrx32rtl.so cmake/startup_order.ld
        fails when a listed function is no longer in the library (renamed or
        removed: it would fall out of the group without a word) or was not
        placed in the group.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

GROUP = ".text.vrx_startup"
HEADER = """/* The start-up group of libvrx32rtl.so, written by tools/startup_order.py
   (see there): the functions a program that does nothing runs, from the
   library's initialisation entry to the end of the process, placed together
   ahead of the rest of the code.  The compiler's own start-up and exit
   sections (static constructors) come with them. */
"""


def executed_functions(build):
    """Names of the library's functions that the empty program runs."""
    program = os.path.join(build, "bench", "startup.vrx")
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, program],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={})
        objects, names, current, found = {}, {}, None, set()
        for line in open(out):
            m = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if not m:
                continue
            kind, ident, name = m.groups()
            if kind.endswith("ob"):
                if name:
                    objects[ident] = name
                if kind == "ob":
                    current = objects[ident]
            else:
                if name:
                    names[ident] = name
                if kind == "fn" and current and os.path.basename(current) == "libvrx32rtl.so":
                    found.add(names[ident])
    return found


def function_sections(build):
    """The section of every function of the library's objects, by symbol
    (an alias, such as a constructor's two names, maps to its one section)."""
    sections = {}
    objects = glob.glob(os.path.join(build, "CMakeFiles", "vrx_core.dir", "**", "*.o"), recursive=True)
    objects += glob.glob(os.path.join(build, "CMakeFiles", "vrx_shared_only.dir", "**", "*.o"), recursive=True)
    for i in range(0, len(objects), 200):
        text = subprocess.run(["objdump", "-t"] + objects[i:i + 200], check=True, capture_output=True,
                              text=True).stdout
        # "00000000 g     F .text.NAME\t0000002c .hidden NAME"; an indirect
        # function (flag i) is placed by its resolver's section.
        for m in re.finditer(r"^[0-9a-f]+ (.{7}) (\.text\.\S+)\t[0-9a-f]+ (?:\.hidden )?(\S+)$", text, re.M):
            if "F" in m.group(1) or "i" in m.group(1):
                sections[m.group(3)] = m.group(2)
    return sections


def generate(args):
    functions = executed_functions(args.build)
    sections = function_sections(args.build)
    # Functions written in assembly sit in the plain .text section and stay
    # where they are.
    listed = sorted({sections[f] for f in functions if f in sections})
    with open(args.output, "w") as out:
        out.write(HEADER)
        out.write("SECTIONS\n{\n  %s :\n  {\n" % GROUP)
        for s in listed:
            out.write("    *(%s)\n" % s)
        out.write("    *(.text.startup .text.startup.*)\n    *(.text.exit .text.exit.*)\n  }\n}\nINSERT BEFORE .text;\n")
    print(f"{args.output}: {len(listed)} functions")
    return 0


def check(args):
    listed = re.findall(r"\*\(\.text\.(\S+)\)", open(args.script).read())
    if not listed:
        print(f"{args.script}: lists no function")
        return 1
    headers = subprocess.run(["readelf", "-SW", args.library], check=True, capture_output=True, text=True).stdout
    m = re.search(r"\] %s\s+PROGBITS\s+([0-9a-f]+) [0-9a-f]+ ([0-9a-f]+)" % re.escape(GROUP), headers)
    if not m:
        print(f"{args.library}: no section {GROUP}")
        return 1
    start, size = int(m.group(1), 16), int(m.group(2), 16)
    symbols = {}
    for line in subprocess.run(["nm", args.library], check=True, capture_output=True, text=True).stdout.splitlines():
        f = line.split()
        if len(f) == 3 and f[1] in "tT":
            symbols.setdefault(f[2], int(f[0], 16))
    bad = 0
    for name in listed:
        if name.startswith("startup") or name.startswith("exit"):
            continue
        if name not in symbols:
            print(f"{args.script}: {name} is not a function of the library (renamed or removed?); "
                  f"run tools/startup_order.py generate")
            bad += 1
        elif not start <= symbols[name] < start + size:
            print(f"{args.library}: {name} is not in {GROUP}")
            bad += 1
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    g = sub.add_parser("generate")
    g.add_argument("--build", default="build")
    g.add_argument("--output", default=os.path.join(os.path.dirname(__file__), "..", "cmake", "startup_order.ld"))
    c = sub.add_parser("check")
    c.add_argument("--library", required=True)
    c.add_argument("script")
    args = ap.parse_args()
    return generate(args) if args.command == "generate" else check(args)


if __name__ == "__main__":
    sys.exit(main())
