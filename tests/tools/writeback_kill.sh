#!/usr/bin/env bash
# The write-back of the memos killed in the middle: `tavelor-tool writeback`
# runs on a full-size synthetic corpus and is killed with SIGKILL at a random
# point of its writing, again and again. After every kill each of the three
# caches it writes must be, byte for byte, the file of before or the file of
# after, never a broken one, and the corpus must still load.
#
# usage: tests/tools/writeback_kill.sh [RUNS] [SCALE]
#        (default 25 runs on the full-size corpus, scale 1.0; the tool must be
#        built: scripts/build.sh). Slow: not part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=build/bin/tavelor-tool
runs=${1:-25}
scale=${2:-1.0}
[ -x "$tool" ] || { echo "build the tool first: scripts/build.sh" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavelor-writeback-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
files=(御書本文.dax 法華経.dax 史料本文.dax)

echo "generating the corpus (scale $scale) into $data"
"$tool" gen "$data" --scale "$scale" >/dev/null

keep() { # keep VERSION: a copy of the three caches as they are now
  mkdir -p "$work/$1"
  for f in "${files[@]}"; do cp "$data/$f" "$work/$1/$f"; done
}
"$tool" writeback "$data" --memo A >/dev/null
keep A
out=$("$tool" writeback "$data" --memo B)
keep B
write_ms=$(sed -n 's/^written in \([0-9]*\) ms$/\1/p' <<<"$out")
echo "one write-back writes for ${write_ms} ms"
for f in "${files[@]}"; do
  cmp -s "$work/A/$f" "$work/B/$f" && { echo "A and B give the same $f" >&2; exit 1; }
done

now_ms() { date +%s%3N; }
version_of() { # version_of FILE: A, B or broken
  if cmp -s "$data/$1" "$work/A/$1"; then echo A
  elif cmp -s "$data/$1" "$work/B/$1"; then echo B
  else echo broken; fi
}
killed_writing=0
finished=0
replaced=0
kept=0
failures=0
for ((i = 1; i <= runs; i++)); do
  declare -A before=()
  for f in "${files[@]}"; do before[$f]=$(version_of "$f"); done
  # Towards the version the writings' cache does not have.
  if [ "${before[${files[0]}]}" = A ]; then target=B; else target=A; fi
  "$tool" writeback "$data" --memo "$target" >"$work/out" 2>&1 &
  pid=$!
  start=$(now_ms)
  until grep -q '^writing' "$work/out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || break
    (($(now_ms) - start > 60000)) && break
    sleep 0.005
  done
  # A random point of the writing, a little past its usual end at most.
  delay=$((RANDOM % (write_ms * 12 / 10 + 1)))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if grep -q '^written in' "$work/out"; then
    finished=$((finished + 1))
    state="finished"
  else
    killed_writing=$((killed_writing + 1))
    state="killed ${delay} ms into the writing, $(grep -c ' written$' "$work/out" || true) of 3 written"
  fi
  line="run $i (to $target): $state:"
  for f in "${files[@]}"; do
    v=$(version_of "$f")
    if [ "$v" = broken ]; then
      failures=$((failures + 1)); line+=" $f BROKEN"
    elif [ "$v" = "${before[$f]}" ]; then
      kept=$((kept + 1)); line+=" $f $v"
    else
      replaced=$((replaced + 1)); line+=" $f ${before[$f]}->$v"
    fi
  done
  echo "$line"
  # What a killed writer leaves beside the caches is its temporary file.
  rm -f "$data"/*.dax.tavelor-write-??????
done

if "$tool" load "$data" >/dev/null; then
  echo "the corpus loads"
else
  echo "the corpus does not load" >&2
  failures=$((failures + 1))
fi
echo "runs: $runs (killed while writing: $killed_writing, finished first: $finished);" \
  "caches replaced: $replaced, kept: $kept, broken: $failures"
[ "$failures" -eq 0 ]
