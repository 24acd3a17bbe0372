#!/usr/bin/env bash
# A collection annotated in parts at once with GNU parallel, as the README
# shows: each job annotates a range of games (annotate FILE seconds first
# count), "mergeannotations" puts the parts together in order, and the result
# is the text of one run over the whole collection. The same jobs through
# parallel's --sshlogin form (":" is this machine) and as the tasks of a batch
# scheduler's job array (each task picks its range from its task number);
# the books of parts added with "mergebooks" count as the book of the whole.
set -u
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
zolt="$build/zolt"
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
command -v parallel >/dev/null || skip "GNU parallel not found (Debian package parallel)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$source_dir/tests/data/records/games/lichess-2016-05-first25.pgn" games.pgn
games=25 size=6
# a fixed depth, so that every run gives the same text
job() { printf 'game games.pgn\nset d 3\nannotate %s 1000 %s %s\nquit\n' "$1" "$2" "$3"; }

job whole.txt 0 $games | "$zolt" -console >/dev/null 2>&1 || fail "the whole run"
[ "$(grep -c '^$' whole.txt)" -eq $games ] || fail "whole.txt does not hold $games games"

# local processors
seq 0 $size $((games - 1)) |
  parallel -j 2 "printf 'game games.pgn\nset d 3\nannotate part.{} 1000 {} $size\nquit\n' | '$zolt' -console" \
  >/dev/null 2>&1 || fail "parallel"
printf 'mergeannotations merged.txt part.*\nquit\n' | "$zolt" -console >merge.log 2>&1
grep -q "$games games of 5 parts in merged.txt" merge.log || fail "merge: $(cat merge.log)"
cmp -s whole.txt merged.txt || fail "the merged parts differ from the whole run"

# the same jobs through --sshlogin (":" runs them here, as a list of hosts would there)
rm -f part.* merged.txt
seq 0 $size $((games - 1)) |
  parallel --sshlogin 2/: --workdir . \
    "printf 'game games.pgn\nset d 3\nannotate part.{} 1000 {} $size\nquit\n' | '$zolt' -console" \
  >/dev/null 2>&1 || fail "parallel --sshlogin"
printf 'mergeannotations merged.txt part.*\nquit\n' | "$zolt" -console >/dev/null 2>&1
cmp -s whole.txt merged.txt || fail "the parts of the --sshlogin run differ from the whole run"

# a job array: task i annotates games i*size .. i*size+size-1
rm -f part.* merged.txt
for task in 4 2 0 3 1; do
  TASK_ID=$task bash -c "first=\$((TASK_ID * $size)); printf 'game games.pgn\nset d 3\nannotate part.%d 1000 %d $size\nquit\n' \$first \$first | '$zolt' -console" \
    >/dev/null 2>&1 || fail "task $task"
done
printf 'mergeannotations merged.txt part.*\nquit\n' | "$zolt" -console >/dev/null 2>&1
cmp -s whole.txt merged.txt || fail "the parts of the job array differ from the whole run"

# books of parts
printf 'make games.pgn 0 %d whole\nquit\n' $games | "$zolt" -console >/dev/null 2>&1
seq 0 10 $((games - 1)) | parallel -j 2 "printf 'make games.pgn {} 10 book.{}\nquit\n' | '$zolt' -console" \
  >/dev/null 2>&1 || fail "parallel books"
moves() { printf 'mergebooks sum %s\nbookmoves\ne4\nbookmoves\nd5\nbookmoves\nquit\n' "$1" | "$zolt" -console 2>/dev/null | grep -v 'books added\|hash:'; }
[ "$(moves 'book.*')" = "$(moves whole)" ] || fail "the book of the parts differs: $(moves 'book.*') / $(moves whole)"
[ -n "$(moves whole | grep '^e4 ')" ] || fail "no book moves"
echo "parallel annotation: ok"
