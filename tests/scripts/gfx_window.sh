#!/usr/bin/env bash
# The window backend on a virtual X server: the window opens at twice the
# size when the screen allows, clicks in it map back to 640x480, and keys
# arrive with the program's key codes. Skipped (77) when xvfb-run or xdotool is
# missing or the program was built without SDL2.
set -u
build="$1"
tool="$build/tools/gfx_gallery"
if ! command -v xvfb-run > /dev/null || ! command -v xdotool > /dev/null; then
    echo "SKIPPED: xvfb-run or xdotool is not installed"
    exit 77
fi
if ! grep -q "^SDL2_DIR:PATH=/" "$build/CMakeCache.txt" 2> /dev/null; then
    echo "SKIPPED: built without SDL2"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" << 'INNER'
tool="$1"; work="$2"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
"$tool" --window "$work/log" 2> "$work/err" &
pid=$!
for _ in $(seq 100); do grep -q ready "$work/log" 2> /dev/null && break; sleep 0.05; done
wid=""
for _ in $(seq 100); do wid="$(xdotool search --onlyvisible --name "^Zolt$" | head -1)"; [ -n "$wid" ] && break; sleep 0.05; done
[ -n "$wid" ] || { echo "no window"; kill "$pid"; exit 1; }
xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p' > "$work/size"
# the picture in the window, when ImageMagick is there to take it
if [ -x /usr/bin/import ]; then
    sleep 0.2
    /usr/bin/import -window "$wid" "$work/window.png" 2> /dev/null
fi
xdotool mousemove --window "$wid" 260 220 click 1
xdotool mousemove --window "$wid" 1279 959 click 3
xdotool key --window "$wid" F1 ctrl+Up Delete alt+Left ctrl+q
xdotool type --window "$wid" 'hi'
sleep 0.2
# the program closes its window on F10, before the key is released
xdotool key --window "$wid" F10 2> /dev/null
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
kill "$pid" 2> /dev/null
wait "$pid"
INNER

xvfb-run -a -s "-screen 0 1600x1200x24" bash "$work/inner.sh" "$tool" "$work"
status=0
if [ "$(cat "$work/size" 2> /dev/null)" != "1280x960" ]; then
    echo "window size: $(cat "$work/size" 2> /dev/null), expected 1280x960"
    status=1
fi
cat > "$work/expected" << 'EXPECTED'
ready
press 130 110 1
release 130 110 1
press 639 479 2
release 639 479 2
key 315
key 653
key 595
key 411
key 17
key 104
key 105
EXPECTED
if ! diff "$work/expected" "$work/log"; then
    echo "events differ (expected < > received)"
    cat "$work/err"
    status=1
fi
# the window shows the gallery's picture, each pixel as a 2x2 block
if [ -f "$work/window.png" ] && [ -x /usr/bin/compare ] && [ -x /usr/bin/convert ]; then
    "$tool" "$work/gallery.png" > /dev/null
    /usr/bin/convert "$work/gallery.png" -filter point -resize 200% "$work/gallery2.png"
    diff_pixels="$(/usr/bin/compare -metric AE "$work/gallery2.png" "$work/window.png" null: 2>&1)"
    if [ "$diff_pixels" != "0" ]; then
        echo "the window's picture differs from the headless one in $diff_pixels pixels"
        status=1
    fi
fi
exit $status
