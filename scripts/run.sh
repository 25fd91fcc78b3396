#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program on the bundled
# sample corpus: when the program's data folder holds no data of the program
# yet (no cache, no "ver.dax", no export or memo file, no memo journal), the
# caches are built from sample/ first (scripts/sample-data.sh). A folder that
# holds any is left to the program, which rebuilds what it must and keeps the
# user's memos.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target tavelor-viewer tavelor-tool

scripts/sample-data.sh "${TAVELOR_DATA_DIR:-build/bin/Data}"
exec build/bin/tavelor-viewer
