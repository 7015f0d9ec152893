#!/usr/bin/env bash
# Refuses an include that can climb out of its folder's include root: a ".." step, an absolute
# path, a backslash, or a file named by a macro. The roots stop only paths that start with a folder.
# Usage: check-includes.sh LIST, where LIST holds the files to read, one a line.
set -euo pipefail
mapfile -t files <"$1"
((${#files[@]} > 0)) || exit 0
awk '
/^[ \t]*#[ \t]*(include|include_next|import)([^A-Za-z0-9_]|$)/ {
    line = $0
    sub(/\r$/, "", line)
    rest = line
    sub(/^[ \t]*#[ \t]*[A-Za-z_]+[ \t]*/, "", rest)
    if (match(rest, /^"[^"]*"/) || match(rest, /^<[^>]*>/)) {
        path = substr(rest, 2, RLENGTH - 2)
        if (path ~ /(^|\/)\.\.(\/|$)/ || path ~ /^\// || index(path, "\\") > 0) {
            printf "%s:%d: include leaves its folder'\''s include root: %s\n", FILENAME, FNR, line
            faults++
        }
    } else {
        printf "%s:%d: include names no file in quotes or angle brackets: %s\n", FILENAME, FNR, line
        faults++
    }
}
END {
    if (faults > 0) {
        print "Name each header from its include root, by its folder: #include \"engine/Battle.h\"."
        exit 1
    }
}
' "${files[@]}"
