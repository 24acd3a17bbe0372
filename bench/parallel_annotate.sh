#!/usr/bin/env bash
# A collection annotated by one run and by N local workers with GNU parallel
# (parts of SIZE games, put together with mergeannotations): the two times,
# the speed-up, and whether the merged text is the one run's, byte for byte.
#   bash bench/parallel_annotate.sh BUILD GAMES.pgn [WORKERS [DEPTH [SIZE]]]
# A fixed depth (default 5) makes every run give the same text.
set -euo pipefail
zolt="$(cd "$1" && pwd)/zolt"
pgn="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
workers="${3:-4}" depth="${4:-5}" size="${5:-5}"
command -v parallel >/dev/null || { echo "GNU parallel not found (Debian package parallel)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
games="$(grep -c '^\[Event ' "$pgn")"
now() { date +%s.%N; }
t0=$(now)
printf 'game %s\nset d %s\nannotate whole.txt 100000\nquit\n' "$pgn" "$depth" | "$zolt" -console >/dev/null 2>&1
t1=$(now)
seq 0 "$size" $((games - 1)) | parallel -j "$workers" \
  "printf 'game $pgn\nset d $depth\nannotate part.{} 100000 {} $size\nquit\n' | '$zolt' -console" >/dev/null 2>&1
printf 'mergeannotations merged.txt part.*\nquit\n' | "$zolt" -console >/dev/null 2>&1
t2=$(now)
one=$(awk "BEGIN{print $t1 - $t0}") many=$(awk "BEGIN{print $t2 - $t1}")
same=$(cmp -s whole.txt merged.txt && echo "identical" || echo "DIFFERENT")
printf '%d games, %d moves, depth %s: 1 worker %.1f s, %d workers %.1f s, speed-up %.2f; merged output %s\n' \
  "$games" "$(grep -c . whole.txt)" "$depth" "$one" "$workers" "$many" "$(awk "BEGIN{print $one / $many}")" "$same"
