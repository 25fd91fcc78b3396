#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in the sanitizer build, build-asan/
# (scripts/sanitizer-build.sh), and runs each of them for the given number of
# seconds, several at once. Fails when a target finds a crash, a leak, a hang
# (an input that runs longer than the timeout) or an input that needs too much
# memory.
#
#   scripts/fuzz.sh SECONDS [TARGET...]     (targets: cache memocache export k3 ini memo journal version
#                                          settings corrections links)
#
# Environment:
#   FUZZ_PARALLEL  targets run at the same time (default: all of them)
#   FUZZ_TIMEOUT   seconds one input may take before it counts as a hang (default 25)
#   FUZZ_RSS_MB    memory limit of a target in MB (default 2048)
#   FUZZ_MAX_LEN   longest input in bytes (default 16384)
#   BUILD_JOBS     parallel compile jobs (default: nproc)
#
# The corpus that grows lives in build-asan/corpus/<target>/ (the seeds stay in
# tests/fuzz/corpus/<target>/); findings go to build-asan/artifacts/<target>/,
# logs to build-asan/logs/<target>.log, the table of figures to
# build-asan/fuzz-summary.txt. Replay a finding with
#   build-asan/fuzz/fuzz_<target> build-asan/artifacts/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(cache memocache export k3 ini memo journal version settings corrections links)
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  if [ ! -f "tests/fuzz/${t}_fuzz.cpp" ]; then
    echo "unknown fuzz target: $t" >&2
    exit 2
  fi
done

parallel=${FUZZ_PARALLEL:-${#targets[@]}}
timeout_s=${FUZZ_TIMEOUT:-25}
rss_mb=${FUZZ_RSS_MB:-2048}
max_len=${FUZZ_MAX_LEN:-16384}
out=build-asan

echo "== fuzz build"
scripts/sanitizer-build.sh "${targets[@]/#/fuzz_}"

# Scratch files of the targets in memory when possible; removed at the end.
scratch_root=/dev/shm
[ -d "$scratch_root" ] && [ -w "$scratch_root" ] || scratch_root=$PWD/$out
scratch=$(mktemp -d "$scratch_root/tavelor-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A smaller quarantine than the default keeps the memory of the targets hot
# (they allocate a fresh store for every input); the leaks of Qt's own global
# objects are suppressed.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=32:abort_on_error=1:symbolize=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

run_target() {
  local t=$1
  local corpus=$out/corpus/$t artifacts=$out/artifacts/$t log=$out/logs/$t.log
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts" "$out/logs" "$scratch/$t"
  local args=(-max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb="$rss_mb"
              -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$artifacts/")
  [ -f "tests/fuzz/dict/$t.dict" ] && args+=(-dict="tests/fuzz/dict/$t.dict")
  # The whole run is stopped well after its time, should libFuzzer itself hang.
  local start=$SECONDS result=0
  TMPDIR=$scratch/$t timeout --kill-after=30 $((seconds + timeout_s + 120)) \
    "$out/fuzz/fuzz_$t" "${args[@]}" "$corpus" "tests/fuzz/corpus/$t" >"$log" 2>&1 || result=$?
  echo $((SECONDS - start)) >"$out/logs/$t.seconds"
  return $result
}

echo "== fuzz run: ${targets[*]} for $seconds s each, $parallel at a time"
declare -A status
pending=("${targets[@]}")
while [ ${#pending[@]} -gt 0 ]; do
  batch=("${pending[@]:0:$parallel}")
  pending=("${pending[@]:$parallel}")
  declare -A pids=()
  for t in "${batch[@]}"; do
    run_target "$t" &
    pids[$t]=$!
  done
  for t in "${batch[@]}"; do
    if wait "${pids[$t]}"; then status[$t]=0; else status[$t]=$?; fi
  done
  unset pids
done

# The figures of each target from libFuzzer's final lines.
summary=$out/fuzz-summary.txt
stat_of() { grep -E "^stat::$2:" "$1" | tail -1 | awk '{print $2}'; }
failed=()
printf '%-9s %-8s %12s %8s %7s %7s %7s %8s %6s\n' target result executions exec/s cov ft corpus \
  rss_mb time_s >"$summary"
for t in "${targets[@]}"; do
  log=$out/logs/$t.log
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$done_line")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$done_line")
  corp=$(sed -nE 's/.* corp: ([0-9]+)\/.*/\1/p' <<<"$done_line")
  result=ok
  if [ "${status[$t]}" -ne 0 ]; then
    result=FAILED
    failed+=("$t")
  fi
  printf '%-9s %-8s %12s %8s %7s %7s %7s %8s %6s\n' "$t" "$result" \
    "$(stat_of "$log" number_of_executed_units)" "$(stat_of "$log" average_exec_per_sec)" \
    "${cov:--}" "${ft:--}" "${corp:--}" "$(stat_of "$log" peak_rss_mb)" "$(cat "$out/logs/$t.seconds")" >>"$summary"
done
cat "$summary"

for t in "${failed[@]}"; do
  echo "--- fuzz_$t failed (exit ${status[$t]}); end of $out/logs/$t.log:"
  grep -E -A1 'ERROR:|SUMMARY:|check failed|Test unit written|runtime error' "$out/logs/$t.log" |
    head -20 || true
  ls "$out/artifacts/$t" 2>/dev/null | sed 's/^/    finding: /'
done
if [ ${#failed[@]} -eq 0 ]; then
  echo "fuzz: ${#targets[@]} targets, $seconds s each: no crash, leak or hang" | tee -a "$summary"
else
  echo "fuzz: FAILED: ${failed[*]} (findings in $out/artifacts/)" | tee -a "$summary"
  exit 1
fi
