#!/usr/bin/env bash
# Games with the smallest transposition tables and pawn hashes: every size is
# raised to the smallest table with a word, and the engine plays on (a table
# full of current entries once made the probe run round it for ever).
set -u
build="$1"
zolt="$build/zolt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
moves=30
for size in "pawn_hash 12" "pawn_hash 13" "pawn_hash 39" "pawn_hash 130" \
            "trans_hash 28" "trans_hash 100" "trans_hash 14000"; do
    {
        echo "set size $size"
        echo "set d 5"
        for _ in $(seq $moves); do echo p; done
        echo quit
    } > input
    timeout 120 "$zolt" -console < input > out 2>&1
    rc=$?
    [ $rc -eq 124 ] && fail "set size $size: the games did not end within 120 s"
    [ $rc -eq 0 ] || fail "set size $size: status $rc: $(tail -3 out)"
    played="$(grep -c 'zolt plays' out)"
    [ "$played" -eq $moves ] || fail "set size $size: $played of $moves moves: $(tail -3 out)"
    case "$size" in
        *14000) grep -q "has at least 500 entries" out && fail "set size $size: raised" ;;
        *) grep -q "has at least 500 entries" out || fail "set size $size: not raised" ;;
    esac
done
echo ok
