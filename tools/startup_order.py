#!/usr/bin/env python3
"""The start-up group of libvrx32rtl.so: the functions that every program
runs, from the library's initialisation entry to the end of the process,
linked next to each other at the start of the library's code (the output
section .text.vrx_startup, cmake/startup_order.ld).

The kernel maps a file's pages into a process a block of neighbouring pages
(64 KB) at a time, and the first block of the code is mapped from its first
page, so code spread over the whole library makes most of it resident in a
program that runs only its start and end; grouped at the start, those
functions come in with the first block.  The library is compiled with
-ffunction-sections, so each function is its own input section (.text.NAME)
that the script can place.  (The platform layer's code is smaller than one
block and comes in whole either way.)

    python3 tools/startup_order.py generate --build build
        runs build/bench/startup.vrx (a program that does nothing) under
        valgrind's call-graph tool and writes the script: every function of
        the library that the program executed, as the library's objects in
        the build name their sections.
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
HEADER = """/* The start-up group of %s, written by tools/startup_order.py
   (see there): the functions a program that does nothing runs, from the
   module's initialisation to the end of the process, placed together
   ahead of the rest of the code.  The compiler's own start-up and exit
   sections (static constructors) come with them. */
"""

# The module: its file name, the object folders of the build that make it,
# and its script (relative to the source tree).
MODULES = [
    ("libvrx32rtl.so", ["CMakeFiles/vrx_core.dir", "CMakeFiles/vrx_shared_only.dir"],
     os.path.join("cmake", "startup_order.ld")),
]


def executed_functions(build):
    """The names of the functions the empty program runs.  Valgrind names
    the module of a function outside a module's .text section "???" (those
    of an existing group among them), so the names are taken whatever the
    module, and the library keeps those its own objects define."""
    program = os.path.join(build, "bench", "startup.vrx")
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, program],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={})
        names, found = {}, set()
        for line in open(out):
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if not m:
                continue
            kind, ident, name = m.groups()
            if name:
                names[ident] = name
            if kind == "fn":
                found.add(names[ident])
    return found


def function_sections(build, folders):
    """The input section of every function of a module's objects, by symbol,
    as a linker script pattern: "*(.text.NAME)" for a function with a
    section of its own (an alias, such as a constructor's two names, maps to
    its one section), "*/FILE.o(.text)" for one in an object's plain .text
    section (code written in assembly)."""
    sections = {}
    objects = []
    for folder in folders:
        objects += glob.glob(os.path.join(build, folder, "**", "*.o"), recursive=True)
    for i in range(0, len(objects), 200):
        text = subprocess.run(["objdump", "-t"] + objects[i:i + 200], check=True, capture_output=True,
                              text=True).stdout
        current = None
        for line in text.splitlines():
            m = re.match(r"^(\S+\.o):\s+file format", line)
            if m:
                current = os.path.basename(m.group(1))
                continue
            # "00000000 g     F .text.NAME\t0000002c .hidden NAME"; an
            # indirect function (flag i) is placed by its resolver's section.
            m = re.match(r"^[0-9a-f]+ (.{7}) (\.text(?:\.\S+)?)\t[0-9a-f]+ (?:\.hidden )?(\S+)$", line)
            if m and ("F" in m.group(1) or "i" in m.group(1)):
                section, name = m.group(2), m.group(3)
                sections[name] = "*(%s)" % section if section != ".text" else "*/%s(.text)" % current
    return sections


def generate(args):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    executed = executed_functions(args.build)
    for module, folders, script in MODULES:
        sections = function_sections(args.build, folders)
        listed = sorted({sections[f] for f in executed if f in sections})
        path = os.path.join(source, script)
        with open(path, "w") as out:
            out.write(HEADER % module)
            out.write("SECTIONS\n{\n  %s :\n  {\n" % GROUP)
            for pattern in listed:
                out.write("    %s\n" % pattern)
            # The compiler's small static helpers (64-bit division) come from
            # its archive, out of sight of the objects' symbol tables.
            out.write("    *libgcc.a:*(.text .text.*)\n")
            out.write("    *(.text.startup .text.startup.*)\n    *(.text.exit .text.exit.*)\n  }\n}\n"
                      "INSERT BEFORE .text;\n")
        print(f"{script}: {len(listed)} functions")
    return 0


def check(args):
    listed = re.findall(r"^    \*\(\.text\.(\S+)\)$", open(args.script).read(), re.M)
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
    c = sub.add_parser("check")
    c.add_argument("--library", required=True)
    c.add_argument("script")
    args = ap.parse_args()
    return generate(args) if args.command == "generate" else check(args)


if __name__ == "__main__":
    sys.exit(main())
