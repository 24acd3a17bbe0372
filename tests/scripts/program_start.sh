#!/usr/bin/env bash
# Whole-program starts: headless with a script of events and a screenshot;
# without a display the program says so in one line that names -headless;
# an unknown argument changes nothing.
set -u
build="$1"
zolt="$build/zolt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# the program writes its settings and game files into the current directory:
# run it in a scratch one that sees the data files of the repository, with a
# settings file so that the first-run language chooser stays away
cd "$work" || exit 1
ln -s "$2/data" data
printf 'set language english\n' > zolt.set
fail() { echo "FAIL: $*"; exit 1; }

printf 'wait 100\nshot %s/welcome.png\nkey a\nwait 50\n' "$work" > "$work/events"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$zolt" -headless \
        -events "$work/events" -screenshot "$work/last.png" -nonsense < /dev/null 2>&1)"
rc=$?
[ $rc -eq 0 ] || fail "headless run ended with status $rc: $out"
# console warnings (a data file not built yet) are allowed; nothing else
rest="$(echo "$out" | grep -v '^warning: ' | grep .)"
[ -z "$rest" ] || fail "headless run printed: $out"
for f in welcome last; do
    [ -s "$work/$f.png" ] || fail "no $f.png"
    head -c 8 "$work/$f.png" | od -An -tx1 | grep -q "89 50 4e 47" || fail "$f.png is not a PNG"
done
cmp -s "$work/welcome.png" "$work/last.png" && fail "the welcome window did not close on the key"

out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$zolt" < /dev/null 2>&1)"
rc=$?
[ $rc -ne 0 ] || fail "started without a display and without -headless"
echo "$out" | grep -q -- "-headless" || fail "message does not name -headless: $out"
# one line, and no wait for a key
[ "$(echo "$out" | grep -c .)" -eq 1 ] || fail "more than one line: $out"
echo ok
