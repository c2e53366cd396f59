#!/bin/sh
# Builds everything and runs the demo program.
set -e
cd "$(dirname "$0")/.."
sh tools/ensure-packages.sh
cmake --preset default >/dev/null
cmake --build --preset default
DEMO_SETTING="set by run-demo" ./build/bin/demo "$@"
