#!/usr/bin/env python3
"""Checks that the shared libraries export exactly what they should.

libvrx32rtl.so: every name the manifest marks as implemented, each under the
version VRX32RTL_1, and no other symbol.  libvrxplat.so: only system entry
names (Dos*, Kbd*, Vio*) under VRXPLAT_1.
"""
import argparse
import re
import subprocess
import sys

sys.path.insert(0, __import__("os").path.join(__import__("os").path.dirname(__file__), "..", "..", "tools"))
from gen_exports import read_manifest  # noqa: E402


def dynamic_exports(library):
    out = subprocess.run(["readelf", "--dyn-syms", "-W", library], check=True,
                         capture_output=True, text=True).stdout
    result = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 8 or not parts[0][:-1].isdigit() or parts[6] == "UND":
            continue
        name = parts[7]
        if "@" not in name:
            result[name] = None
            continue
        base, _, version = name.partition("@")
        result[base] = version.lstrip("@")
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--library", required=True)
    ap.add_argument("--platform", required=True)
    args = ap.parse_args()
    failures = []

    wanted = {name for _, name, _, implemented, _ in read_manifest(args.manifest) if implemented}
    have = dynamic_exports(args.library)
    have.pop("VRX32RTL_1", None)  # the version definition itself
    for name in sorted(wanted - have.keys()):
        failures.append(f"libvrx32rtl.so does not export {name}")
    for name in sorted(have.keys() - wanted):
        failures.append(f"libvrx32rtl.so exports {name}, which the manifest does not mark implemented")
    for name in sorted(wanted & have.keys()):
        if have[name] != "VRX32RTL_1":
            failures.append(f"libvrx32rtl.so exports {name} under version {have[name]!r}")

    plat = dynamic_exports(args.platform)
    plat.pop("VRXPLAT_1", None)
    for name, version in sorted(plat.items()):
        if not re.match(r"^(Dos|Kbd|Vio)", name) or version != "VRXPLAT_1":
            failures.append(f"libvrxplat.so exports {name}@{version}")

    for f in failures:
        print("FAIL:", f)
    print(f"{len(wanted)} implemented names checked; {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
