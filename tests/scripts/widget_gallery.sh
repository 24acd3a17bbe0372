#!/usr/bin/env bash
# The widget gallery draws every widget, the menu, the piece images and the
# text windows headless and writes one PNG file for each.
set -eu
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/tools/widget_gallery" shots > log
for f in widgets menu figurines pieces56 pieces40 pieces28 pieces20 boards board56 \
         text_window text_window_center chooser annotate annotate_dutch online_help; do
    [ -s "shots/$f.png" ] || { echo "missing $f.png"; cat log; exit 1; }
done
grep -q "menu choice: 3 9 1 -1 (chosen 1)" log || { echo "unexpected menu choice"; cat log; exit 1; }
