# Sourced by the scripts that drive the program on a real X display: checks
# the tools, builds the sample corpus into a scratch folder that goes when
# the script ends (kept and named with KEEP_SCRATCH=1), and finds windows by
# their titles. Sets `build`, `scratch` and `viewer_pid` (the program's
# process, killed at the end when it still runs).
#
# usage: . tests/tools/x11_session.sh BUILD_FOLDER TOOL...
build=$1
shift
for tool in "$@"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
scratch=$(mktemp -d)
viewer_pid=
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
  [ -n "${KEEP_SCRATCH:-}" ] && echo "scratch: $scratch" >&2 || rm -rf "$scratch"
}
trap cleanup EXIT
"$build/bin/tavelor-tool" build sample --out "$scratch/Data" >/dev/null 2>&1
mkdir -p "$scratch/config"

# The id of the visible window whose title starts with the text.
window() { xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1; }
# Waits up to a minute for the window; else says what the display shows
# (through the script's own `describe_display`, where it has one) and ends.
wait_window() {
  local i
  for i in $(seq 1 120); do
    [ -n "$(window "$1")" ] && return 0
    sleep 0.5
  done
  local shown=
  declare -F describe_display >/dev/null && shown="; $(describe_display)"
  echo "no window $1$shown" >&2
  exit 1
}
