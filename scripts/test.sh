#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the display-free and
# window tests of the normal build, then the display-free tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of the
# fuzz targets of the file readers (FUZZ_SECONDS each, 30 by default; all
# targets at once, so the run takes about that long).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

# The window tests run on the offscreen platform; as root the web engine
# needs its sandbox off.
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"

status=0

echo "== build"
scripts/build.sh -DTAVELOR_TESTS=ON
echo "== tests"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300 2>&1 | tee build/ctest.log || status=1

echo "== sanitizer build (display-free tests)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVELOR_WIDGETS=OFF \
  -DTAVELOR_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600 2>&1 \
  | tee build-asan/ctest.log || status=1

echo "== fuzz (short run)"
rm -f build-fuzz/fuzz-summary.txt
scripts/fuzz.sh "${FUZZ_SECONDS:-30}" || status=1

echo "== summary"
echo "normal build:    $(grep -E 'tests passed|tests failed' build/ctest.log | tail -1)"
echo "sanitizer build: $(grep -E 'tests passed|tests failed' build-asan/ctest.log | tail -1)"
echo "fuzz run:        $(tail -1 build-fuzz/fuzz-summary.txt 2>/dev/null || echo 'fuzz: did not run')"
exit $status
