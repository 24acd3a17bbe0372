#!/usr/bin/env bash
# Games saved from the console: the seven standard tags, the computer's
# name, the result of a game that ended (mate, a repetition), a result taken
# away with the moves, and a save that cannot be written in full.
set -u
build="$(cd "$1" && pwd)"
zolt="$build/zolt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $1"; cat out.txt; [ -f "$2" ] && cat "$2"; exit 1; }

# the computer (Black) mates: 1. f3 e5 2. g4 Qh4#
printf '%s\n' 'set d 2' 'f3' 'e5' 'g4' 'play' 'savegame mate.pgn' 'quit' |
  timeout 60 "$zolt" -console -silent >out.txt 2>&1
grep -q '^checkmate' out.txt || fail "no mate" mate.pgn
for tag in '[Event "?"]' '[Site "?"]' '[Round "?"]' '[White "?"]' '[Black "Zolt"]' '[Result "0-1"]'; do
  grep -qF "$tag" mate.pgn || fail "tag $tag" mate.pgn
done
grep -Eq '^\[Date "[0-9]{4}\.[0-9]{2}\.[0-9]{2}"\]' mate.pgn || fail "date of play" mate.pgn
grep -q '^1\. f3 e5 2\. g4 Qh4# 0-1' mate.pgn || fail "moves and result" mate.pgn

# a threefold repetition is a draw; taken back, the game goes on
printf '%s\n' 'g1f3' 'g8f6' 'f3g1' 'f6g8' 'g1f3' 'g8f6' 'f3g1' 'f6g8' 'savegame draw.pgn' 'back' \
  'savegame back.pgn' 'quit' | timeout 60 "$zolt" -console -silent >out.txt 2>&1
grep -q 'draw by threefold repetition' out.txt || fail "repetition not said" draw.pgn
grep -qF '[Result "1/2-1/2"]' draw.pgn || fail "draw result" draw.pgn
grep -qF '[Result "*"]' back.pgn || fail "result kept after a take-back" back.pgn
# taken back and played another way: the game is not over
printf '%s\n' 'f2f3' 'e7e5' 'g2g4' 'd8h4' 'back' 'g8f6' 'savegame other.pgn' 'quit' |
  timeout 60 "$zolt" -console -silent >out.txt 2>&1
grep -q '^checkmate' out.txt || fail "no mate" other.pgn
grep -qF '[Result "*"]' other.pgn || fail "the mate's result kept after another move" other.pgn

# a full disk: the failure is said and no save is claimed
if [ -w /dev/full ]; then
  printf '%s\n' 'e2e4' 'savegame /dev/full' 'quit' | timeout 60 "$zolt" -console -silent >out.txt 2>&1
  grep -q 'warning: file /dev/full could not be written' out.txt || fail "short write not reported" /dev/null
  grep -q 'game saved' out.txt && fail "a failed save claimed" /dev/null
fi
echo "console saved games: ok"
