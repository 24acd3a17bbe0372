#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/fuzz for SECONDS each, PARALLEL at a
# time, one corpus folder a target under OUT, and prints a line a target with
# its runs and the crash files it left.
#   bash tools/soak/fuzz_all.sh [SECONDS] [PARALLEL] [OUT] [TARGET ...]
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-600}"; parallel="${2:-5}"; out="${3:-/tmp/zolt-fuzz-runs}"
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(ls "$root/build-fuzz/fuzz"))
mkdir -p "$out"
# UBSan reports stop the run too, so that they are counted as failures
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=0"
run_one() {
    local t="$1" dir="$out/$1"
    mkdir -p "$dir/corpus" "$dir/crashes"
    seed "$t" "$dir/corpus"
    (cd "$dir/crashes" && "$root/build-fuzz/fuzz/$t" "$dir/corpus" -max_total_time="$seconds" \
        -timeout=30 -rss_limit_mb=3000 -print_final_stats=1 > "$dir/log" 2>&1)
    echo "exit $?" >> "$dir/log"
}
# A few starting inputs from the test fixtures, where a target reads their kind.
seed() {
    local i=0 f
    case "$1" in
    fuzz_pgn) cp "$root"/tests/data/records/*.pgn "$2/" ;;
    fuzz_pgn_index)
        for f in "$root"/tests/data/records/*.pgn; do
            i=$((i + 1)); { printf '%b' "\\x$(printf %02x $((i * 37 % 256)))"; cat "$f"; } > "$2/seed$i"
        done ;;
    fuzz_settings|fuzz_command)
        printf 'set language english\nset size trans_hash 20K\nset size pawn_hash 7K\nset book on\nquit\nannotate out.pgn 1\n' > "$2/seed1" ;;
    fuzz_fen|fuzz_move) cp "$root"/tests/data/*/*.fen "$2/" 2>/dev/null ;;
    esac
}
running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then wait -n; running=$((running - 1)); fi
done
wait
for t in "${targets[@]}"; do
    log="$out/$t/log"
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
    crashes="$(ls "$out/$t/crashes" | grep -c -E '^(crash|leak|timeout|oom|slow-unit)-')"
    echo "$t runs=${runs:-?} failures=$crashes $(tail -1 "$log")"
done
