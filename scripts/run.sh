#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program on the bundled
# sample corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DTAVELOR_TESTS=OFF
exec build/bin/tavelor-viewer
