#!/usr/bin/env bash
# A console session from standard input: perft, the self-test, a bad FEN that
# must not end the program, a computer move, moves typed by the user, quit.
set -u
build="$1"
zolt="$build/zolt"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

printf '%s\n' \
  'perft 3' \
  'fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1' \
  'fen 8/8/8/8/8/8/8/8 w - - 0 1' \
  'e2e4' \
  'e7e5' \
  'xyzzy' \
  'e2e5' \
  'set clock off' \
  'set t 1' \
  'set d 3' \
  'play' \
  'correct' \
  'quit' \
  'pos' | timeout 60 "$zolt" -console >"$out" 2>&1
status=$?

fail() { echo "FAIL: $1"; cat "$out"; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^e2e4 600$' "$out" || fail "perft per-move count"
grep -q '^nodes 8902$' "$out" || fail "perft total"
grep -q 'nodes per second' "$out" || fail "perft speed line"
[ "$(grep -c 'the position is kept' "$out")" -eq 2 ] || fail "bad FENs not reported"
grep -q 'warning: unknown command: xyzzy' "$out" || fail "unknown line not reported"
grep -q 'warning: illegal move: e2e5' "$out" || fail "illegal move not reported"
grep -q '^zolt plays ' "$out" || fail "no computer move"
grep -q 'Everything is okay, as far as I can tell... :-) ' "$out" || fail "self-test"
# nothing after quit is carried out
grep -q 'A B C D' "$out" && fail "a line after quit was carried out"

# the end of input ends the console like quit
printf 'perft 1\n' | timeout 20 "$zolt" -console >"$out" 2>&1 || fail "end of input"
grep -q '^nodes 20$' "$out" || fail "perft 1"
# "moves" lists the legal moves of the position in front of it: at the
# start, after a FEN set-up and after a take-back
printf '%s\n' 'moves' 'fen 7k/8/8/8/8/8/8/K7 w - - 0 1' 'moves' 'new' 'e2e4' 'back' 'moves' 'quit' |
  timeout 20 "$zolt" -console >"$out" 2>&1 || fail "moves session"
[ "$(grep -c 'Ng1-f3' "$out")" -eq 2 ] || fail "no moves listed at the start or after a take-back"
grep -q '^Ka1-a2 Ka1-b1 Ka1-b2 *$' "$out" || fail "no moves listed after a FEN set-up"
echo "console session: ok"
