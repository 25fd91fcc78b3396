#!/usr/bin/env bash
# Builds the caches of the bundled sample corpus into a data folder that
# holds no data of the program yet (no cache, no "ver.dax", no export or memo
# file, no memo journal); any other folder is left as it is, to the program,
# whose start keeps the memos (it rebuilds what it can and asks before it
# gives anything up).
#
# usage: scripts/sample-data.sh DATA
#        (the tool: $TAVELOR_TOOL, else build/bin/tavelor-tool)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/sample-data.sh DATA" >&2; exit 2; }
data=$(realpath -m -- "$1")
cd "$(dirname "$0")/.."
tool=${TAVELOR_TOOL:-build/bin/tavelor-tool}

# Whether the folder holds a file of the program's data (a dangling link
# counts: something stands under that name).
holds_data() {
  local f
  for f in "$1"/*.dax "$1"/*.dat "$1"/memo-journal.dat* "$1"/memo-restore.pending \
           "$1"/memo-orphans.txt; do
    if [ -e "$f" ] || [ -L "$f" ]; then return 0; fi
  done
  return 1
}

if [ -e "$data" ] || [ -L "$data" ]; then
  if [ ! -d "$data" ] || holds_data "$data"; then
    echo "The data folder $data holds data already: the program starts on it as it is"
    exit 0
  fi
fi
echo "Building the caches of the sample corpus into $data"
"$tool" build sample --out "$data"
