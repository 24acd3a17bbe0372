#!/usr/bin/env bash
# Run by hand: bash bench/bare_king_check.sh BUILD_DIR SOURCE_DIR (it plays real games
# and depends on timing, so it is not part of the test suite).
# Zolt against Stockfish through the match referee from bare-king endings
# (K+Q v K, K+R v K), each played with both colours: the side with the extra
# piece must mate every time. A draw by repetition or by the fifty-move rule
# means Zolt lost track of the mate between its moves. Skipped when node,
# stockfish, the referee or its chess.js package are not to be had.
set -u
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
skip() { echo "skipped: $1"; exit 0; }
stockfish=/usr/games/stockfish
[ -x "$stockfish" ] || skip "stockfish not installed"
source "$source_dir/tests/scripts/lib/referee.sh"
work="$build/uci_converts_mates"
prepare_referee "$work"

cat >"$work/endings.txt" <<'POS'
8/8/8/4k3/8/8/8/R3K3 w - - 0 1 # KRK
8/8/8/4k3/8/8/8/4K2Q w - - 0 1 # KQK
8/7k/8/8/5RK1/8/8/8 w - - 0 1 # KRK near the edge
8/8/3k4/8/8/2K5/8/7R w - - 0 1 # KRK kings facing
8/8/8/8/3k4/8/1R6/K7 w - - 0 1 # KRK from the corner
POS

cd "$work"
timeout 240 node match.mjs \
  --engine name=zolt "cmd=$build/zolt" arg=-uci proto=uci option.Hash=16 \
  --engine name=stockfish "cmd=$stockfish" proto=uci option.Threads=1 option.Hash=16 \
  --openings endings.txt --sequential --games 10 --tc 10+0.1 --concurrency 2 \
  --pgn games.pgn >result.txt 2>&1
status=$?
cat result.txt
[ "$status" -eq 0 ] || { echo "FAIL: referee exit status $status"; exit 1; }
grep -q '^10 games in' result.txt || { echo "FAIL: the games did not finish"; exit 1; }
if grep -q 'harness error' result.txt; then echo "FAIL: a game was not played to its end"; exit 1; fi
if grep -q '1/2-1/2' games.pgn; then
  grep -A6 'Result "1/2-1/2"' games.pgn | grep -E 'White|Black|Opening|Termination'
  grep -o '{[A-Z][a-z][^}]*}' games.pgn | sort | uniq -c
  echo "FAIL: a won bare-king ending was drawn"
  exit 1
fi
echo "bare-king endings converted: ok"
