#!/usr/bin/env bash
# A book made by polyglot make-book from ten decisive games (it keeps only
# the moves of the side that won each game): the import follows the moves of
# the losing side to reach the winner's, so every entry of the book is read,
# and the export writes every one of them back. Skipped (77) without polyglot.
#   bash polyglot_make_book.sh BUILD_DIR SOURCE_DIR
set -u
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
polyglot=/usr/games/polyglot
[ -x "$polyglot" ] || polyglot="$(command -v polyglot || true)"
if [ -z "$polyglot" ] || [ ! -x "$polyglot" ]; then
  echo "SKIPPED: polyglot is not installed"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; [ -f "$work/out.txt" ] && cat "$work/out.txt"; exit 1; }
cd "$work" || exit 1

"$polyglot" make-book -pgn "$src/tests/data/records/decisive.pgn" -bin theirs.bin -min-game 1 \
  -max-ply 40 >/dev/null 2>&1 || fail "polyglot make-book failed"
[ -s theirs.bin ] || fail "polyglot made an empty book"
printf 'import theirs.bin\nexport ours.bin\nquit\n' | "$build/zolt" -console >out.txt 2>&1 ||
  fail "zolt ended with an error"

# the key and the move of every entry with a weight
entries() {
  od -An -v -tx1 -w16 "$1" | awk '$11$12 != "0000" { print $1$2$3$4$5$6$7$8 " " $9$10 }' | sort -u
}
entries theirs.bin >theirs.txt
entries ours.bin >ours.txt
total=$(wc -l <theirs.txt)
lost=$(comm -23 theirs.txt ours.txt | wc -l)
echo "$total entries in the book polyglot made, $lost of them not read back"
[ "$total" -gt 100 ] || fail "the book holds only $total entries"
[ "$lost" -eq 0 ] || fail "$lost entries were not reached"
grep -q "reached by moves outside the book" out.txt || fail "no word of the moves outside the book"
exit 0
