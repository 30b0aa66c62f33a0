#!/bin/sh
# Installs the built library into a temporary prefix and builds, links and
# runs a separate consumer against it: through the CMake package, through
# pkg-config with a plain compiler call and with CMake's pkg-config module,
# and with the README's pkg-config lines, whose line without eval must fail
# there; checks that exactly the public headers are installed. Runs once for
# each prefix below.
# Usage: check_install.sh <build-dir> <config> <version> <cmake> <c++> <cxx-flags> <linker-flags>
# The flags are the library's own (sanitizer runtimes must reach the consumer too).
set -eu
build="$1" config="$2" version="$3" cmake="$4" cxx="$5" cxxflags="$6" ldflags="$7"

# pkg-config prints a blank, and each byte of a letter outside ASCII, with a
# backslash before it, and the shell splits at blanks: each prefix tests
# those escapes. The eighth argument is the one prefix of a run.
if [ $# -eq 7 ]; then
  status=0
  for prefix_path in "with space/brevant" "préfixe/brevant"; do
    echo "--- prefix \"$prefix_path\""
    "$0" "$@" "$prefix_path" || status=1
  done
  exit $status
fi
prefix_path="$8"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
consumer="$source_dir/tests/consumer"
warnings="-Wall -Wextra -Wpedantic -Werror"

work="$(mktemp -d "${TMPDIR:-/tmp}/brevant-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/$prefix_path"
# The consumers must find the libraries through the package alone.
unset LD_LIBRARY_PATH

# A single-configuration build without a build type has no configuration name.
config_option=""
if [ -n "$config" ]; then config_option="--config $config"; fi
# shellcheck disable=SC2086
"$cmake" --install "$build" $config_option --prefix "$prefix" >"$work/install.log" \
  || { cat "$work/install.log"; exit 1; }

status=0
complain() { echo "$*"; status=1; }

# Every installed header is a public one, byte for byte; every public one is installed.
for header in $(cd "$prefix" && find . -name '*.h' -o -name '*.hpp' -o -name '*.hxx' | sed 's|^\./||'); do
  case "$header" in
    include/*) ;;
    *) complain "header outside include/: $header"; continue ;;
  esac
  relative="${header#include/}"
  found=""
  for public_dir in include platform/hxl/include platform/ov/include; do
    if [ -f "$source_dir/$public_dir/$relative" ] && cmp -s "$source_dir/$public_dir/$relative" "$prefix/$header"; then
      found=yes
    fi
  done
  # Headers written at configure time are in the build's include/.
  if [ -f "$build/include/$relative" ] && cmp -s "$build/include/$relative" "$prefix/$header"; then
    found=yes
  fi
  [ -n "$found" ] || complain "installed but not a public header: $header"
done
for public_dir in include platform/hxl/include platform/ov/include; do
  for relative in $(cd "$source_dir/$public_dir" && find . -name '*.h' | sed 's|^\./||'); do
    [ -f "$prefix/include/$relative" ] || complain "public header not installed: $relative"
  done
done
for relative in $(cd "$build/include" && find . -name '*.h' | sed 's|^\./||'); do
  [ -f "$prefix/include/$relative" ] || complain "generated header not installed: $relative"
done

pc_file="$(find "$prefix" -name brevant.pc)"
[ -n "$pc_file" ] || { complain "brevant.pc not installed"; exit 1; }
pc_dir="$(dirname "$pc_file")"

# The CMake package, with the same compiler and flags as the library.
generator=""
if command -v ninja >/dev/null 2>&1; then generator="-GNinja"; fi
(
  "$cmake" -S "$consumer" -B "$work/cmake-build" $generator \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE="$config" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags $warnings" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DBREVANT_EXPECTED_VERSION="$version" \
    && "$cmake" --build "$work/cmake-build" \
    && "$work/cmake-build/my_host"
) >"$work/cmake.log" 2>&1 &
cmake_job=$!

# CMake's pkg-config module reads the same brevant.pc.
(
  export PKG_CONFIG_PATH="$pc_dir"
  "$cmake" -S "$consumer" -B "$work/pkg-config-cmake-build" $generator \
    -DBREVANT_CONSUMER_PKG_CONFIG=ON -DCMAKE_BUILD_TYPE="$config" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags $warnings" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DBREVANT_EXPECTED_VERSION="$version" \
    && "$cmake" --build "$work/pkg-config-cmake-build" \
    && "$work/pkg-config-cmake-build/my_host"
) >"$work/pkg-config-cmake.log" 2>&1 &
pkg_config_cmake_job=$!

# pkg-config with a plain compiler call; the run path comes from brevant.pc,
# and --as-needed leaves the platform libraries to libbrevant's own run path.
# The flags come escaped for a shell, which eval reads.
(
  export PKG_CONFIG_PATH="$pc_dir"
  [ "$(pkg-config --modversion brevant)" = "$version" ] || { echo "pkg-config version"; exit 1; }
  flags="$(pkg-config --cflags --libs brevant)"
  # shellcheck disable=SC2086
  eval "\"\$cxx\" -std=c++17 $cxxflags $warnings \"\$consumer/main.cpp\" \
    -o \"\$work/pkg-config-consumer\" $ldflags -Wl,--as-needed $flags" \
    && "$work/pkg-config-consumer"
) >"$work/pkg-config.log" 2>&1 &
pkg_config_job=$!

# The README's pkg-config lines as they stand, with the quick start as
# host.cpp and this prefix for theirs; `c++` is the library's compiler with
# its flags, so that sanitizer runtimes reach the program too.
(
  readme_dir="$work/readme"
  mkdir -p "$readme_dir/bin"
  cp "$source_dir/examples/quick_start.cpp" "$readme_dir/host.cpp"
  cat >"$readme_dir/bin/c++" <<WRAPPER
#!/bin/sh
exec "$cxx" $cxxflags $warnings "\$@" $ldflags
WRAPPER
  chmod +x "$readme_dir/bin/c++"
  # The indented block after "With pkg-config".
  awk '/^With pkg-config/ { section = 1; next }
       section && /^    / { inside = 1; sub(/^    /, ""); print; next }
       inside { exit }' "$source_dir/README.md" |
    sed -e "s|/opt/brevant/lib/pkgconfig|$pc_dir|g" -e "s|/opt/brevant|$prefix|g" >"$readme_dir/lines.sh"
  grep -q 'pkg-config' "$readme_dir/lines.sh" || { echo "no pkg-config lines in README.md"; exit 1; }
  cat "$readme_dir/lines.sh"
  cd "$readme_dir" && PATH="$readme_dir/bin:$PATH" sh -eu lines.sh >host.out
  grep -q '"name": "StudyCase_1"' host.out || { echo "the quick start wrote no second case"; exit 1; }
  # The README says that such a prefix needs eval.
  sed 's/^eval "\(.*\)"$/\1/' lines.sh >plain.sh
  ! cmp -s lines.sh plain.sh || { echo "no eval line in README.md"; exit 1; }
  rm host
  if PATH="$readme_dir/bin:$PATH" sh -eu plain.sh >plain.out 2>&1; then
    echo "the line without eval works for this prefix too:"
    cat plain.sh
    exit 1
  fi
) >"$work/readme.log" 2>&1 &
readme_job=$!

wait "$cmake_job" || { cat "$work/cmake.log"; complain "CMake consumer failed"; }
wait "$pkg_config_job" || { cat "$work/pkg-config.log"; complain "pkg-config consumer failed"; }
wait "$pkg_config_cmake_job" || {
  cat "$work/pkg-config-cmake.log"
  complain "pkg_check_modules consumer failed"
}
wait "$readme_job" || { cat "$work/readme.log"; complain "the README's pkg-config lines failed"; }
exit $status
