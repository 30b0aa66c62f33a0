#!/bin/sh
# Runs a program and compares what it writes on standard output with a file,
# byte for byte.
#   check_output.sh <expected-output> <program> [arguments...]
set -eu
expected="$1"
shift
actual="$(mktemp)"
trap 'rm -f "$actual"' EXIT
"$@" >"$actual" || { echo "$1 failed"; exit 1; }
if ! diff -u "$expected" "$actual"; then
  echo "$1 wrote other output than $expected (above)"
  exit 1
fi
