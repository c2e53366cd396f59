#!/bin/sh
# Installs the build into a scratch prefix and builds and runs a program with
# the installed driver: the installed copy must work without the build tree.
set -e
build="$1"; source_dir="$2"; prefix="$3"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
"$prefix/bin/vrxcc" -O2 -I"$source_dir/tests/programs/support" -o "$prefix/exit_routines" "$source_dir/tests/programs/exit_routines.c"
out=$(env -i "$prefix/exit_routines") && rc=0 || rc=$?
expected=$(cat "$source_dir/tests/programs/exit_routines.stdout")
[ "$rc" = 3 ] || { echo "exit code $rc, expected 3"; exit 1; }
[ "$out" = "$expected" ] || { echo "output differs: $out"; exit 1; }
case "$(readelf -d "$prefix/exit_routines")" in
    *"$build/lib"*) echo "the installed program refers to the build tree's libraries"; exit 1 ;;
esac
echo "1 passed, 0 failed"
