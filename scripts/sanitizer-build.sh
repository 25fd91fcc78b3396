#!/usr/bin/env bash
# Configures and builds the sanitizer build in build-asan/: clang 14 with
# AddressSanitizer and UndefinedBehaviorSanitizer, the display-free library,
# its tests and the fuzz targets of the file readers (the library is
# compiled once for both, with the coverage that libFuzzer follows).
# scripts/test.sh builds all of it; scripts/fuzz.sh the fuzz targets.
#
#   scripts/sanitizer-build.sh [TARGET...]   (default: everything)
#
# Environment: BUILD_JOBS, parallel compile jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=$(command -v clang++-14 || true)
if [ -z "$compiler" ]; then
  echo "clang++-14 is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
jobs=${BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
# A folder configured with another compiler (the sanitizer build was GCC's
# once) is configured anew.
cache=build-asan/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$compiler" "$cache"; then
  rm -rf "$cache" build-asan/CMakeFiles
fi
# A debug configuration keeps the assertions of Qt's and the standard
# library's containers (an index out of range stops a test or a fuzz target);
# -O1 and line tables only keep it fast and quick to compile.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only -D_GLIBCXX_ASSERTIONS" \
  -DCMAKE_CXX_COMPILER="$compiler" -DTAVELOR_SANITIZE=ON -DTAVELOR_FUZZ=ON \
  -DTAVELOR_WIDGETS=OFF -DTAVELOR_TESTS=ON >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build-asan "${targets[@]}" -j "$jobs"
