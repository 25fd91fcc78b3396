#!/usr/bin/env bash
# The start ended by SIGTERM, many times: the program starts on a data folder
# that needs a rebuild keeping memos (its "ver.dax" names an older version;
# the export files, memos in the caches and a memo journal are there), its
# messages are answered as a user answers them (Return on each box), and
# SIGTERM comes at a random moment between the start and a while after the
# main window opened. Each cycle must end by the signal (no main window yet)
# or normally (the main window's quit) in time, never by another signal or
# with a sanitizer's report, and a later start (`tavelor-tool memos`) must
# find every memo. Each key is pressed and released through the X server's
# test keyboard, to the window that has the focus once the box has it (a key
# sent to a window that closes on its press would stay down, and the
# server's auto-repeat would then type it into later windows); before each
# cycle, and after the last, no key may be down on the server (a cycle that
# finds one counts under "keys found down"; the keys are then released for
# the next). A first, clean start (the signal once the main window shows)
# must have answered a box, rebuilt the caches (ver.dax as the program
# writes it), put the journal's memos in and kept every memo: else the
# cycles would not test what they say. Prints a line per cycle (what was on
# the screen when the signal came, how the program ended) and, last,
#   cycles: <n>; ended by the signal: <s>; normally: <q>; stopped (status
#   1): <x>; crashes: <c>; hangs: <h>; memos lost: <l>; not started (display
#   busy): <u>; keys found down: <k>
# and fails unless stopped, crashes, hangs, memos lost, not started and keys
# found down are all 0 (the quit by the signal ends with status 0 once the
# main window is up; a start that stops with a box ends with 1).
# The standard error of a crash or hang, its core file (core dumps are
# turned on) and a backtrace (gdb) stay in the work folder, which is then
# kept and named.
#
# With START_SIGNAL_VIEWER=1 the main window's list gets Return as soon as it
# shows (the writings viewer opens), and the signal comes until a while after.
#
# usage: DISPLAY=:N tests/tools/start_signal.sh [CYCLES] [BUILD_FOLDER]
#        (default 50 cycles with build/; a sanitizer build of the program
#        finds more: cmake -DTAVELOR_SANITIZE=ON -DTAVELOR_SANITIZE_VPTR=OFF,
#        the vptr check off, as it reports any touch of the web engine's
#        objects, built without type information; and AddressSanitizer's
#        new_delete_type_mismatch check off by default, which the web
#        engine's own code fails when a page goes, as a program of a few
#        lines showing a QWebEngineView and deleting it shows too; set
#        ASAN_OPTIONS to choose otherwise). Needs an X display (Xvfb)
#        with a window manager (e.g. openbox), and xdotool, xinput (Debian
#        package xinput), xprop, strace and gdb. Slow: not part of
#        scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
cycles=${1:-50}
build=$(cd "${2:-build}" && pwd)
viewer=$build/bin/tavelor-viewer
tool=$build/bin/tavelor-tool
[ -x "$viewer" ] && [ -x "$tool" ] || { echo "build the program first: scripts/build.sh" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (DISPLAY)" >&2; exit 2; }
for need in xdotool xinput xprop strace gdb; do
  command -v "$need" >/dev/null || { echo "needs $need" >&2; exit 2; }
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "needs a window manager on $DISPLAY (e.g. openbox)" >&2; exit 2; }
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

# The keys down on the X server: those of each of its keyboards (the test
# keyboard xdotool presses with and the server's own), as key codes.
keyboards=$(xinput list --short | sed -n 's/.*id=\([0-9]*\).*slave  *keyboard.*/\1/p')
[ -n "$keyboards" ] || { echo "no keyboard found on $DISPLAY" >&2; exit 2; }
down=
keys_down() { # sets down to the key codes, separated by spaces
  local id state codes=
  for id in $keyboards; do
    state=$(xinput query-state "$id") || { echo "cannot read the keyboard $id" >&2; exit 2; }
    codes+=$(sed -n 's/.*key\[\([0-9]*\)\]=down.*/ \1/p' <<<"$state" | tr -d '\n')
  done
  down=$(tr ' ' '\n' <<<"$codes" | sed '/^$/d' | sort -nu | tr '\n' ' ')
  down=${down% }
}
# The check must see a key held down, and none before the first cycle.
keys_down
[ -z "$down" ] || { echo "keys down before the first cycle: $down" >&2; exit 1; }
xdotool keydown Shift_L
keys_down
held=$down
xdotool keyup Shift_L
[ -n "$held" ] || { echo "the check of the keys does not see a key held down" >&2; exit 1; }
keys_down
[ -z "$down" ] || { echo "a key released is still seen down: $down" >&2; exit 1; }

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

# What the program shows: "main" (its main window), "main, viewer" (and
# another window, the viewer it opened), "box" (a message of the start),
# "startup" (the start-up window alone), "viewer" (a viewer without the main
# window) or "nothing".
screen_state() {
  local ids names
  ids=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true)
  # A window that went between the search and the look has no name.
  names=$(for id in $ids; do xdotool getwindowname "$id" 2>/dev/null || true; done | sed '/^$/d')
  if [ -z "$names" ]; then echo nothing
  elif grep -qx '目次' <<<"$names"; then
    if grep -vqx -e '目次' -e 'TavelorViewer' <<<"$names"; then echo "main, viewer"; else echo main; fi
  elif [ -n "$(boxes "$1")" ]; then echo box
  elif grep -vqx 'TavelorViewer' <<<"$names"; then echo viewer
  else echo startup; fi
}

