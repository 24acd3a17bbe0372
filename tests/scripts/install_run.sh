#!/usr/bin/env bash
# The program installed: "cmake --install" into a temporary prefix (through
# DESTDIR, as a package build does, and with another prefix), then the
# installed program started from a folder that has nothing of it. Each mode
# finds the installed book, ECO table and tablebases through the per-user
# folder ($XDG_DATA_HOME/zolt, made on the first run): the console plays a
# book move after 1. e4, the engine protocol plays a book move with OwnBook
# and gives a tablebase score in KQK. The data comes from the set-up
# (tools/make_data.sh); without it the test says SKIPPED.
set -u
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
for f in data/eco.htb books/book.htb tb/KK.tbw; do
  [ -f "$source_dir/$f" ] || skip "$f is not made (bash build.sh build makes it)"
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/zolt >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(tail -5 "$work/install.log")"
prefix="$work/stage/opt/zolt"
zolt="$prefix/bin/zolt"
[ -x "$zolt" ] || fail "no program in $prefix/bin"
for f in share/zolt/data/pieces.bmp share/zolt/data/pc8x16.fnt share/zolt/data/pc6x8.fnt \
         share/zolt/data/eco.htb share/zolt/data/eco.txt share/zolt/books/book.htb \
         share/zolt/tb/KK.tbw share/zolt/tb/KQK.tbw share/man/man6/zolt.6 \
         share/applications/zolt.desktop share/icons/hicolor/48x48/apps/zolt.png \
         share/doc/zolt/README.md share/doc/zolt/README.data.md; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
grep -q '^Exec=zolt$' "$prefix/share/applications/zolt.desktop" || fail "desktop entry Exec"
grep -q '^Icon=zolt$' "$prefix/share/applications/zolt.desktop" || fail "desktop entry Icon"
head -c 8 "$prefix/share/icons/hicolor/48x48/apps/zolt.png" | od -An -tx1 | grep -q "89 50 4e 47" ||
  fail "the icon is not a PNG"
version="$("$zolt" --version)"
grep -q "^\.TH ZOLT 6 .*\"${version}\"" "$prefix/share/man/man6/zolt.6" ||
  fail "the manual page does not show $version"

# an unrelated folder, a home of its own
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere" || exit 1
run() { HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$zolt" "$@"; }

# the console: the book moves after 1. e4, and the computer's reply is one of them
out="$(printf 'e4\nbookmoves\n\nquit\n' | run -console 2>"$work/err")"
[ $? -eq 0 ] || fail "console: status not 0: $(cat "$work/err")"
reply="$(echo "$out" | sed -n 's/^zolt plays \([^ ]*\) .*/\1/p')"
[ -n "$reply" ] || fail "console: no move: $out"
echo "$out" | grep -q "^$reply [0-9]" || fail "console: $reply is no book move: $out"
[ -d "$work/xdg/zolt" ] || fail "no per-user folder made"
[ -L "$work/xdg/zolt/books/book.htb" ] || [ -f "$work/xdg/zolt/books/book.htb" ] ||
  fail "the per-user folder lacks the book"
[ -e "$work/elsewhere/zolt.set" ] && fail "the console wrote into the working folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files left in the working folder: $(ls -A "$work/elsewhere")"

# the engine protocol: a book move with OwnBook, a tablebase score in KQK
out="$(printf '%s\n' uci 'setoption name OwnBook value true' 'position startpos moves e2e4' \
         'go movetime 1000' 'position fen 8/8/8/4k3/8/8/8/3QK3 w - - 0 1' 'go depth 4' quit |
       run -uci 2>"$work/err")"
echo "$out" | grep -q '^info string book move' || fail "UCI: no book move: $out"
echo "$out" | grep -q "^option name BookFile type string default $work/xdg/zolt/books/book.htb$" ||
  fail "UCI: BookFile default not the per-user book: $(echo "$out" | grep BookFile)"
echo "$out" | grep -q '^info depth .* score mate [0-9]* .*tbhits [1-9]' ||
  fail "UCI: no tablebase score in KQK: $out"
# a name the user gives is taken from the working folder
cp "$source_dir/books/book.htb" "$work/elsewhere/mine.htb"
out="$(printf '%s\n' uci 'setoption name BookFile value mine.htb' 'setoption name OwnBook value true' \
         'position startpos' 'go movetime 500' quit | run -uci 2>&1)"
echo "$out" | grep -q '^info string book move' || fail "UCI: the book of the working folder: $out"
rm "$work/elsewhere/mine.htb"

# the graphical program, headless: its settings go to the per-user folder
printf 'wait 200\nclick 385 223\nwait 200\nkey a\nwait 200\n' > "$work/start.events"
run -headless -events "$work/start.events" -screenshot "$work/start.png" </dev/null >"$work/gui.log" 2>&1 ||
  fail "headless run: $(cat "$work/gui.log")"
[ -f "$work/xdg/zolt/zolt.set" ] || fail "the settings were not written into the per-user folder"
[ -s "$work/start.png" ] || fail "no screenshot"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files left in the working folder: $(ls -A "$work/elsewhere")"

# another prefix, and a second run that finds the folder made before
cmake --install "$build" --prefix "$work/prefix2" >"$work/install2.log" 2>&1 || fail "cmake --install --prefix"
out="$(printf 'e4\nbookmoves\nquit\n' | HOME="$work/home" XDG_DATA_HOME="$work/xdg2" \
         "$work/prefix2/bin/zolt" -console 2>&1)"
echo "$out" | grep -q '^[NBRQK]*[a-h]*[1-8] [0-9]' || fail "second prefix: no book moves: $out"
# without XDG_DATA_HOME the folder is ~/.local/share/zolt
printf 'quit\n' | env -u XDG_DATA_HOME HOME="$work/home" "$zolt" -console >/dev/null 2>&1
[ -d "$work/home/.local/share/zolt/books" ] || fail "no ~/.local/share/zolt"
echo "install: ok"
