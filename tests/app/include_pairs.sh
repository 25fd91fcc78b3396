#!/usr/bin/env bash
# The pairs of folders of src/ that include each other in both directions,
# a folder's widgets/ part counted with the folder (text/widgets/X.h
# including main/Y.h and main/Z.cpp including text/W.h make the pair
# "main <-> text"). The layering test (tests/app/Layering_test.cpp) allows
# such a pair where a widgets/ part includes a display-free part above its
# folder; each one is a place where two folders hold one concept between
# them. Prints one line a pair, then "<n> pairs"; with -v, under each pair
# the includes that make it.
#
# usage: tests/app/include_pairs.sh [-v] [SRC]   (SRC: default src/ of this checkout)
set -euo pipefail
verbose=0
if [ "${1:-}" = "-v" ]; then
    verbose=1
    shift
fi
src="${1:-$(dirname "$0")/../../src}"
cd "$src"

# "from to file:line: include" for every include of another folder.
edges=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/[^"]+"' \
            --include='*.h' --include='*.cpp' . |
        sed -E 's#^\./(([a-z]+)/[^:]*:[0-9]+):.*"(([a-z]+)/[^"]*)".*#\2 \4 \1: \3#' |
        awk '$1 != $2')

pairs=$(awk '{ seen[$1 " " $2] = 1 }
             END { for (e in seen) { split(e, f, " ");
                                     if (f[1] < f[2] && ((f[2] " " f[1]) in seen)) print f[1], f[2] } }' \
            <<<"$edges" | sort)

n=0
while read -r a b; do
    [ -n "$a" ] || continue
    n=$((n + 1))
    echo "$a <-> $b"
    if [ $verbose -eq 1 ]; then
        awk -v a="$a" -v b="$b" '($1 == a && $2 == b) || ($1 == b && $2 == a) {
                                     $1 = ""; $2 = ""; sub(/^  /, ""); print "    " $0 }' <<<"$edges"
    fi
done <<<"$pairs"
echo "$n pairs"
