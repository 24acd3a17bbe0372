#!/usr/bin/env bash
# The whole program, headless: moves entered on the board by two clicks, by a
# drag with the button held and by pick-up-and-place, and an illegal move
# refused, end up in the game the program saves when the input ends.
set -u
build="$1"
zolt="$build/zolt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
ln -s "$2/data" data
printf 'set language english\n' > zolt.set
fail() { echo "FAIL: $*"; exit 1; }

# normal board: square (f, r) has its centre at (116 + 40 f, 326 - 40 r)
cat > events <<'SCRIPT'
wait 100
key a
wait 100
# e2-e4 by two clicks
click 276 286
wait 50
click 276 206
wait 100
# e7-e4 is illegal: refused, black still to move
click 276 86
wait 50
click 276 206
wait 100
# e7-e5 by two clicks
click 276 86
wait 50
click 276 166
wait 100
# g1-f3 dragged with the button held
drag 356 306 316 226
wait 100
# d7-d6: picked up, carried, put down
click 236 86
wait 50
move 240 110
wait 50
click 236 126
wait 100
SCRIPT
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$zolt" -headless \
        -events events < /dev/null 2>&1)"
rc=$?
[ $rc -eq 0 ] || fail "headless run ended with status $rc: $out"
[ -s zolt.pos ] || fail "no zolt.pos written"
grep -q '1\. e4 e5 2\. Nf3 d6 \*' zolt.pos || fail "saved game is not 1. e4 e5 2. Nf3 d6: $(cat zolt.pos)"
echo ok
