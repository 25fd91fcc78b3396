#!/usr/bin/env bash
# The start ended by SIGTERM, many times: the program starts on a data folder
# that needs a rebuild keeping memos (its "ver.dax" names an older version;
# the export files, memos in the caches and a memo journal are there), its
# messages are answered as a user answers them (Return on each box), and
# SIGTERM comes at a random moment between the start and a while after the
# main window opened. Each cycle must end by the signal (no main window yet)
# or normally (the main window's quit) in time, never by another signal or
# with a sanitizer's report, and a later start (`tavelor-tool memos`) must
# find every memo. Prints a line per cycle (what was on the screen when the
# signal came, how the program ended) and, last,
#   cycles: <n>; ended by the signal: <s>; normally: <q>; crashes: <c>;
#   hangs: <h>; memos lost: <l>; not started (display busy): <u>
# and fails unless crashes, hangs and memos lost are all 0. The standard error
# of a crash or hang, its core file (core dumps are turned on) and a
# backtrace (gdb) stay in the work folder, which is then kept and named.
#
# With START_SIGNAL_VIEWER=1 the main window's list gets Return as soon as it
# shows (the writings viewer opens), and the signal comes until a while after.
#
# usage: DISPLAY=:N tests/tools/start_signal.sh [CYCLES] [BUILD_FOLDER]
#        (default 50 cycles with build/; a sanitizer build of the program,
#        cmake -DTAVELOR_SANITIZE=ON, finds more, but its vptr check also
#        reports, a few times in a hundred cycles, an object of the web
#        engine, built without type information, at the balloon's event
#        filter, and such a cycle counts as a crash; CMAKE_CXX_FLAGS cannot
#        turn that check off). Needs an X display (Xvfb), xdotool,
#        xprop and strace. Slow: not part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
cycles=${1:-50}
build=$(cd "${2:-build}" && pwd)
viewer=$build/bin/tavelor-viewer
tool=$build/bin/tavelor-tool
[ -x "$viewer" ] && [ -x "$tool" ] || { echo "build the program first: scripts/build.sh" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (DISPLAY)" >&2; exit 2; }
for need in xdotool xprop strace; do
  command -v "$need" >/dev/null || { echo "needs $need" >&2; exit 2; }
done
unset QT_QPA_PLATFORM
ulimit -c unlimited || true

work=$(mktemp -d "${TMPDIR:-/tmp}/tavelor-start-signal-XXXXXX")
keep=0
viewer_pid=
answerer_pid=
cleanup() {
  [ -n "$answerer_pid" ] && kill "$answerer_pid" 2>/dev/null || true
  [ -n "$viewer_pid" ] && kill -9 "$viewer_pid" 2>/dev/null || true
  if [ "$keep" = 1 ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

now_ms() { date +%s%3N; }

# The folder every cycle starts from, and the memos a start finds in it.
"$tool" build sample --out "$work/template" >/dev/null 2>&1
"$tool" writeback "$work/template" --memo cached --edits 12 >/dev/null
# Six more changes in a journal whose write-back was killed at its first
# rename.
{ strace -f -qq -o /dev/null -e trace=rename -e inject=rename:signal=KILL:when=1 \
    "$tool" writeback "$work/template" --memo journaled --edits 6 >/dev/null || true; } 2>/dev/null
[ -f "$work/template/memo-journal.dat" ] || { echo "no memo journal was left" >&2; exit 1; }
cp -a "$work/template" "$work/reference"
"$tool" memos "$work/reference" 2>/dev/null | grep -v '^replayed' >"$work/expected"
printf '0.7.0\r\n' >"$work/template/ver.dax"
echo "template: $(tail -1 "$work/expected"), journal: $([ -f "$work/template/memo-journal.dat" ] && echo yes || echo no)"

# The boxes of the program on the screen (its dialogs).
boxes() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$id"
  done
}

# What the program shows: "main" (its main window), "box" (a message of the
# start), "startup" (the start-up window alone), "viewer" (a viewer without
# the main window) or "nothing".
screen_state() {
  local ids names
  ids=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true)
  names=$(for id in $ids; do xdotool getwindowname "$id" 2>/dev/null || true; done)
  if [ -z "$ids" ]; then echo nothing
  elif grep -qx '目次' <<<"$names"; then echo main
  elif [ -n "$(boxes "$1")" ]; then echo box
  elif grep -vqx 'TavelorViewer' <<<"$names"; then echo viewer
  else echo startup; fi
}

# Presses Return once on every box of the start while the program runs (the
# program takes a key for the window that has the focus: a second Return
# after the box closed would reach the main window and open a viewer).
answer() {
  local id
  local -A answered=()
  while kill -0 "$1" 2>/dev/null; do
    for id in $(boxes "$1"); do
      [ -n "${answered[$id]:-}" ] && continue
      answered[$id]=1
      xdotool key --window "$id" Return 2>/dev/null || true
    done
    # With START_SIGNAL_VIEWER=1 the user goes on at once: Return on the
    # main window's list opens the writings viewer.
    if [ "${START_SIGNAL_VIEWER:-0}" = 1 ] && [ -z "${answered[main]:-}" ]; then
      id=$(xdotool search --onlyvisible --pid "$1" --name '^目次$' 2>/dev/null | head -n 1 || true)
      if [ -n "$id" ]; then
        answered[main]=1
        xdotool windowfocus "$id" key --window "$id" Return 2>/dev/null || true
      fi
    fi
    sleep 0.05
  done
}

run_viewer() { # run_viewer CYCLE: starts the program on a fresh copy
  rm -rf "$work/d" "$work/config" "$work/runtime" "$work/cwd"
  cp -a "$work/template" "$work/d"
  mkdir -p "$work/config" "$work/runtime" "$work/cwd"
  chmod 700 "$work/runtime"
  (cd "$work/cwd" && exec env TAVELOR_DATA_DIR="$work/d/" XDG_CONFIG_HOME="$work/config" \
     XDG_RUNTIME_DIR="$work/runtime" \
     UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:abort_on_error=1}" \
     ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}" \
     "$viewer" 2>"$work/err") &
  viewer_pid=$!
  answer "$viewer_pid" &
  answerer_pid=$!
}

