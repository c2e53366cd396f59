#!/bin/sh
# Builds everything and runs every test (unit tests, program tests, export checks).
set -e
cd "$(dirname "$0")/.."
sh tools/ensure-packages.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default
