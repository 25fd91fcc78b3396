#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the display-free and
# window tests of the normal build (which builds the benchmarks too, without
# running them), then the display-free tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang; the same build holds the fuzz targets of
# the file readers, scripts/sanitizer-build.sh), then a short run of the fuzz
# targets (FUZZ_SECONDS each, 30 by default; all targets at once, so the run
# takes about that long).
#
# On a busy machine the tests' deadlines stretch: TAVELOR_TEST_TIME_SCALE
# (tests/support/TestSupport.h) is, unless it is set, the load average per
# core, rounded up, when that exceeds 1 (the larger of the 1- and 5-minute
# averages, taken before each test run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

given_scale=${TAVELOR_TEST_TIME_SCALE:-}
use_time_scale() {
  if [ -n "$given_scale" ]; then
    TAVELOR_TEST_TIME_SCALE=$given_scale
  else
    TAVELOR_TEST_TIME_SCALE=$(awk -v cores="$jobs" '{
        load = $1 > $2 ? $1 : $2; s = load / cores
        print (s > 1 ? int(s) + (s > int(s)) : 1) }' /proc/loadavg)
  fi
  export TAVELOR_TEST_TIME_SCALE
  echo "time scale $TAVELOR_TEST_TIME_SCALE (load average $(cut -d' ' -f1-3 /proc/loadavg) on $jobs cores)"
}

# The window tests run on the offscreen platform; as root the web engine
# needs its sandbox off.
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"

status=0

echo "== build"
scripts/build.sh -DTAVELOR_TESTS=ON -DTAVELOR_BENCH=ON
echo "== tests"
use_time_scale
ctest --test-dir build -j "$jobs" --output-on-failure 2>&1 | tee build/ctest.log || status=1

echo "== sanitizer build (display-free tests, fuzz targets)"
scripts/sanitizer-build.sh
echo "== sanitizer tests"
use_time_scale
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure 2>&1 \
  | tee build-asan/ctest.log || status=1

echo "== fuzz (short run)"
rm -f build-asan/fuzz-summary.txt
scripts/fuzz.sh "${FUZZ_SECONDS:-30}" || status=1

echo "== summary"
echo "normal build:    $(grep -E 'tests passed|tests failed' build/ctest.log | tail -1)"
echo "sanitizer build: $(grep -E 'tests passed|tests failed' build-asan/ctest.log | tail -1)"
echo "fuzz run:        $(tail -1 build-asan/fuzz-summary.txt 2>/dev/null || echo 'fuzz: did not run')"
exit $status
