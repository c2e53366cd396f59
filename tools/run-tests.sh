#!/bin/sh
# Builds everything and runs every test: unit tests, program tests, export
# and install checks, the lock model; then the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -e
cd "$(dirname "$0")/.."
sh tools/ensure-packages.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
