#!/usr/bin/env bash
# The set-up's data step keeps the ECO table and the opening book it finds,
# unless they were made with other position keys (an older program) or are no
# table files: those are made again; tables of the current keys are kept.
set -u
build="$1"
source_dir="$2"
eco_pgn=/usr/share/pgn-extract/eco.pgn
book_bin=/usr/share/games/gnuchess/book.bin
for f in "$eco_pgn" "$book_bin"; do
    [ -r "$f" ] || { echo "SKIPPED: $f not found"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work/data" "$work/books"
# the tablebase step keeps the classes it finds: share the repository's
[ -d "$source_dir/tb" ] && ln -s "$source_dir/tb" "$work/tb"

# A table of three slots holding the position after 1. e4 under the keys of
# the older program (b8f0d575 7e1cd843), counted once.
old_table() {
    printf '\x03\x00\x00\x00\x0c\x00\x00\x00'
    printf '\x75\xd5\xf0\xb8\x43\xd8\x1c\x7e\x01\x00\x00\x00'
    head -c 24 /dev/zero
}
old_table > "$work/data/eco.htb"
printf 'B00 King'"'"'s pawn\n' > "$work/data/eco.txt"
printf 'not a table\n' > "$work/books/book.htb"

out="$(bash "$source_dir/tools/make_data.sh" "$build" "$work" 2>&1)" || fail "make_data.sh: $out"
echo "$out" | grep -q "eco.htb was made with other position keys" || fail "old ECO table not reported: $out"
echo "$out" | grep -q "book.htb is not a table file" || fail "foreign book not reported: $out"
for t in data/eco.htb books/book.htb; do
    "$build/tools/make_data" current "$work/$t" >/dev/null || fail "$t was not made again"
done
grep -q "Sicilian" "$work/data/eco.txt" || fail "eco.txt was not made again"

# made with the current keys: kept as they are
cp "$work/data/eco.htb" "$work/eco.before"
cp "$work/books/book.htb" "$work/book.before"
touch -d '2001-01-01' "$work/data/eco.htb" "$work/books/book.htb"
out="$(bash "$source_dir/tools/make_data.sh" "$build" "$work" 2>&1)" || fail "make_data.sh: $out"
echo "$out" | grep -q "made again" && fail "current tables made again: $out"
cmp -s "$work/data/eco.htb" "$work/eco.before" || fail "eco.htb changed"
cmp -s "$work/books/book.htb" "$work/book.before" || fail "book.htb changed"
[ "$(stat -c %Y "$work/books/book.htb")" = "$(date -d '2001-01-01' +%s)" ] || fail "book.htb rewritten"

# the old table itself is seen as made with other keys
old_table > "$work/old.htb"
"$build/tools/make_data" current "$work/old.htb" >/dev/null
[ $? -eq 1 ] || fail "the old table passes as current"
echo ok
