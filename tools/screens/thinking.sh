# Sessions of corpus.sh with the computer thinking: what the search shows and
# how the user stops it. Read by corpus.sh, which defines run, n and out.

start="wait 200
click 385 223
wait 200
key a
wait 200"
book_off="click 330 8
wait 200
click 340 24
wait 300"
human_computer="click 72 8
wait 200
click 82 168
wait 300"
computer_computer="click 72 8
wait 200
click 82 184
wait 300"
shots=0
shot() { shots=$((shots+1)); printf 'wait %s\nshot %s/%s_%02d.png\n' "${1:-100}" "$out" "$tag" "$shots"; }

# The computer answers 1. e4 and 2. d4 from the book: the read-out shows the
# book move.
n=$((n+1)); tag=think_book; shots=0
{
  echo "$start"; echo "$human_computer"
  echo "click 278 288"; echo "wait 100"; echo "click 278 206"; shot 300; shot 1500
  echo "click 238 288"; echo "wait 100"; echo "click 238 206"; shot 1500
} | run "$tag"

# Computer - Computer with the pointer brought onto the menu bar while it
# thinks: the search stops once and the menu opens; closed with Escape, the
# pointer resting on the bar stops no later search.
n=$((n+1)); tag=think_menu; shots=0
{
  echo "$start"; echo "$book_off"; echo "$computer_computer"
  shot 1500; echo "move 62 5"; shot 300; echo "key escape"; shot 300; shot 4000; shot 4000
  echo "key ctrl+q"; echo "wait 500"
} | run "$tag"

# A space and a click stop the search: the computer plays the best move it
# has found so far.
n=$((n+1)); tag=think_stop; shots=0
{
  echo "$start"; echo "$book_off"; echo "$human_computer"
  echo "click 278 288"; echo "wait 100"; echo "click 278 206"; shot 700; echo "key space"; shot 300
  echo "click 358 326"; echo "wait 100"; echo "click 318 246"; shot 700; echo "click 300 365"; shot 300
  shot 3000
} | run "$tag"
