#!/usr/bin/env bash
# Memos are never lost: `tavelor-tool writeback --edits 50` commits fifty memo
# changes through the memo journal (printing "committed <k>" once change k is
# on the disk) and then writes the caches back; it is killed with SIGKILL,
# again and again, and after every kill `tavelor-tool memos` (the program's
# start: leftovers removed, journal replayed) must find every acknowledged
# change, the caches must load, and nothing of the writer may be left.
#
#  - random kills: at a random moment of a run, until RUNS runs were killed
#    (a run that ends before its kill is checked as well, and counted apart);
#  - --exact: at every call of write, fdatasync, fsync, linkat, rename(at),
#    unlink(at) that a clean run makes, one run per call (strace -f -e
#    inject=<call>:signal=KILL:when=N), first in the write-back run, then in
#    the replay of a journal by `memos`.
#
# After each kill the memos are checked slot by slot: change k of the run
# (text "<run>-<k>") must be there when it was acknowledged; the change in
# flight may be there or not; later ones must show what was there before.
# A second `memos` must find the same memos and nothing to replay (they are
# in the caches, not only in memory). Prints, last,
#   runs: <n>; acknowledged: <m>; lost: <l>; broken caches: <b>; leftovers: <t>
# and fails unless lost, broken caches and leftovers are all 0.
#
# usage: tests/tools/memo_kill.sh [RUNS] [SCALE] [--exact]
#        (default 100 random kills on the corpus at scale 0.05; the tool must
#        be built: scripts/build.sh; --exact needs strace: scripts/setup.sh).
#        Slow: not part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=$PWD/build/bin/tavelor-tool
runs=100
scale=0.05
exact=0
positional=()
for arg in "$@"; do
  case "$arg" in
    --exact) exact=1 ;;
    *) positional+=("$arg") ;;
  esac
