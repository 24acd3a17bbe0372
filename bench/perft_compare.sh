#!/usr/bin/env bash
# Perft speed of Zolt beside Debian's stockfish (go perft, which counts the
# last ply in bulk) and sjeng (perft in its xboard mode, which makes every
# move), on the same positions and depths in one run. Each program's start-up
# time (a depth-1 run of the same position) is subtracted from its time.
#   bash bench/perft_compare.sh BUILD_DIR
set -euo pipefail
build="${1:-build}"
perft="$build/bench/perft"
stockfish=/usr/games/stockfish
sjeng=/usr/games/sjeng
[ -x "$perft" ] || { echo "no $perft: build first" >&2; exit 2; }

positions=(
  "6|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|start"
  "5|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|kiwipete"
)

now() { date +%s.%N; }
elapsed() { echo "$2 - $1 - $startup" | bc -l; }
timed() { local t0 t1; t0=$(now); "$@" >/dev/null; t1=$(now); echo "$t1 - $t0" | bc -l; }
zolt_run() { "$perft" "$@"; }
sf_run() { printf "position fen %s\ngo perft %s\nquit\n" "$2" "$1" | "$stockfish"; }
sj_run() { printf "xboard\nsetboard %s\nperft %s\nquit\n" "$2" "$1" | "$sjeng" 2>&1; }
nps() { echo "$1 / $2" | bc -l; }

printf "%-9s %-26s %12s %9s %12s\n" position program nodes seconds nps
for p in "${positions[@]}"; do
  IFS='|' read -r depth fen name <<<"$p"
  declare -A rate=()
  startup=$(timed zolt_run 1 $fen)
  t0=$(now); out=$("$perft" "$depth" $fen); t1=$(now)
  n=$(sed -n 's/^nodes \([0-9]*\).*/\1/p' <<<"$out"); s=$(elapsed "$t0" "$t1")
  rate[zolt]=$(nps "$n" "$s"); printf "%-9s %-26s %12s %9.3f %12.0f\n" "$name" "zolt (last ply counted)" "$n" "$s" "${rate[zolt]}"
  t0=$(now); out=$("$perft" -full "$depth" $fen); t1=$(now)
  n=$(sed -n 's/^nodes \([0-9]*\).*/\1/p' <<<"$out"); s=$(elapsed "$t0" "$t1")
  rate[full]=$(nps "$n" "$s"); printf "%-9s %-26s %12s %9.3f %12.0f\n" "$name" "zolt (every move made)" "$n" "$s" "${rate[full]}"
  if [ -x "$stockfish" ]; then
    startup=$(timed sf_run 1 "$fen")
    t0=$(now); out=$(sf_run "$depth" "$fen"); t1=$(now)
    n=$(sed -n 's/^Nodes searched: \([0-9]*\).*/\1/p' <<<"$out"); s=$(elapsed "$t0" "$t1")
    rate[sf]=$(nps "$n" "$s"); printf "%-9s %-26s %12s %9.3f %12.0f\n" "$name" stockfish "$n" "$s" "${rate[sf]}"
    printf "%-9s %-26s %12.3f\n" "$name" "zolt / stockfish" "$(echo "${rate[zolt]} / ${rate[sf]}" | bc -l)"
  fi
  if [ -x "$sjeng" ]; then
    startup=$(timed sj_run 1 "$fen")
    t0=$(now); out=$(sj_run "$depth" "$fen"); t1=$(now)
    n=$(sed -n 's/^Raw nodes for depth [0-9]*: \([0-9]*\).*/\1/p' <<<"$out"); s=$(elapsed "$t0" "$t1")
    rate[sj]=$(nps "$n" "$s"); printf "%-9s %-26s %12s %9.3f %12.0f\n" "$name" sjeng "$n" "$s" "${rate[sj]}"
    printf "%-9s %-26s %12.3f\n" "$name" "zolt / sjeng" "$(echo "${rate[zolt]} / ${rate[sj]}" | bc -l)"
    printf "%-9s %-26s %12.3f\n" "$name" "zolt full / sjeng" "$(echo "${rate[full]} / ${rate[sj]}" | bc -l)"
  fi
  unset rate
done
