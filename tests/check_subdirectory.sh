#!/bin/sh
# Builds tests/subdirectory, a host that adds the source tree with
# add_subdirectory, with GoogleTest and Google Benchmark made impossible to
# find, and runs its program; installs the host and checks that its install
# holds exactly its program and the libraries' run-time files, and that the
# installed program runs.
#   check_subdirectory.sh <source-root> <cmake> <c++> [jobs]
set -eu
root="$1" cmake="$2" cxx="$3" jobs="${4:-4}"
work="$(mktemp -d "${TMPDIR:-/tmp}/brevant-subdirectory.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The host's own tree: its CMakeLists.txt, the quick start as its program and
# the library as the folder brevant, as the README has it.
host="$work/host"
mkdir "$host"
cp "$root/tests/subdirectory/CMakeLists.txt" "$host/"
cp "$root/examples/quick_start.cpp" "$host/host.cpp"
ln -s "$root" "$host/brevant"

generator=""
if command -v ninja >/dev/null 2>&1; then generator="-GNinja"; fi
# shellcheck disable=SC2086
if ! "$cmake" -S "$host" -B "$work/build" $generator \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE= -DCMAKE_INSTALL_PREFIX="$work/prefix" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "configuring a host with the library as a subdirectory failed"
  exit 1
fi
"$cmake" --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 \
  || { cat "$work/build.log"; echo "building it failed"; exit 1; }
"$work/build/my_host" >"$work/host.out" || { echo "its program failed"; exit 1; }
grep -q '"name": "StudyCase_1"' "$work/host.out" || { echo "its program wrote no second case"; exit 1; }

"$cmake" --install "$work/build" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log"; echo "installing it failed"; exit 1; }
# The program and, by the host's own rule, each library's file and its
# versioned link; no header, CMake package or brevant.pc.
{
  echo bin/my_host
  for library in brevant orvane hxlkit; do
    find "$work/build/brevant" -name "lib$library.so.*" | sed 's|.*/|lib/|'
  done
} | LC_ALL=C sort >"$work/expected"
sed "s|^$work/prefix/||" "$work/build/install_manifest.txt" | LC_ALL=C sort >"$work/installed"
if ! diff -u "$work/expected" "$work/installed"; then
  echo "the host's install holds other files than its own (above)"
  exit 1
fi
(unset LD_LIBRARY_PATH && "$work/prefix/bin/my_host") >"$work/installed.out" \
  || { echo "the installed program failed"; exit 1; }
grep -q '"name": "StudyCase_1"' "$work/installed.out" \
  || { echo "the installed program wrote no second case"; exit 1; }
echo "a host built the library as a subdirectory without GoogleTest and installed only its own"
