#!/usr/bin/env bash
# Makes the default opening data from Debian's packages with the program's
# own tools: the ECO classification data/eco.htb and data/eco.txt from
# pgn-extract's eco.pgn, and the opening book books/book.htb from the
# gnuchess-book Polyglot book. Files that are already there are kept, unless
# they were made with other position keys (by an older program) or are no
# table files: those are made again.
#   bash tools/make_data.sh BUILD_DIR [SOURCE_DIR]
set -euo pipefail
build="${1:-build}"
src="${2:-$(cd "$(dirname "$0")/.." && pwd)}"
tool="$build/tools/make_data"
eco_pgn=/usr/share/pgn-extract/eco.pgn
book_bin=/usr/share/games/gnuchess/book.bin

if [ ! -x "$tool" ]; then
  echo "make_data.sh: $tool is missing; build first" >&2
  exit 1
fi
# Whether a table file that is there can stay: "$tool current" finds the
# positions after the first moves under the program's keys.
usable() {
  local status=0
  "$tool" current "$1" >/dev/null 2>&1 || status=$?
  case $status in
    0) return 0 ;;
    1) echo "make_data.sh: $1 was made with other position keys; it is made again" >&2 ;;
    *) echo "make_data.sh: $1 is not a table file; it is made again" >&2 ;;
  esac
  return 1
}
if [ ! -s "$src/data/eco.htb" ] || [ ! -s "$src/data/eco.txt" ] || ! usable "$src/data/eco.htb"; then
  if [ -r "$eco_pgn" ]; then
    "$tool" eco "$eco_pgn" "$src/data" 2>/dev/null || echo "make_data.sh: the ECO table was not made" >&2
  else
    echo "make_data.sh: $eco_pgn not found (Debian package pgn-extract); no ECO table" >&2
  fi
fi
if [ ! -s "$src/books/book.htb" ] || ! usable "$src/books/book.htb"; then
  if [ -r "$book_bin" ]; then
    "$tool" book "$book_bin" "$src/books" 2>/dev/null || echo "make_data.sh: the opening book was not made" >&2
  else
    echo "make_data.sh: $book_bin not found (Debian package gnuchess-book); no opening book" >&2
  fi
fi
# Endgame tablebases in tb/: the three-man classes and the four-man endings
# met most in play (81 MB, some 20-40 s); classes already there are
# kept. `build/tools/make_tablebases tb` adds the other classes (256 MB in all).
tb_tool="$build/tools/make_tablebases"
if [ -x "$tb_tool" ]; then
  "$tb_tool" "$src/tb" KQK KRK KBK KNK KPK KBNK KBBK KQKR KRKB KRKN KQKP KRKP >/dev/null ||
    echo "make_data.sh: the tablebases were not made" >&2
else
  echo "make_data.sh: $tb_tool is missing; no tablebases" >&2
fi
