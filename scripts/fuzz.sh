#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, clang) and runs each for SECONDS
# (default 60), the data-file targets (QEL1.DAT, QEL2.DAT) for DATA_SECONDS
# (default SECONDS), after replaying the inputs kept in
# tests/core/fuzz_regressions/.
# New inputs go to a fresh scratch corpus in the build tree; the seeds in
# fuzz/corpus/ are only read. Exits non-zero when any target finds a crash,
# naming the input that causes it.
#
#   scripts/fuzz.sh [SECONDS [DATA_SECONDS]]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
data_seconds="${2:-$seconds}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ && "$data_seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS [DATA_SECONDS]]" >&2
  exit 2
fi

targets=(fuzz_qel1 fuzz_qel2 fuzz_ini fuzz_events)

cmake --preset fuzz >/dev/null
# Only the fuzz targets: the rest of the tree need not build under clang.
cmake --build --preset fuzz --target "${targets[@]}"

build="$PWD/build/fuzz"
failed=()
for target in "${targets[@]}"; do
  name="${target#fuzz_}"
  scratch="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  log="$build/logs/$name.log"
  rm -rf "$scratch" "$artifacts"
  mkdir -p "$scratch" "$artifacts" "$(dirname "$log")"

  # Inputs that once failed are replayed first.
  regressions=()
  if [ -d "tests/core/fuzz_regressions/$name" ]; then
    mapfile -t regressions < <(find "tests/core/fuzz_regressions/$name" -type f | sort)
  fi
  if [ ${#regressions[@]} -ne 0 ]; then
    echo "=== $target: ${#regressions[@]} regression input(s) ==="
    if ! "$build/bin/$target" -artifact_prefix="$artifacts/" "${regressions[@]}" >"$log" 2>&1; then
      echo "!!! $target fails on a regression input; log: $log" >&2
      grep -E 'Running:|ERROR|SUMMARY|runtime error' "$log" | head -20 >&2 || true
      failed+=("$target")
      continue
    fi
  fi

  budget="$seconds"
  case "$name" in qel1 | qel2) budget="$data_seconds" ;; esac
  echo "=== $target: ${budget}s ==="
  status=0
  "$build/bin/$target" "$scratch" "fuzz/corpus/$name" \
    -max_total_time="$budget" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"$log" 2>&1 || status=$?
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
    "$log" || true

  crashes=$(find "$artifacts" -type f | sort)
  if [ "$status" -ne 0 ] || [ -n "$crashes" ]; then
    echo "!!! $target failed (exit $status); log: $log" >&2
    grep -E 'ERROR|SUMMARY|runtime error|==[0-9]+==' "$log" | head -20 >&2 || true
    if [ -n "$crashes" ]; then
      echo "crashing input(s):" >&2
      echo "$crashes" | sed 's/^/  /' >&2
      echo "reproduce: $build/bin/$target <input>" >&2
    fi
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
echo "no crashes in ${#targets[@]} targets (${seconds}s each, ${data_seconds}s for the data files)"
