#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# As root it installs them; otherwise it names the command to run.
set -e
needed="g++-multilib googletest ninja-build cmake python3 binutils spin clang libclang-rt-14-dev locales"
missing=""
for p in $needed; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
# mpmath (the math tests' high-precision reference) may come from pip too.
python3 -c "import mpmath" >/dev/null 2>&1 || missing="$missing python3-mpmath"
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq $missing >/dev/null
else
    echo "missing packages:$missing" >&2
    echo "run: sudo apt-get install -y$missing" >&2
    exit 1
fi
