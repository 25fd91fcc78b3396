#!/usr/bin/env bash
# On a real X display with a window manager (for example Xvfb and openbox):
# a main window whose stored placement lies 200 px below the screen is
# fitted into the work area when it first shows, and keeps its outer size
# doing so: after a start and a quit, the stored "w" and "h" are the ones
# stored before. The program runs on the sample corpus in a scratch data
# folder with scratch settings; it is quit through its 終了 button.
#
# usage: DISPLAY=:66 tests/tools/openbox_fit_keeps_size.sh [build folder]
# needs: xdotool, xwininfo; the program and tavelor-tool built.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/tools/x11_session.sh "${1:-build}" xdotool xwininfo
mkdir -p "$scratch/config/TavelorViewer"
ini="$scratch/config/TavelorViewer/TavelorViewer.ini"

# The main window's stored placement (section "@目次"), as "x y w h" in
# twips, 15 to a pixel.
stored() {
  awk -F= '
    /^\[/ { inside = ($0 == "[%40%U76EE%U6B21]") }
    inside && $1 ~ /^(x|y|w|h)$/ { v[$1] = $2 }
    END { print v["x"], v["y"], v["w"], v["h"] }' "$ini"
}
# Starts the program, waits for the main window, lets the fit happen, and
# quits through 終了 (client offset at the designed size).
run_once() {
  XDG_CONFIG_HOME="$scratch/config" TAVELOR_DATA_DIR="$scratch/Data" \
    QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" \
    "$build/bin/tavelor-viewer" >>"$scratch/viewer.log" 2>&1 &
  viewer_pid=$!
  wait_window 目次
  sleep 4 # the fit waits for the frame, at most 1.5 s
  local main ax ay
  main=$(window 目次)
  ax=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print $4}')
  ay=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove $((ax + 667)) $((ay + 21)) click 1
  local i
  for i in $(seq 1 120); do
    kill -0 "$viewer_pid" 2>/dev/null || break
    sleep 0.5
  done
  if kill -0 "$viewer_pid" 2>/dev/null; then
    echo "the program did not quit" >&2
    exit 1
  fi
  viewer_pid=
}

# A first run stores the placement the program chooses; it then moves 200 px
# below the screen, its size kept.
run_once
read -r x y w h <<<"$(stored)"
[ -n "$h" ] || { echo "no placement stored in $ini" >&2; exit 1; }
screen_h=$(xdotool getdisplaygeometry | awk '{print $2}')
below=$(((screen_h + 200) * 15))
# The window system frames a new window at its own pace: a few rounds give
# the race between the fit and the frame its chances.
rounds=${ROUNDS:-5}
failures=0
for round in $(seq 1 "$rounds"); do
  sed -i "/^\[%40%U76EE%U6B21\]/,/^\[/ s/^y=.*/y=$below/" "$ini"
  before=$(stored)
  run_once
  read -r x2 y2 w2 h2 <<<"$(stored)"
  echo "round $round: stored before $before, after $x2 $y2 $w2 $h2"
  if [ "$w2" != "$w" ] || [ "$h2" != "$h" ]; then
    echo "  FAIL: the size changed from ${w}x${h} to ${w2}x${h2}" >&2
    failures=$((failures + 1))
    sed -i "/^\[%40%U76EE%U6B21\]/,/^\[/ { s/^w=.*/w=$w/; s/^h=.*/h=$h/ }" "$ini"
  elif [ "$y2" -ge $((screen_h * 15)) ]; then
    echo "  FAIL: the window was not fitted onto the screen (y $y2)" >&2
    failures=$((failures + 1))
  fi
done
if [ "$failures" -gt 0 ]; then
  echo "$failures of $rounds rounds failed" >&2
  exit 1
fi
echo "the fitted placement kept its outer size ${w}x${h} twips ($((w / 15))x$((h / 15)) px) in $rounds rounds"
