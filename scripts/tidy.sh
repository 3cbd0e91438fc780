#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over every source of the game, the
# app and the tools (headers under them included), with the compile commands
# of the release build. The naming checks are errors; the others are reported.
# Exits non-zero when any file has an error.
#
#   scripts/tidy.sh [FILE...]    (no file: all of src/, app/, tools/)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f build/release/compile_commands.json ]; then
  cmake --preset release >/dev/null
fi
jobs="$(nproc)"
root="$PWD"
if [ $# -ne 0 ]; then
  files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
  pattern="^($(IFS='|'; echo "${files[*]}"))$"
else
  pattern="^$root/(src|app|tools)/.*\.cpp$"
fi
# g++ knows warning options that clang does not; clang-tidy must not stop on
# them.
run-clang-tidy -quiet -p build/release -j "$jobs" \
  -extra-arg=-Wno-unknown-warning-option \
  -header-filter="^$root/(src|app|tools)/" \
  "$pattern"
