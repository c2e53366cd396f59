#!/usr/bin/env python3
"""Marks names of the exports manifest as implemented (yes) or not (no).

usage: manifest_mark.py yes|no NAME...
"""
import os
import sys

path = os.path.join(os.path.dirname(__file__), "..", "exports", "manifest.txt")
status, names = sys.argv[1], set(sys.argv[2:])
if status not in ("yes", "no"):
    sys.exit(__doc__)
lines = open(path, encoding="utf-8").read().splitlines()
found = set()
for i, line in enumerate(lines):
    fields = line.split()
    if len(fields) >= 3 and not line.startswith("#") and fields[0] in names:
        fields[2] = status
        lines[i] = " ".join(fields)
        found.add(fields[0])
open(path, "w", encoding="utf-8").write("\n".join(lines) + "\n")
missing = names - found
if missing:
    sys.exit("not in the manifest: " + " ".join(sorted(missing)))
