#!/bin/sh
# The README's quick start is examples/quick_start.cpp, line for line, so the
# program a host pastes is the one the tests build and run.
#   check_readme.sh <source-root>
set -eu
root="$1"
block="$(mktemp)"
trap 'rm -f "$block"' EXIT
# The first C++ block after the "## Quick start" heading.
awk '/^## Quick start/ { section = 1; next }
     section && /^```cpp$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$root/README.md" >"$block"
if ! diff -u "$root/examples/quick_start.cpp" "$block"; then
  echo "README.md's quick start differs from examples/quick_start.cpp (above)"
  exit 1
fi
