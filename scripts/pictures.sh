#!/usr/bin/env bash
# Copies the walk's pictures of the windows into docs/windows/, where the
# README's section "The windows" shows them. The walk saves them in
# build/screenshots/walk/ (ctest --test-dir build -R '^Walk\.FirstRun$');
# pass another build folder as the first argument.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
from="$build/screenshots/walk"
to="$root/docs/windows"
shopt -s nullglob
pictures=("$from"/[0-9][0-9]-*.png)
if [ ${#pictures[@]} -eq 0 ]; then
    echo "no pictures in $from: run the walk first (ctest --test-dir $build -R '^Walk\\.FirstRun$')" >&2
    exit 1
fi
mkdir -p "$to"
rm -f "$to"/*.png
cp "${pictures[@]}" "$to"/
echo "${#pictures[@]} pictures copied to docs/windows/"