done
[ ${#positional[@]} -ge 1 ] && runs=${positional[0]}
[ ${#positional[@]} -ge 2 ] && scale=${positional[1]}
[ -x "$tool" ] || { echo "build the tool first: scripts/build.sh" >&2; exit 2; }
if [ "$exact" = 1 ] && ! command -v strace >/dev/null; then
  echo "--exact needs strace: scripts/setup.sh" >&2; exit 2
fi

edits=50
calls=(write fdatasync fsync linkat rename renameat renameat2 unlink unlinkat)
work=$(mktemp -d "${TMPDIR:-/tmp}/tavelor-memo-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data

total_runs=0
acknowledged=0
lost=0
broken=0
leftovers=0
damaged=0

now_ms() { date +%s%3N; }

echo "generating the corpus (scale $scale) into $data"
"$tool" gen "$data" --scale "$scale" >/dev/null

# The memos `memos` lists, as memo["<file>\t<key>"]=text.
declare -A memo=()
read_memos() { # read_memos OUTPUT_FILE
  memo=()
  local file key text
  while IFS=$'\t' read -r file key text; do
    if [ -n "${key:-}" ]; then memo["$file"$'\t'"$key"]=$text; fi
  done <"$1"
}

# Which memo each change slot k writes: a clean run with known texts.
declare -A slot=()
declare -A expected=()
# until_loaded PID: waits until the run has printed "loaded in".
until_loaded() {
  until grep -q '^loaded in' "$work/out" 2>/dev/null; do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.005
  done
}
start=$(now_ms)
"$tool" writeback "$data" --memo cal --edits "$edits" >"$work/out" &
pid=$!
until_loaded "$pid"
loaded=$(now_ms)
wait "$pid"
run_ms=$(($(now_ms) - start))
tail_ms=$(($(now_ms) - loaded))
"$tool" memos "$data" >"$work/memos"
declare -A byText=()
while IFS=$'\t' read -r file key text; do
  if [ -n "${key:-}" ]; then byText["$text"]=$file$'\t'$key; fi
done <"$work/memos"
for ((k = 1; k <= edits; k++)); do
  slot[$k]=${byText["cal-$k"]:?"change $k of the clean run is missing"}
  expected[$k]="cal-$k"
done
echo "a clean run takes ${run_ms} ms, ${tail_ms} ms of it after the load (edits, write-back)"

# check PREFIX ACKED LABEL: the state after a kill, recovered by `memos`.
check() {
  local prefix=$1 acked=$2 label=$3 k v want note=""
  total_runs=$((total_runs + 1))
  acknowledged=$((acknowledged + acked))
  if ! "$tool" load "$data" >/dev/null 2>"$work/err"; then
    broken=$((broken + 1)); note+=" BROKEN($(head -1 "$work/err"))"
  fi
  if ! "$tool" memos "$data" >"$work/memos" 2>"$work/err"; then
    broken=$((broken + 1)); echo "$label: memos failed: $(cat "$work/err")"
    return
  fi
  if grep -q 'メモの記録の一部が読めませんでした' "$work/err"; then damaged=$((damaged + 1)); fi
  read_memos "$work/memos"
  local bad=0
  for ((k = 1; k <= edits; k++)); do
    v=${memo[${slot[$k]}]:-}
    want="$prefix-$k"
    if ((k <= acked)); then
      [ "$v" = "$want" ] || { bad=$((bad + 1)); note+=" lost#$k($v)"; }
    elif ((k == acked + 1)); then
      [ "$v" = "$want" ] || [ "$v" = "${expected[$k]}" ] || { bad=$((bad + 1)); note+=" wrong#$k($v)"; }
    else
      [ "$v" = "${expected[$k]}" ] || { bad=$((bad + 1)); note+=" wrong#$k($v)"; }
    fi
    expected[$k]=$v
  done
  # Kept for good: a second start finds the same and replays nothing.
  "$tool" memos "$data" >"$work/again" 2>/dev/null || true
  if grep -q '^replayed' "$work/again" ||
     ! diff -q <(grep -v '^replayed' "$work/memos") "$work/again" >/dev/null; then
    bad=$((bad + 1)); note+=" NOT-KEPT"
  fi
  lost=$((lost + bad))
  local left
  left=$(find "$data" -maxdepth 1 -regextype posix-extended \
           \( -regex '.*\.(tavelor-write-)?[A-Za-z0-9]{6}' \
           -o -name memo-journal.dat \) | wc -l)
  leftovers=$((leftovers + left))
  if ((left > 0)); then note+=" LEFTOVERS($left)"; fi
  echo "$label: $acked acknowledged${note:- ok}"
}

# --- random kills --------------------------------------------------------
# RUNS runs that were killed: a run that finished before its kill counts
# apart and makes the moments of the next ones earlier.
killed=0
for ((i = 1; killed < runs && i <= 3 * runs; i++)); do
  prefix="r$i"
  "$tool" writeback "$data" --memo "$prefix" --edits "$edits" >"$work/out" 2>&1 &
  pid=$!
  # Every other run is killed in its edits or write-back; the others
  # anywhere, the start's replay of the last run's journal included.
  delay=$((RANDOM * 32768 + RANDOM))
  if ((i % 2 == 0)); then
    until_loaded "$pid"
    delay=$((delay % (tail_ms + 1)))
    state="killed ${delay} ms after the load"
  else
    delay=$((delay % (run_ms + 1)))
    state="killed at ${delay} ms"
  fi
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  acked=$(grep -c '^committed ' "$work/out" || true)
  if grep -q '^written in' "$work/out"; then
    state="finished first"
    if ((i % 2 == 0)); then tail_ms=$((tail_ms * 9 / 10)); else run_ms=$((run_ms * 9 / 10)); fi
  else
    killed=$((killed + 1))
  fi
  check "$prefix" "$acked" "random $i ($state)"
done
echo "random: $killed runs killed, $((i - 1 - killed)) finished before their kill"

# --- exact kills ---------------------------------------------------------
count_calls() { # count_calls TRACE CALL
  grep -cE "^([0-9]+ +)?$2\(" "$1" || true
}
if [ "$exact" = 1 ]; then
  trace_set=$(IFS=,; echo "${calls[*]}")
  # The write-back: every call of a clean run, one kill each.
  strace -f -qq -o "$work/trace" -e trace="$trace_set" \
    "$tool" writeback "$data" --memo count --edits "$edits" >"$work/out"
  check count "$edits" "exact count run"
  for call in "${calls[@]}"; do
    n=$(count_calls "$work/trace" "$call")
    echo "write-back: $n calls of $call"
    for ((when = 1; when <= n; when++)); do
      prefix="x$call$when"
      { strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$when" \
          "$tool" writeback "$data" --memo "$prefix" --edits "$edits" >"$work/out" || true; } 2>/dev/null
      check "$prefix" "$(grep -c '^committed ' "$work/out" || true)" "write-back $call #$when"
    done
  done

  # The replay: a journal of fifty changes that the write-back never
  # reached (killed at its first rename), replayed by `memos`.
  { strace -f -qq -o /dev/null -e trace=rename -e inject=rename:signal=KILL:when=1 \
      "$tool" writeback "$data" --memo rep --edits "$edits" >"$work/out" || true; } 2>/dev/null
  [ "$(grep -c '^committed ' "$work/out")" = "$edits" ] || { echo "no journal to replay" >&2; exit 1; }
  [ -f "$data/memo-journal.dat" ] || { echo "no journal to replay" >&2; exit 1; }
  cp -a "$data" "$work/journaled"
  declare -A before=()
  for ((k = 1; k <= edits; k++)); do before[$k]=${expected[$k]}; done
  restore() {
    rm -rf "$data"
    cp -a "$work/journaled" "$data"
    for ((k = 1; k <= edits; k++)); do expected[$k]=${before[$k]}; done
  }
  strace -f -qq -o "$work/trace" -e trace="$trace_set" "$tool" memos "$data" >/dev/null
  for call in "${calls[@]}"; do
    n=$(count_calls "$work/trace" "$call")
    echo "replay: $n calls of $call"
    for ((when = 1; when <= n; when++)); do
      restore
      { strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$when" \
          "$tool" memos "$data" >/dev/null || true; } 2>/dev/null
      # Every change of the journal was acknowledged.
      check rep "$edits" "replay $call #$when"
    done
  done
fi

echo "damaged journals told: $damaged"
echo "runs: $total_runs; acknowledged: $acknowledged; lost: $lost; broken caches: $broken; leftovers: $leftovers"
[ "$lost" -eq 0 ] && [ "$broken" -eq 0 ] && [ "$leftovers" -eq 0 ]
