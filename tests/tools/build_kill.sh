#!/usr/bin/env bash
# A cache build killed while it replaces the caches: `tavelor-tool build`
# of a generated corpus over a data folder built from the sample is killed
# with SIGKILL at every rename a clean build makes, one run per rename
# (strace -f -e inject=<call>:signal=KILL:when=N). After each kill a start
# (`tavelor-tool memos`, which undoes a commit it finds half done) and
# `tavelor-tool load` must find the folder's files all old or all new.
# Prints, last,
#   points: <n>; mixed: <m>
# and fails unless mixed is 0 (or a load failed).
#
# usage: tests/tools/build_kill.sh
#        (the tool must be built: scripts/build.sh; needs strace:
#        scripts/setup.sh). Not part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=$PWD/build/bin/tavelor-tool
[ -x "$tool" ] || { echo "build the tool first: scripts/build.sh" >&2; exit 2; }
command -v strace >/dev/null || { echo "needs strace: scripts/setup.sh" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavelor-build-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$tool" gen "$work/src" --scale 0.02 --exports >/dev/null
"$tool" build sample --out "$work/old" >/dev/null 2>&1
"$tool" build "$work/src" --out "$work/new" >/dev/null 2>&1

# The files a build replaces (the lock and "ver.dax" aside: both builds
# write the same version).
mapfile -t files < <(cd "$work/old" && ls | grep -vx -e tavelor.lock -e ver.dax)

# classify DIR: "old", "new" or "mixed" (a file like neither, or some old
# and some new).
classify() {
  local old=0 new=0 other=0 f
  for f in "${files[@]}"; do
    if cmp -s "$1/$f" "$work/old/$f" && cmp -s "$1/$f" "$work/new/$f"; then
      continue
    elif cmp -s "$1/$f" "$work/old/$f"; then
      old=1
    elif cmp -s "$1/$f" "$work/new/$f"; then
      new=1
    else
      other=1
    fi
  done
  if [ "$other" = 1 ] || { [ "$old" = 1 ] && [ "$new" = 1 ]; }; then echo mixed
  elif [ "$new" = 1 ]; then echo new
  else echo old; fi
}

count_calls() { # count_calls TRACE CALL
  grep -cE "^([0-9]+ +)?$2\(" "$1" || true
}

calls=(rename renameat renameat2)
trace_set=$(IFS=,; echo "${calls[*]}")
rm -rf "$work/d" && cp -a "$work/old" "$work/d"
strace -f -qq -o "$work/trace" -e trace="$trace_set" \
  "$tool" build "$work/src" --out "$work/d" >/dev/null 2>&1
[ "$(classify "$work/d")" = new ] || { echo "a clean build did not replace the files" >&2; exit 1; }

points=0
mixed=0
broken=0
declare -A seen=()
for call in "${calls[@]}"; do
  n=$(count_calls "$work/trace" "$call")
  echo "build: $n calls of $call"
  for ((when = 1; when <= n; when++)); do
    rm -rf "$work/d" && cp -a "$work/old" "$work/d"
    { strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$when" \
        "$tool" build "$work/src" --out "$work/d" >/dev/null 2>&1 || true; } 2>/dev/null
    "$tool" memos "$work/d" >/dev/null 2>&1 || true
    if ! "$tool" load "$work/d" >/dev/null 2>"$work/err"; then
      broken=$((broken + 1)); echo "$call #$when: load failed: $(head -1 "$work/err")"
    fi
    state=$(classify "$work/d")
    seen[$state]=1
    points=$((points + 1))
    if [ "$state" = mixed ]; then
      mixed=$((mixed + 1)); echo "$call #$when: old and new caches mixed"
    fi
    if [ -d "$work/d/.staging" ]; then
      mixed=$((mixed + 1)); echo "$call #$when: the staging folder was left"
    fi
  done
done
echo "states seen: ${!seen[*]}"
echo "points: $points; mixed: $mixed"
[ "$mixed" -eq 0 ] && [ "$broken" -eq 0 ]
