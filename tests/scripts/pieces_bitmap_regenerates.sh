#!/usr/bin/env bash
# The committed piece bitmap is exactly what the tool makes from the installed
# font, and the tool's preview picture is written. Skipped (77) without the
# tool (built only with FreeType) or the font.
set -eu
build="$1"
source="$2"
tool="$build/tools/make_pieces"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ ! -x "$tool" ] || [ ! -f "$font" ]; then
    echo "SKIPPED: make_pieces or DejaVu Sans is not available"
    exit 77
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$tool" "$out/pieces.bmp" --preview "$out/preview.png" --zoom 1 > "$out/log"
cmp "$out/pieces.bmp" "$source/data/pieces.bmp"
test "$(head -c 8 "$out/preview.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a"
echo "pieces.bmp matches the tool's output"
