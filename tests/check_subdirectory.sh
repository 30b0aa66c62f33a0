#!/bin/sh
# Builds tests/subdirectory, a host that adds the source tree with
# add_subdirectory, with GoogleTest and Google Benchmark made impossible to
# find, and runs its program.
#   check_subdirectory.sh <source-root> <cmake> <c++> [jobs]
set -eu
root="$1" cmake="$2" cxx="$3" jobs="${4:-4}"
work="$(mktemp -d "${TMPDIR:-/tmp}/brevant-subdirectory.XXXXXX")"
trap 'rm -rf "$work"' EXIT

generator=""
if command -v ninja >/dev/null 2>&1; then generator="-GNinja"; fi
# shellcheck disable=SC2086
if ! "$cmake" -S "$root/tests/subdirectory" -B "$work/build" $generator \
    -DBREVANT_SOURCE_DIR="$root" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE= \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "configuring a host with the library as a subdirectory failed"
  exit 1
fi
"$cmake" --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 \
  || { cat "$work/build.log"; echo "building it failed"; exit 1; }
"$work/build/host" >"$work/host.out" || { echo "its program failed"; exit 1; }
grep -q '"name": "StudyCase_1"' "$work/host.out" || { echo "its program wrote no second case"; exit 1; }
echo "a host built the library as a subdirectory without GoogleTest"
