#!/usr/bin/env bash
# Headless runs that must end by themselves and say when they failed:
# Computer - Computer with a key pressed while the computer thinks ends when
# the script does (and keeps the game); a screenshot that cannot be written
# and a folder given as the events file end the run with a message and a
# status that is not 0.
set -u
build="$1"
zolt="$build/zolt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
ln -s "$2/data" data
printf 'set language english\n' > zolt.set
fail() { echo "FAIL: $*"; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 300 "$zolt" -headless "$@" < /dev/null 2>&1; }

# Level "Infinite" (the computer may think for 25 minutes a move), then
# Computer - Computer, then a key: the key is kept for the main loop, and the
# end of the script must still stop the search.
cat > cc.events <<'END'
key a
move 120 5
move 120 6
click 120 121
move 62 5
move 62 6
click 70 185
key b
END
out="$(run -events cc.events)"
rc=$?
[ $rc -eq 0 ] || fail "Computer - Computer run ended with status $rc: $out"
echo "$out" | grep -q "run out" && fail "the run ended only through the guard against a stuck program: $out"
grep -q "1\. " zolt.pos || fail "the game was not kept: $(cat zolt.pos 2>&1)"

printf 'key a\nwait 10\nshot %s/missing/shot.png\nwait 10\nkey ctrl+q\n' "$work" > shot.events
out="$(run -events shot.events -screenshot "$work/last.png")"
rc=$?
[ $rc -ne 0 ] || fail "a shot that could not be written ended with status 0: $out"
echo "$out" | grep -q "missing/shot.png" || fail "no message names the shot: $out"
[ -s last.png ] || fail "the closing screenshot was not written"

printf 'key a\nwait 10\nkey ctrl+q\n' > quit.events
out="$(run -events quit.events -screenshot "$work/missing/last.png")"
rc=$?
[ $rc -ne 0 ] || fail "a closing screenshot that could not be written ended with status 0: $out"
echo "$out" | grep -q "missing/last.png" || fail "no message names the screenshot: $out"

mkdir folder.events
out="$(run -events folder.events)"
rc=$?
[ $rc -ne 0 ] || fail "a folder as the events file ended with status 0: $out"
echo "$out" | grep -q "folder.events" || fail "no message names the folder: $out"
echo ok
