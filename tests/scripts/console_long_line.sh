#!/usr/bin/env bash
# Long console lines: one that just fits is read whole (its line end must not
# become a line of its own, which would make the computer move); a longer one
# is refused whole, and its tail is not carried out as a command.
set -u
build="$1"
zolt="$build/zolt"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

pad="$(printf 'x%.0s' $(seq 1 510))"
{
  printf '#%s\n' "$pad"          # 511 characters: fits, a comment
  printf '#%se2e4\n' "$pad"      # too long; the tail would be the move e2e4
  printf 'e2e4\nmoves\nquit\n'
} | timeout 60 "$zolt" -console >"$out" 2>&1
status=$?

fail() { echo "FAIL: $1"; cat "$out"; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(grep -c 'warning: line too long' "$out")" -eq 1 ] || fail "the long line not reported"
grep -q '^zolt plays ' "$out" && fail "the tail of a long line made the computer move"
grep -q 'illegal move' "$out" && fail "the tail of a long line played a move"
exit 0
