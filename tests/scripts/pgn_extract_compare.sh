#!/usr/bin/env bash
# The PGN reader against pgn-extract on game collections: every game
# pgn-extract reads, Zolt reads too, in the same order and with the same
# moves. Prints the counts per file. The collections are the committed ones
# of tests/data/records/games unless a folder is given (the test suite runs
# it a second time on the shared data folder's). Skipped (77) when
# pgn-extract or the collections are missing.
#   bash pgn_extract_compare.sh BUILD_DIR SOURCE_DIR [GAMES_DIR]
set -euo pipefail
build="$1"
source_dir="$2"
games="${3:-$source_dir/tests/data/records/games}"
pgn_extract=$(command -v pgn-extract || true)
[ -n "$pgn_extract" ] || [ ! -x /usr/games/pgn-extract ] || pgn_extract=/usr/games/pgn-extract
if [ -z "$pgn_extract" ]; then
  echo "SKIPPED: pgn-extract is not installed"
  exit 77
fi
shopt -s nullglob
files=("$games"/*.pgn)
if [ ${#files[@]} -eq 0 ]; then
  echo "SKIPPED: no game collections in $games"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bad=0
for f in "${files[@]}"; do
  name=$(basename "$f")
  # pgn-extract: one line of coordinate moves per game, the result cut off
  "$pgn_extract" -s -Wuci --notags -C -N -V -w100000 -o "$work/theirs.raw" "$f" 2>"$work/theirs.log" || true
  awk 'NF { sub(/ *(1-0|0-1|1\/2-1\/2|\*)$/, ""); print tolower($0) }' "$work/theirs.raw" > "$work/theirs.txt"
  "$build/tools/pgn_moves" "$f" "$work/ours.txt" > "$work/ours.log"
  theirs=$(wc -l < "$work/theirs.txt")
  ours=$(wc -l < "$work/ours.txt")
  # every game of theirs among ours, in order: diff may only add lines
  missing=$(diff "$work/theirs.txt" "$work/ours.txt" | grep -c '^<' || true)
  echo "$name: pgn-extract $theirs games, zolt $ours games, $missing of pgn-extract's not read alike"
  if [ "$missing" -ne 0 ]; then
    diff "$work/theirs.txt" "$work/ours.txt" | head -6
    bad=1
  fi
done
exit $bad
