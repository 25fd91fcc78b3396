#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program on the bundled
# sample corpus: when the program's data folder has no caches yet ("ver.dax"
# missing), they are built from sample/ first. Caches of another version are
# left to the program, which rebuilds them and keeps the user's memos.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target tavelor-viewer tavelor-tool

data="${TAVELOR_DATA_DIR:-build/bin/Data}"
if [ ! -f "$data/ver.dax" ]; then
  echo "Building the caches of the sample corpus into $data"
  build/bin/tavelor-tool build sample --out "$data"
fi
exec build/bin/tavelor-viewer
