#!/usr/bin/env bash
# The fixed-depth benchmark gives the node count and the signature that the
# README's benchmark table shows: a change to the search that alters them
# shows here, and the README is brought up to date with it.
set -u
build="$(cd "$1" && pwd)"
source_dir="$2"
fail() { echo "FAIL: $*"; exit 1; }
row="$(grep -F '| `build/zolt -bench` |' "$source_dir/README.md" | grep signature)"
[ -n "$row" ] || fail "no benchmark row with a signature in README.md"
want_nodes="$(echo "$row" | sed -n 's/.*| \([0-9,]*\) nodes, signature \([0-9a-f]\{8\}\).*/\1/p' | tr -d ,)"
want_signature="$(echo "$row" | sed -n 's/.*| \([0-9,]*\) nodes, signature \([0-9a-f]\{8\}\).*/\2/p')"
[ -n "$want_nodes" ] && [ -n "$want_signature" ] || fail "README.md row without nodes and signature: $row"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# in an empty folder: the benchmark needs no data file
out="$(cd "$work" && timeout 600 "$build/zolt" -bench 2>&1)"
rc=$?
[ $rc -eq 0 ] || fail "zolt -bench ended with status $rc: $out"
nodes="$(echo "$out" | sed -n 's/^nodes \([0-9]*\) *$/\1/p')"
signature="$(echo "$out" | sed -n 's/^signature \([0-9a-f]*\) *$/\1/p')"
echo "zolt -bench: nodes $nodes, signature $signature (README: $want_nodes, $want_signature)"
[ "$nodes" = "$want_nodes" ] || fail "nodes $nodes, the README shows $want_nodes"
[ "$signature" = "$want_signature" ] || fail "signature $signature, the README shows $want_signature"
echo ok
