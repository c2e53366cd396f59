#!/bin/sh
# Verifies the lock model: the protocol as built must show no violation, and
# the faulty order (post before clearing the wake flag) must be caught, which
# shows the model can see the fault it guards against.
set -e
model="$(cd "$(dirname "$0")" && pwd)/runtime_lock.pml"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"
cd "$work"
run() {
    rm -f pan* *.trail
    spin -a $1 "$model" >/dev/null
    gcc -O2 -w -DSAFETY -o pan pan.c
    ./pan -m100000 > pan.out 2>&1 || true
    grep -o 'errors: [0-9]*' pan.out | head -1
}
fixed=$(run "")
faulty=$(run "-DPOST_FIRST")
echo "release clears then posts: $fixed"
echo "release posts then clears: $faulty"
[ "$fixed" = "errors: 0" ] || { echo "FAIL: the lock protocol admits two holders"; exit 1; }
[ "$faulty" != "errors: 0" ] || { echo "FAIL: the model no longer finds the known fault"; exit 1; }
echo "1 passed, 0 failed"