# A clean start: how long until the main window is up.
run_viewer 0
start=$(now_ms)
until [ "$(screen_state "$viewer_pid")" = main ]; do
  kill -0 "$viewer_pid" 2>/dev/null || { echo "the program ended before its main window:"; cat "$work/err"; exit 1; }
  (( $(now_ms) - start < 300000 )) || { echo "no main window after 5 minutes" >&2; exit 1; }
  sleep 0.05
done
up_ms=$(($(now_ms) - start))
kill -TERM "$viewer_pid"
wait "$viewer_pid" || true
kill "$answerer_pid" 2>/dev/null || true
wait "$answerer_pid" 2>/dev/null || true
echo "a clean start shows the main window after ${up_ms} ms"
span=$((up_ms + up_ms / 4 + 500))
[ "${START_SIGNAL_VIEWER:-0}" = 1 ] && span=$((2 * up_ms + 2000))
end_ms=$((30000 + 4 * up_ms))

# The standard error of a crash, its core file and the backtraces in it.
keep_crash() {
  local core
  cp "$work/err" "$work/crash-$1.err"
  core=$(ls "$work/cwd"/core* 2>/dev/null | head -1 || true)
  if [ -n "$core" ]; then
    mv "$core" "$work/crash-$1.core"
    gdb "$viewer" "$work/crash-$1.core" -batch -ex 'thread apply all bt' >"$work/crash-$1.bt" 2>&1 || true
  fi
}

by_signal=0
normal=0
crashes=0
hangs=0
lost=0
unstarted=0
for ((i = 1; i <= cycles; i++)); do
  run_viewer "$i"
  delay=$(((RANDOM * 32768 + RANDOM) % span))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  state=$(screen_state "$viewer_pid")
  kill -TERM "$viewer_pid" 2>/dev/null || state="ended before"
  start=$(now_ms)
  while kill -0 "$viewer_pid" 2>/dev/null && (( $(now_ms) - start < end_ms )); do sleep 0.05; done
  note=""
  if kill -0 "$viewer_pid" 2>/dev/null; then
    hangs=$((hangs + 1)); keep=1
    gdb -p "$viewer_pid" -batch -ex 'thread apply all bt' >"$work/hang-$i.bt" 2>&1 || true
    cp "$work/err" "$work/hang-$i.err"
    kill -9 "$viewer_pid" 2>/dev/null || true
    note=" HANG (backtrace in hang-$i.bt)"
  fi
  status=0
  wait "$viewer_pid" 2>/dev/null || status=$?
  viewer_pid=
  kill "$answerer_pid" 2>/dev/null || true
  wait "$answerer_pid" 2>/dev/null || true
  answerer_pid=
  if [ -z "$note" ]; then
    if grep -q 'could not connect to display' "$work/err"; then
      unstarted=$((unstarted + 1)); note=" not started: the display took no connection"
    elif grep -q 'ERROR: AddressSanitizer\|runtime error:' "$work/err"; then
      crashes=$((crashes + 1)); keep=1
      keep_crash "$i"
      note=" CRASH: sanitizer report (crash-$i.*)"
    elif [ "$status" = 143 ]; then
      by_signal=$((by_signal + 1)); note=" ended by the signal"
    elif [ "$status" = 0 ] || [ "$status" = 1 ]; then
      normal=$((normal + 1)); note=" ended with status $status"
    else
      crashes=$((crashes + 1)); keep=1
      keep_crash "$i"
      note=" CRASH: status $status (crash-$i.*)"
    fi
  fi
  "$tool" memos "$work/d" 2>/dev/null | grep -v '^replayed' >"$work/found" || true
  if ! cmp -s "$work/expected" "$work/found"; then
    lost=$((lost + 1)); keep=1
    cp -a "$work/d" "$work/lost-$i"
    note+=" MEMOS DIFFER ($(tail -1 "$work/found"))"
  fi
  echo "cycle $i: signal at ${delay} ms ($state);$note"
done
echo "cycles: $cycles; ended by the signal: $by_signal; normally: $normal; crashes: $crashes; hangs: $hangs; memos lost: $lost; not started (display busy): $unstarted"
[ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ] && [ "$lost" -eq 0 ]
