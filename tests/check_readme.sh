#!/bin/sh
# The README's whole programs are the examples the tests build and run, line
# for line, and its CMake lines are those of the host projects the tests
# configure, so what a host pastes is what the tests have tried.
#   check_readme.sh <source-root>
set -eu
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each fenced block as a file of its own, named after its kind and number;
# "headings" lists, for each C++ block, the heading it stands under.
awk -v work="$work" '
  /^#+ / && !inside { heading = $0; next }
  /^```(cpp|cmake)$/ && !inside {
    inside = 1; kind = substr($0, 4); count[kind]++
    file = work "/" kind "-" count[kind]
    if (kind == "cpp") print file "\t" heading >(work "/headings")
    printf "" >file; next
  }
  inside && /^```$/ { inside = 0; close(file); next }
  inside { print >file }' "$root/README.md"

status=0
# The section of each program.
example_for() {
  case "$1" in
    "## Quick start") echo quick_start.cpp ;;
    "### Recording a result") echo record_result.cpp ;;
    "### Deriving from Impl::ClientStudy") echo host_study.cpp ;;
    *) echo "" ;;
  esac
}
if [ -f "$work/headings" ]; then
  while IFS="$(printf '\t')" read -r block heading; do
    example="$(example_for "$heading")"
    if [ -z "$example" ]; then
      echo "README.md has a C++ block under \"$heading\" that no example holds"
      status=1
    elif ! diff -u "$root/examples/$example" "$block"; then
      echo "README.md's program under \"$heading\" differs from examples/$example (above)"
      status=1
    fi
  done <"$work/headings"
fi
for heading in "## Quick start" "### Recording a result" "### Deriving from Impl::ClientStudy"; do
  grep -q "	$heading\$" "$work/headings" 2>/dev/null || {
    echo "README.md has no program under \"$heading\""
    status=1
  }
done

# Every line of a CMake block, without its comment and its indentation, is a
# line of one host project of the tests.
strip() { sed -e 's/[[:space:]]*#.*$//' -e 's/^[[:space:]]*//' -e '/^$/d' "$1"; }
for block in "$work"/cmake-*; do
  [ -e "$block" ] || continue
  found=""
  for project in tests/consumer/CMakeLists.txt tests/subdirectory/CMakeLists.txt; do
    strip "$root/$project" >"$work/project"
    if strip "$block" | while IFS= read -r line; do grep -qxF "$line" "$work/project" || exit 1; done; then
      found=yes
    fi
  done
  if [ -z "$found" ]; then
    echo "README.md has CMake lines that no host project of the tests holds:"
    cat "$block"
    status=1
  fi
done
exit $status
