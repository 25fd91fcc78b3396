#!/usr/bin/env bash
# The program's quit killed, many times: the window test
# Program.TheQuitKilledAtAnyMomentLeavesEachCacheOldOrNewAndEveryMemoComesBack
# with RUNS kills (the test command runs 6). A child of the window-test binary
# starts the program on a copy of the sample corpus, types a memo in the
# writings, sutra and documents viewers, gets SIGTERM (the quit writes the
# three caches) and SIGKILL at a random moment around that writing. Each
# cache must be as before or as a clean quit writes it, byte for byte, and a
# restart must show every memo typed. Prints a line per run (when the kill
# landed: before, during or after the writing) and, last,
#   runs: <n>; killed before the writing: <b>, during: <d>, after: <a> (...);
#   memos typed: <t>; found: <f>; lost: <l>
# then what the run left in its own temporary folder,
#   left in the temporary folder: <n> before the run, <m> after
# and fails unless every memo was found and nothing was left. The run gets a
# temporary folder (TMPDIR and TEMP) and a runtime folder (XDG_RUNTIME_DIR)
# of its own, empty at its start and removed at the end of the script; the
# killed children keep their temporary files in the test's scratch folder,
# which the test removes. A killed program cannot give back its per-login
# lock: those files stay in the run's runtime folder (the next start would
# take them over) and go with it; their count is printed.
#
# usage: tests/tools/quit_kill.sh [RUNS] [SEED]
#        (default 20 kills at moments from a random seed; the window tests must
#        be built: scripts/build.sh -DTAVELOR_TESTS=ON). Slow: not part of
#        scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
tests=$PWD/build/tests/window_tests
[ -x "$tests" ] || { echo "build the window tests first: scripts/build.sh -DTAVELOR_TESTS=ON" >&2; exit 2; }
export TAVELOR_QUIT_KILLS=${1:-20}
[ $# -ge 2 ] && export TAVELOR_QUIT_KILL_SEED=$2
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:-"--no-sandbox --disable-gpu"}
own=$(mktemp -d "${TMPDIR:-/tmp}/tavelor-quit-kill-XXXXXX")
trap 'rm -rf "$own"' EXIT
out=$own/output
mkdir "$own/tmp"
export TMPDIR=$own/tmp TEMP=$own/tmp
mkdir -m 700 "$own/runtime"
export XDG_RUNTIME_DIR=$own/runtime
left() { find "$TMPDIR" -mindepth 1 -maxdepth 1 | wc -l; }
before=$(left)
status=0
"$tests" --gtest_filter=Program.TheQuitKilledAtAnyMomentLeavesEachCacheOldOrNewAndEveryMemoComesBack \
  >"$out" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$out"
else
  grep -E '^(seed|a clean quit|run [0-9]+:|runs:)' "$out"
fi
after=$(left)
echo "left in the temporary folder: $before before the run, $after after"
echo "per-login locks of killed programs in the runtime folder: $(find "$XDG_RUNTIME_DIR" -mindepth 1 | wc -l)"
if [ "$after" -ne 0 ]; then
  find "$TMPDIR" -mindepth 1 -maxdepth 1 | sed 's/^/  left: /'
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
