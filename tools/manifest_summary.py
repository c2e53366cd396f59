#!/usr/bin/env python3
"""Prints how many exports of the manifest are implemented, per group."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from gen_exports import read_manifest  # noqa: E402

entries = read_manifest(os.path.join(os.path.dirname(__file__), "..", "exports", "manifest.txt"))
groups = {}
for group, _, _, implemented, _ in entries:
    done, total = groups.get(group, (0, 0))
    groups[group] = (done + implemented, total + 1)
print("| group | implemented | names |")
print("|---|---|---|")
for group, (done, total) in groups.items():
    print(f"| {group} | {done} | {total} |")
print(f"| all | {sum(d for d, _ in groups.values())} | {sum(t for _, t in groups.values())} |")
