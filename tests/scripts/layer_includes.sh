#!/usr/bin/env bash
# Each layer library sees the headers of its own folders and of the layers
# below it, and no others. For every layer and every source folder a probe
# file is compiled with that layer's flags: one that includes all headers of
# a folder of the same layer or one below must compile; one that includes a
# header of a higher layer's folder must fail, for want of that header.
set -u
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
fail() { echo "FAIL: $*"; exit 1; }
export LC_ALL=C   # the compiler's messages in English
layers="$build/layers"
[ -f "$layers/layers.txt" ] && [ -f "$layers/compiler.txt" ] || fail "no layer lists in $layers"
compiler="$(head -n 1 "$layers/compiler.txt")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

names=(); folders=()
while read -r name rest; do
  [ -n "$name" ] || continue
  names+=("$name"); folders+=("$rest")
done < "$layers/layers.txt"
[ ${#names[@]} -ge 2 ] || fail "fewer than two layers in layers.txt"

# compile LAYER PROBE: the compiler's messages in $work/out, its status returned
compile() {
  local flags=()
  mapfile -t flags < "$layers/$1.flags"
  "$compiler" -std=c++17 -fsyntax-only "${flags[@]}" -x c++ "$2" > "$work/out" 2>&1
}

probes=0
for ((i = 0; i < ${#names[@]}; i++)); do
  layer="${names[$i]}"
  [ -f "$layers/$layer.flags" ] || fail "no flags for $layer"
  # the layer's view holds its own folders only
  for entry in "$layers/$layer"/*; do
    folder="$(basename "$entry")"
    [[ " ${folders[$i]} " == *" $folder "* ]] || fail "$layer sees $folder, not one of its folders"
  done
  for ((j = 0; j < ${#names[@]}; j++)); do
    for folder in ${folders[$j]}; do
      headers=()
      for h in "$source_dir/$folder"/*.h; do
        [ -f "$h" ] && headers+=("$folder/$(basename "$h")")
      done
      [ ${#headers[@]} -gt 0 ] || fail "no headers in $folder/"
      probe="$work/${layer}_$folder.cpp"
      probes=$((probes + 1))
      if [ $j -le $i ]; then
        for h in "${headers[@]}"; do echo "#include \"$h\""; done > "$probe"
        compile "$layer" "$probe" || fail "$layer cannot include the headers of $folder/: $(cat "$work/out")"
      else
        echo "#include \"${headers[0]}\"" > "$probe"
        if compile "$layer" "$probe"; then
          fail "$layer includes ${headers[0]}, a header of the higher layer ${names[$j]}"
        fi
        grep -q -e "${headers[0]}: No such file" -e "'${headers[0]}' file not found" "$work/out" ||
          fail "$layer including ${headers[0]} failed for another reason: $(cat "$work/out")"
      fi
    done
  done
done
echo "ok: $probes probes over ${#names[@]} layers"
