#!/usr/bin/env bash
# One full game against Fairy-Max at 10 s + 0.1 s through the match referee:
# Zolt must neither send an illegal move nor lose on time. Skipped (77) when node,
# fairymax, the referee or its chess.js package are not to be had.
set -u
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
fairymax=/usr/games/fairymax
skip() { echo "SKIPPED: $1"; exit 77; }
[ -x "$fairymax" ] || skip "fairymax not installed"
source "$source_dir/tests/scripts/lib/referee.sh"
work="$build/match_fairymax"
prepare_referee "$work"

cd "$work"
timeout 400 node match.mjs \
  --engine name=zolt "cmd=$build/zolt" arg=-uci proto=uci option.Hash=16 \
  --engine name=fairymax "cmd=$fairymax" proto=xboard \
  --games 2 --tc 10+0.1 --concurrency 1 --pgn games.pgn >result.txt 2>&1
status=$?
cat result.txt
[ "$status" -eq 0 ] || { echo "FAIL: referee exit status $status"; exit 1; }
# both games played to a result: the score line counts them
grep -Eq '^Score of zolt vs fairymax: .* 2$' result.txt || { echo "FAIL: the games did not finish"; exit 1; }
grep -q 'harness error' result.txt && { echo "FAIL: the referee could not run the games"; exit 1; }
if grep -E '\(zolt\) (illegal move|loses on time|protocol error|engine died)' games.pgn result.txt; then
  echo "FAIL: Zolt broke the rules or the clock"
  exit 1
fi
echo "match against fairymax: ok"
