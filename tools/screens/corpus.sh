#!/usr/bin/env bash
# Usage: corpus.sh ZOLT_BINARY REPO_DIR OUT_DIR
# Runs a fixed set of headless sessions and saves their screenshots in OUT_DIR:
# every menu item of every menu in both languages (then Escape and a move on
# the board), games against the computer without the book, and (in
# sessions.sh) a file of games browsed with the arrow keys and the menus, the
# header-field dialog, the error windows of the game files, and moves entered
# on the board in every way; (in option_sessions.sh) the options below the
# reach of the menu sessions and the settings file saved, reset and loaded;
# and (in thinking.sh) the computer thinking: the book move it shows, the menu
# bar and the keys that stop it. Two runs with the same program give the same
# pictures: compare the folders of two programs with diff -r.
set -u
zolt="$1"; repo="$2"; out="$3"
mkdir -p "$out"
run() {   # run TAG, events on standard input
  local tag="$1" work
  work="$(mktemp -d)"
  ln -s "$repo/data" "$work/data"; ln -s "$repo/books" "$work/books"; ln -s "$repo/tb" "$work/tb"
  [ -n "${games:-}" ] && cp "$here/games.pgn" "$here/empty.pgn" "$work/"
  cat > "$work/s.events"
  (cd "$work" && timeout 300 env -u DISPLAY -u WAYLAND_DISPLAY "$zolt" -headless -events s.events \
      -screenshot "$out/${tag}_last.png" > "$out/${tag}.out" 2>&1; echo "rc=$?" >> "$out/${tag}.out")
  rm -rf "$work"
}
here="$(cd "$(dirname "$0")" && pwd)"
games=""
n=0
for lang in en nl; do
  if [ $lang = en ]; then choose="click 385 223"; else choose="click 397 255"; fi
  for mx in 20 72 125 190 265 330 375; do
    for iy in none 24 40 56 72 88 104 120 136 152 168 184 200; do
      n=$((n+1)); tag="${lang}_m${mx}_i${iy}"
      {
        echo "wait 200"; echo "$choose"; echo "wait 200"; echo "key a"; echo "wait 200"
        echo "click $mx 8"; echo "wait 300"; echo "shot $out/${tag}_1.png"
        if [ "$iy" != none ]; then
          echo "move $((mx+10)) $iy"; echo "wait 100"; echo "shot $out/${tag}_2.png"
          echo "click $((mx+10)) $iy"; echo "wait 1500"; echo "shot $out/${tag}_3.png"
          echo "key escape"; echo "wait 500"; echo "shot $out/${tag}_4.png"
        fi
        echo "click 278 288"; echo "wait 100"; echo "click 278 206"; echo "wait 3000"
        echo "shot $out/${tag}_5.png"
        echo "click 20 8"; echo "wait 200"; echo "click 30 136"; echo "wait 500"
      } | run "$tag"
    done
  done
  # games against the computer, book off: Human-Computer after 1. e4, and
  # Computer-Computer, with pictures while it thinks
  for mode in 168 184; do
    n=$((n+1)); tag="${lang}_search${mode}"
    {
      echo "wait 200"; echo "$choose"; echo "wait 200"; echo "key a"; echo "wait 200"
      echo "click 330 8"; echo "wait 200"; echo "click 340 24"; echo "wait 300"
      echo "click 72 8"; echo "wait 200"; echo "click 82 $mode"; echo "wait 300"
      [ $mode = 168 ] && { echo "click 278 288"; echo "wait 100"; echo "click 278 206"; }
      for t in 300 700 1500 3000 6000 12000 20000; do echo "wait $t"; echo "shot $out/${tag}_$t.png"; done
      echo "key escape"; echo "wait 2000"; echo "shot $out/${tag}_end.png"
      echo "key ctrl+q"; echo "wait 500"
    } | run "$tag"
  done
done
games=1
. "$here/sessions.sh"
. "$here/option_sessions.sh"
games=""
. "$here/thinking.sh"
echo "$n sessions"
