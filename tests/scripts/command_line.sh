#!/usr/bin/env bash
# The conventions of the command line: --help and -h print the options and
# end with 0, --version prints "zolt X.Y.Z" (the version of the welcome
# window and of the engine protocol's "id name"), an unknown option gets one
# warning on standard error that names --help and the program runs on;
# without a display the program prints one line on standard error and ends
# with 1 at once, even with a terminal at its input; a chess GUI that starts
# it without -uci and sends "uci" on a pipe gets the engine protocol, while
# other input on a pipe leaves the graphical program.
set -u
build="$1"
source_dir="$2"
zolt="$build/zolt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@"; }

version="$(sed -n 's/^project(zolt VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")"
[ -n "$version" ] || fail "no version in CMakeLists.txt"

for option in --help -h; do
  out="$("$zolt" "$option" 2>"$work/err")"
  [ $? -eq 0 ] || fail "$option: status not 0"
  [ -s "$work/err" ] && fail "$option wrote on standard error: $(cat "$work/err")"
  for o in -console -uci -bench -headless -events -screenshot -f -silent --version --help; do
    echo "$out" | grep -q -- "^ *$o\\b\\|, $o\\b" || fail "$option does not list $o"
  done
done
out="$("$zolt" --version 2>&1)"
[ $? -eq 0 ] || fail "--version: status not 0"
[ "$out" = "zolt $version" ] || fail "--version printed '$out', not 'zolt $version'"
out="$(printf 'uci\nquit\n' | "$zolt" -uci 2>/dev/null | head -1)"
[ "$out" = "id name Zolt $version" ] || fail "UCI id name '$out'"

# an unknown option: one warning naming --help on standard error, nothing on
# standard output, and the console runs on
out="$(printf 'perft 1\nquit\n' | "$zolt" -console -frobnicate 2>"$work/err")"
[ $? -eq 0 ] || fail "the console did not run on after an unknown option"
echo "$out" | grep -q '^nodes 20$' || fail "the console did not answer: $out"
echo "$out" | grep -q 'frobnicate' && fail "the warning went to standard output: $out"
[ "$(grep -c . "$work/err")" -eq 1 ] || fail "not one line on standard error: $(cat "$work/err")"
grep -q -- '-frobnicate.*--help' "$work/err" || fail "the warning does not name --help: $(cat "$work/err")"
# an option without its value is told too
printf 'quit\n' | "$zolt" -console -events 2>"$work/err" >/dev/null
grep -q -- '-events needs a value' "$work/err" || fail "a missing value not told: $(cat "$work/err")"
# the console's warnings go to standard error, its answers stay on standard output
printf 'xyzzy\ne2e5\nperft 1\nquit\n' | "$zolt" -console >"$work/out" 2>"$work/err"
grep -q 'warning: unknown command: xyzzy' "$work/err" || fail "unknown command not on standard error"
grep -q 'warning: illegal move: e2e5' "$work/err" || fail "illegal move not on standard error"
grep -q 'warning' "$work/out" && fail "a warning on standard output: $(cat "$work/out")"
grep -q '^nodes 20$' "$work/out" || fail "answers not on standard output"

# no display: one line on standard error, status 1, at once
nodisplay timeout 20 "$zolt" </dev/null >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 1 ] || fail "no display: status $rc"
[ -s "$work/out" ] && fail "no display: standard output holds $(cat "$work/out")"
[ "$(grep -c . "$work/err")" -eq 1 ] || fail "no display: not one line: $(cat "$work/err")"
grep -q -- '-headless' "$work/err" || fail "no display: -headless not named"
grep -q 'key:' "$work/err" && fail "no display: waits for a key"
if command -v script >/dev/null; then
  # a terminal at standard input: the program must not wait for a key there
  # (a wait ends in the timeout, status 124)
  nodisplay timeout 20 script -qec "$zolt" /dev/null >"$work/tty" 2>&1
  rc=$?
  [ $rc -eq 1 ] || fail "no display with a terminal: status $rc ($(cat "$work/tty"))"
fi

# a GUI's "uci" on a pipe, without -uci: the engine protocol
out="$( (printf 'uci\n'; sleep 1; printf 'isready\nquit\n') | nodisplay timeout 30 "$zolt" 2>"$work/err")"
echo "$out" | grep -q '^uciok$' || fail "no uciok for a GUI's uci: $out $(cat "$work/err")"
echo "$out" | grep -q '^readyok$' || fail "the lines after uci were lost: $out"
# another first line on a pipe: the graphical program (here: no display)
printf 'hello\n' | nodisplay timeout 30 "$zolt" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "a pipe that does not send uci started something else than the window"
grep -q -- '-headless' "$work/err" || fail "a pipe without uci: $(cat "$work/err")"
echo "command line: ok"