# Presses and releases Return, as a user does, once the window has the
# focus (it is given the focus when it has not); nothing when the focus does
# not come within a second (the window went or another took it). Both go
# through the server's test keyboard to the window with the focus: a key
# sent to a given window is only pressed that way while that window has the
# focus, and its release would then go to a window that may be gone.
press_return() {
  local i
  for ((i = 0; i < 20; i++)); do
    if [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; then
      xdotool keydown Return keyup Return
      return 0
    fi
    xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.05
  done
  return 1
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
      if press_return "$id"; then
        answered[$id]=1
        echo box >>"$work/answered"
      fi
    done
    # With START_SIGNAL_VIEWER=1 the user goes on at once: Return on the
    # main window's list opens the writings viewer.
    if [ "${START_SIGNAL_VIEWER:-0}" = 1 ] && [ -z "${answered[main]:-}" ]; then
      id=$(xdotool search --all --onlyvisible --pid "$1" --name '^目次$' 2>/dev/null | head -n 1 || true)
      if [ -n "$id" ] && press_return "$id"; then
        answered[main]=1
      fi
    fi
    sleep 0.05
  done
}

# Before each cycle and after the last: no key may be down. Counts a find
# and releases the keys for the next cycle.
keys_found_down=0
check_keys() { # check_keys WHEN
  local code
  keys_down
  [ -z "$down" ] && return 0
  keys_found_down=$((keys_found_down + 1))
  echo "$1: KEYS DOWN (key codes $down)"
  for code in $down; do xdotool keyup "$code"; done
  keys_down
  [ -z "$down" ] || { echo "keys stay down after their release: $down" >&2; exit 1; }
}

# How many boxes the answerer pressed Return on in this cycle.
answered() { if [ -f "$work/answered" ]; then wc -l <"$work/answered"; else echo 0; fi; }

run_viewer() { # run_viewer CYCLE: starts the program on a fresh copy
  rm -rf "$work/d" "$work/config" "$work/runtime" "$work/cwd" "$work/answered"
  cp -a "$work/template" "$work/d"
  mkdir -p "$work/config" "$work/runtime" "$work/cwd"
  chmod 700 "$work/runtime"
  (cd "$work/cwd" && exec env TAVELOR_DATA_DIR="$work/d/" XDG_CONFIG_HOME="$work/config" \
     XDG_RUNTIME_DIR="$work/runtime" \
     UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:abort_on_error=1}" \
     ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0}" \
     "$viewer" 2>"$work/err") &
  viewer_pid=$!
  answer "$viewer_pid" &
  answerer_pid=$!
}

# A clean start: how long until the main window is up.
run_viewer 0
start=$(now_ms)
until [[ "$(screen_state "$viewer_pid")" == main* ]]; do
  kill -0 "$viewer_pid" 2>/dev/null || { echo "the program ended before its main window:"; cat "$work/err"; exit 1; }
  (( $(now_ms) - start < 300000 )) || { echo "no main window after 5 minutes" >&2; exit 1; }
  sleep 0.05
done
up_ms=$(($(now_ms) - start))
kill -TERM "$viewer_pid"
wait "$viewer_pid" || true
wait "$answerer_pid" 2>/dev/null || true
echo "a clean start shows the main window after ${up_ms} ms ($(answered) boxes answered)"
[ "$(answered)" -ge 1 ] || { echo "the clean start asked nothing: no rebuild to test" >&2; exit 1; }
cmp -s "$work/reference/ver.dax" "$work/d/ver.dax" ||
  { echo "the clean start did not rebuild the caches (ver.dax: $(head -c 20 "$work/d/ver.dax"))" >&2; exit 1; }
[ ! -e "$work/d/memo-journal.dat" ] || { echo "the clean start left the memo journal" >&2; exit 1; }
"$tool" memos "$work/d" 2>/dev/null | grep -v '^replayed' >"$work/found" || true
cmp -s "$work/expected" "$work/found" || { echo "the clean start lost memos: $(tail -1 "$work/found")" >&2; exit 1; }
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
stopped=0
crashes=0
hangs=0
lost=0
unstarted=0
for ((i = 1; i <= cycles; i++)); do
  check_keys "before cycle $i"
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
  # The answerer ends by itself once the program has: never cut between a
  # key's press and its release.
  wait "$answerer_pid" 2>/dev/null || true
  answerer_pid=
  if [ -z "$note" ]; then
    if grep -q 'could not connect to display' "$work/err"; then
      unstarted=$((unstarted + 1)); keep=1
      note=" NOT STARTED: the display took no connection"
    elif grep -q 'ERROR: AddressSanitizer\|runtime error:' "$work/err"; then
      crashes=$((crashes + 1)); keep=1
      keep_crash "$i"
      note=" CRASH: sanitizer report (crash-$i.*)"
    elif [ "$status" = 143 ]; then
      by_signal=$((by_signal + 1)); note=" ended by the signal"
    elif [ "$status" = 0 ]; then
      normal=$((normal + 1)); note=" ended with status 0"
    elif [ "$status" = 1 ]; then
      stopped=$((stopped + 1)); keep=1
      cp "$work/err" "$work/stopped-$i.err"
      note=" STOPPED with status 1 (stopped-$i.err)"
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
  echo "cycle $i: signal at ${delay} ms ($state; $(answered) boxes answered);$note"
done
check_keys "after the last cycle"
echo "cycles: $cycles; ended by the signal: $by_signal; normally: $normal; stopped (status 1): $stopped; crashes: $crashes; hangs: $hangs; memos lost: $lost; not started (display busy): $unstarted; keys found down: $keys_found_down"
[ "$stopped" -eq 0 ] && [ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ] && [ "$lost" -eq 0 ] &&
  [ "$unstarted" -eq 0 ] && [ "$keys_found_down" -eq 0 ]
