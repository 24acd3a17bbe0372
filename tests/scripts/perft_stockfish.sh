#!/usr/bin/env bash
# Perft counts of positions reached by random play, against Debian's
# stockfish as the oracle. Skipped (77) when stockfish is not installed.
#   bash perft_stockfish.sh BUILD_DIR SOURCE_DIR [COUNT] [DEPTH] [SEED]
set -euo pipefail
build="$1"
count="${3:-150}"
depth="${4:-3}"
seed="${5:-7}"
stockfish=/usr/games/stockfish
if [ ! -x "$stockfish" ]; then
  echo "SKIPPED: stockfish is not installed"
  exit 77
fi
perft="$build/bench/perft"
fens=$("$perft" -random "$count" "$seed")
ours=$("$perft" -stdin "$depth" <<<"$fens")
theirs=$( { while IFS= read -r fen; do
              printf "position fen %s\ngo perft %s\n" "$fen" "$depth"
            done <<<"$fens"; echo quit; } | "$stockfish" | sed -n 's/^Nodes searched: //p')
paste -d'|' <(echo "$fens") <(echo "$ours") <(echo "$theirs") | {
  bad=0
  while IFS='|' read -r fen a b; do
    if [ "$a" != "$b" ]; then
      echo "MISMATCH depth $depth: $fen  zolt $a  stockfish $b"
      bad=$((bad + 1))
    fi
  done
  echo "$count positions at depth $depth, $bad mismatches"
  [ "$bad" -eq 0 ]
}
