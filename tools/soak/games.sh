#!/usr/bin/env bash
# Plays the sanitizer build (build-asan/zolt, made with -DZOLT_SANITIZE=ON)
# against Debian engines through the match referee at short time controls,
# with the tablebases and book of the set-up, and counts games, crashes,
# sanitizer reports, illegal moves and time losses.
#   bash tools/soak/games.sh MATCH_DIR [OUT] [SCALE]
# MATCH_DIR is a copy of the match referee with its npm packages installed;
# SCALE multiplies the number of games (1: 520 games).
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
match="$1"; out="${2:-/tmp/zolt-soak-games}"; scale="${3:-1}"
mkdir -p "$out/work" "$out/san"
for d in tb data books; do ln -sfn "$root/$d" "$out/work/$d"; done
export ASAN_OPTIONS="log_path=$out/san/asan:detect_leaks=0"
export UBSAN_OPTIONS="log_path=$out/san/ubsan:print_stacktrace=1"
cd "$match" && source engines.sh
ZOLT=(name=zolt cmd="$root/build-asan/zolt" arg=-uci proto=uci option.Hash=16 dir="$out/work")
play() {  # NAME GAMES TC CONCURRENCY ENGINE...
    local name="$1" games=$(( $2 * scale )) tc="$3" conc="$4"; shift 4
    node match.mjs --engine "${ZOLT[@]}" --engine "$@" --games "$games" --tc "$tc" \
        --concurrency "$conc" --pgn "$out/$name.pgn" --json "$out/$name.json" > "$out/$name.log" 2>&1
}
play fairymax-1 160 1+0.01 3 "${FAIRYMAX[@]}" &
play hoichess-2 100 2+0.02 2 "${HOICHESS[@]}" &
wait
play phalanx-1 100 1+0.01 3 "${PHALANX[@]}" &
play sjeng-2 80 2+0.02 2 "${SJENG[@]}" &
wait
play gnuchess-1 60 1+0.01 3 "${GNUCHESS[@]}" &
play fairymax-long 20 30+0.3 2 "${FAIRYMAX[@]}" &
wait
cd "$out" || exit 1
echo "sanitizer reports $(ls san | wc -l)"
python3 - ./*.json <<'PY'
import json, sys
count = {"games": 0, "zolt died": 0, "illegal moves": 0, "protocol errors": 0, "time losses": 0,
         "opponent losses on time": 0}
for name in sys.argv[1:]:
    for r in json.load(open(name))["results"]:
        count["games"] += 1
        side = r["reason"].split(" ")[0]
        zolt_side = side == ("White" if r["white"] == "zolt" else "Black")
        why = r["reason"]
        if zolt_side and "engine died" in why: count["zolt died"] += 1
        if zolt_side and "illegal move" in why: count["illegal moves"] += 1
        if zolt_side and "protocol error" in why: count["protocol errors"] += 1
        if "loses on time" in why:
            count["time losses" if zolt_side else "opponent losses on time"] += 1
for k, v in count.items(): print(k, v)
PY
grep -h -A1 'games in' ./*.log
