#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program on the bundled
# sample corpus: when the program's data folder has no caches of this
# version ("ver.dax" missing or naming another version), they are built from
# sample/ first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DTAVELOR_TESTS=OFF

data="${TAVELOR_DATA_DIR:-build/bin/Data}"
version="$(build/bin/tavelor-tool version)"
built=""
if [ -f "$data/ver.dax" ]; then
  built="$(head -n 1 "$data/ver.dax" | tr -d '\r')"
fi
if [ "$built" != "$version" ]; then
  echo "Building the caches of the sample corpus into $data"
  build/bin/tavelor-tool build sample --out "$data"
fi
exec build/bin/tavelor-viewer
