#!/usr/bin/env bash
# On a real X display with a window manager (for example Xvfb and openbox):
# the main window's buttons bring a window that is open already, under
# others, to the front as the active window. The program runs on the sample
# corpus in a scratch data folder with scratch settings, driven by the mouse
# through xdotool; the window manager's active window and stacking order are
# read with xprop.
#
# usage: DISPLAY=:66 tests/tools/openbox_raise.sh [build folder]
# needs: xdotool, wmctrl, xwininfo, xprop; the program and tavelor-tool built.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/tools/x11_session.sh "${1:-build}" xdotool wmctrl xwininfo xprop
XDG_CONFIG_HOME="$scratch/config" TAVELOR_DATA_DIR="$scratch/Data" \
  QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" \
  "$build/bin/tavelor-viewer" >"$scratch/viewer.log" 2>&1 &
viewer_pid=$!

describe_display() { echo "active [$(active_title)]; stacking $(stacking)"; }
# Clicks a point of a window's client area.
click_in() {
  local id=$1 x=$2 y=$3 ax ay
  ax=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
  ay=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove $((ax + x)) $((ay + y)) click 1
  sleep 3
}
active_title() { xdotool getactivewindow getwindowname 2>/dev/null || echo "(none)"; }
# The titles of the managed windows that are not minimised, bottom to top.
stacking() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    xprop -id "$id" _NET_WM_STATE | grep -q HIDDEN && continue
    printf '[%s] ' "$(xdotool getwindowname "$id")"
  done
  echo
}
failures=0
expect_front() {
  local what=$1 title
  title=$(active_title)
  local top
  top=$(stacking | sed 's/.*\[\(.*\)\] $/\1/')
  echo "$what: active [$title]; stacking $(stacking)"
  if [[ $title != "$2"* || $top != "$2"* ]]; then
    echo "  FAIL: $2 is not the active window on top" >&2
    failures=$((failures + 1))
  fi
}

# Buttons of the main window (client offsets at the designed size).
main_button() {
  case $1 in
    本文) echo "188 21" ;;
    法華) echo "291 21" ;;
    辞書) echo "395 21" ;;
    終了) echo "667 21" ;;
  esac
}
wait_window 目次
main=$(window 目次)
front_main() { wmctrl -i -a "$main"; sleep 1; }

click_in "$main" $(main_button 本文); wait_window 本文
front_main; click_in "$main" $(main_button 法華); wait_window 経文
front_main; click_in "$main" $(main_button 辞書); wait_window 辞書
# 目次 of the dictionary, back to the main window.
click_in "$(window 辞書)" 17 13
expect_front "目次 of the dictionary" 目次
click_in "$main" $(main_button 本文)
expect_front "本文 again" 本文
front_main; click_in "$main" $(main_button 法華)
expect_front "法華 again" 経文

front_main; click_in "$main" $(main_button 終了)
wait "$viewer_pid" || true
viewer_pid=
if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "every re-used window came to the front"
