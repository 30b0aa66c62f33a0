#!/bin/sh
# Every installed header compiles alone under a strict host's warnings, with
# the include folders given as ordinary (not system) folders, with g++ and
# clang++ (either is skipped when not installed), as C++17; the two umbrella
# headers also as C++20 and C++23, the newer standards a host may use.
#   check_headers.sh <source-root> <generated-include-folder> [jobs [cache-folder]]
# With a cache folder, a call whose compiler, flags and preprocessed text
# all match one that passed before is not repeated (parsing the JSON library
# is most of the cost, and most runs change no header).
set -eu
root="$1"
generated="$2"
jobs="${3:-4}"
CHECK_CACHE="${4:-}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

compilers=""
for compiler in g++ "$(command -v clang++-14 || echo clang++)"; do
  if command -v "$compiler" >/dev/null 2>&1; then
    compilers="$compilers $compiler"
  else
    echo "skipped: $compiler is not installed"
  fi
done
if [ -z "$compilers" ]; then
  echo "no compiler to check the headers with"
  exit 1
fi

# The folders the package installs headers from (the top-level install rules).
headers="$work/headers"
: >"$headers"
for folder in include/brevant platform/hxl/include/hxl platform/ov/include/ov; do
  (cd "$root/${folder%/*}" && find "${folder##*/}" -name '*.h') >>"$headers"
done
# The headers written at configure time are installed beside them.
(cd "$generated" && find . -name '*.h' | sed 's|^\./||') >>"$headers"
LC_ALL=C sort -o "$headers" "$headers"

CHECK_FLAGS="-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
-Woverloaded-virtual -Werror -I$generated
-I$root/include -I$root/platform/hxl/include -I$root/platform/ov/include"
CHECK_LOGS="$work/failed"
CHECK_USED="$work/used"
export CHECK_FLAGS CHECK_LOGS CHECK_CACHE CHECK_USED
mkdir "$CHECK_LOGS" "$CHECK_USED"
[ -z "$CHECK_CACHE" ] || mkdir -p "$CHECK_CACHE"

# One compiler call per compiler, standard and header, all in one pool; a
# failing call leaves its diagnostics in a log of its own. (The compilers
# of the tests know C++23 as c++2b.)
for compiler in $compilers; do
  sed "s|^|$compiler c++17 |" "$headers"
  for standard in c++20 c++2b; do
    for umbrella in brevant/brevant.h ov/ov.h; do echo "$compiler $standard $umbrella"; done
  done
done >"$work/calls"
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 sh -c '
  if [ -n "$CHECK_CACHE" ]; then
    key="$({ "$1" --version; echo "-std=$2 $CHECK_FLAGS"
             printf "#include <%s>\n" "$3" | "$1" -std="$2" $CHECK_FLAGS -E -x c++ - 2>&1; } |
           sha256sum | cut -d " " -f 1)"
    touch "$CHECK_USED/$key"
    [ -e "$CHECK_CACHE/$key" ] && exit 0
  fi
  log="$CHECK_LOGS/$(basename "$1") $(echo "$3" | tr / :) $2"
  if printf "#include <%s>\n" "$3" | "$1" -std="$2" $CHECK_FLAGS -fsyntax-only -x c++ - >"$log" 2>&1; then
    rm "$log"
    [ -z "$CHECK_CACHE" ] || touch "$CHECK_CACHE/$key"
  fi
  exit 0' sh <"$work/calls"

# The cache keeps only what this run used.
if [ -n "$CHECK_CACHE" ]; then
  for entry in "$CHECK_CACHE"/*; do
    if [ -e "$entry" ] && [ ! -e "$CHECK_USED/${entry##*/}" ]; then rm -f "$entry"; fi
  done
fi

status=0
for compiler in $compilers; do
  name="$(basename "$compiler")"
  failed=0
  for log in "$CHECK_LOGS/$name "*; do
    [ -e "$log" ] || continue
    echo "== $name: $(echo "${log#"$CHECK_LOGS/$name "}" | tr : /)"
    cat "$log"
    failed=$((failed + 1))
  done
  calls="$(grep -c "^$compiler " "$work/calls")"
  if [ "$failed" -ne 0 ]; then
    echo "$name: $failed of $calls calls fail"
    status=1
  else
    echo "$name: all $(wc -l <"$headers") headers compile alone as C++17, the umbrella headers as C++20 and C++23"
  fi
done
exit $status
