#!/bin/sh
# A stand-in for the outside database program, for the tests of the first
# run only. A test installs it under the program's name (KIRI10.EXE or
# KIRI9.EXE) below a temporary "C:\" root. Called as
#
#   KIRI10.EXE -R <command file>
#
# it checks that the command file is there, appends its arguments and the
# SHA-256 of the command file to the log, and copies the fixture exports into
# the folder of the command file (the corpus folder), as the program's export
# would leave them. Its environment tells it what to do:
#
#   KIRI_STANDIN_EXPORTS  folder whose content is copied (the exports, the
#                         "Quendry" folder, "*bmp" folders, other files)
#   KIRI_STANDIN_LOG      the log file
#   KIRI_STANDIN_OMIT     the name of one file under the exports to leave out
#                         ("法華経.k3x", "Quendry/史料目次.k3x")
#   KIRI_STANDIN_EXIT     end with this status without exporting anything
#   KIRI_STANDIN_SLEEP    seconds to wait before exporting
set -eu

log="${KIRI_STANDIN_LOG:-/dev/null}"

if [ "$#" -ne 2 ] || [ "$1" != "-R" ]; then
    echo "usage: $0 -R <command file>" >&2
    echo "bad arguments: $*" >>"$log"
    exit 2
fi
command_file="$2"
if [ ! -f "$command_file" ]; then
    echo "no command file: $command_file" >&2
    echo "no command file: $command_file" >>"$log"
    exit 2
fi

echo "argv: $(basename "$0") $*" >>"$log"
echo "sha256: $(sha256sum "$command_file" | cut -d ' ' -f 1)" >>"$log"

if [ -n "${KIRI_STANDIN_SLEEP:-}" ]; then
    sleep "$KIRI_STANDIN_SLEEP"
fi
if [ -n "${KIRI_STANDIN_EXIT:-}" ]; then
    exit "$KIRI_STANDIN_EXIT"
fi

corpus="$(dirname "$command_file")"
if [ -n "${KIRI_STANDIN_EXPORTS:-}" ]; then
    cp -R "$KIRI_STANDIN_EXPORTS/." "$corpus/"
    if [ -n "${KIRI_STANDIN_OMIT:-}" ]; then
        rm -f "$corpus/$KIRI_STANDIN_OMIT"
    fi
fi
echo "exported" >>"$log"
exit 0
