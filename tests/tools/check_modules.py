#!/usr/bin/env python3
"""Checks every locale module of a folder: an i386 ELF shared object that
needs no library, leaves no symbol undefined and exports `instantiate` and
nothing else, so that its code binds to nothing outside itself."""
import os
import subprocess
import sys


def main(folder):
    modules = [os.path.join(d, f) for d, _, files in os.walk(folder) for f in files if f.endswith(".LCL")]
    if not modules:
        print(f"no modules in {folder}")
        return 1
    bad = 0
    for m in sorted(modules):
        header = subprocess.run(["readelf", "-h", "-d", m], capture_output=True, text=True, check=True).stdout
        undefined = subprocess.run(["nm", "-D", "-u", m], capture_output=True, text=True, check=True).stdout.split()
        defined = subprocess.run(["nm", "-D", "--defined-only", m], capture_output=True, text=True,
                                 check=True).stdout.split()
        problems = []
        if "ELF32" not in header or "Intel 80386" not in header or "DYN" not in header:
            problems.append("not an i386 shared object")
        if "(NEEDED)" in header:
            problems.append("needs a library")
        if undefined:
            problems.append("undefined: " + " ".join(undefined))
        names = defined[2::3]
        if names != ["instantiate"]:
            problems.append("exports " + " ".join(names))
        if problems:
            bad += 1
            print(f"{m}: {'; '.join(problems)}")
    print(f"{len(modules)} modules, {bad} with problems")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
