#!/bin/sh
# The umbrella header includes every public header (scripts/umbrella writes it).
set -eu
root="$1"
status=0
for header in $(cd "$root/include" && find brevant -name '*.h' ! -name brevant.h); do
  if ! grep -qF "#include <$header>" "$root/include/brevant/brevant.h"; then
    echo "missing from brevant.h: $header (run scripts/umbrella)"; status=1
  fi
done
exit $status
