# Sessions of corpus.sh that need the game files games.pgn and empty.pgn
# beside this script (copied into each session's folder). Read by corpus.sh,
# which defines run, n and out.

start="wait 200
click 385 223
wait 200
key a
wait 200"

# the File menu's item at y (Open 24, Close 40, Choose 72, Edit 88, Save 104)
file_item() { printf 'click 20 8\nwait 200\nclick 30 %s\nwait 300\n' "$1"; }
# the Options menu's item at y
option_item() { printf 'click 190 8\nwait 200\nclick 200 %s\nwait 300\n' "$1"; }
# a game file chosen by typing its name into the file selector
open_file() { file_item 24; printf 'key backspace\ntext %s\nkey enter\nwait 300\n' "$1"; }
# one step: keys or pointer lines, then a picture
shots=0
shot() { shots=$((shots+1)); printf 'wait 100\nshot %s/%s_%02d.png\n' "$out" "$tag" "$shots"; }

# Browsing the games with the arrow keys: moves on and back by one, six and
# all, games on and back by one, six and all, and the ends (error beeps).
n=$((n+1)); tag=games_keys; shots=0
{
  echo "$start"; open_file games.pgn; shot
  echo "key right"; shot; echo "key ctrl+right"; shot; echo "key alt+right"; shot
  echo "key right"; shot; echo "key left"; shot; echo "key ctrl+left"; shot
  echo "key alt+left"; shot; echo "key left"; shot
  echo "key up"; shot; echo "key alt+right"; shot; echo "key ctrl+up"; shot
  echo "key up"; shot; echo "key up"; shot; echo "key ctrl+down"; shot
  echo "key alt+down"; shot; echo "key down"; shot; echo "key alt+up"; shot
  echo "key alt+left"; shot; echo "key right"; shot
} | run "$tag"

# The menus of the game file: choosing a game, editing its fields (help
# window, typing, keys, a click on an entry), the double click on the fields
# window, saving, closing the file; then the moves of the game on the board.
n=$((n+1)); tag=games_menus; shots=0
{
  echo "$start"; open_file games.pgn; shot
  file_item 72; shot; echo "key down"; shot; echo "key enter"; shot
  echo "key alt+right"; shot
  file_item 88; shot; echo "key f1"; shot; echo "key a"; shot
  echo "text XY"; echo "key down"; echo "text Zed"; shot
  echo "click 350 200"; echo "text Q"; shot; echo "key enter"; shot
  echo "click 520 50"; echo "click 520 50"; shot; echo "key down"; echo "text W"; echo "key enter"; shot
  file_item 40; shot
  echo "key left"; shot; echo "key alt+left"; shot; echo "key right"; shot; echo "key alt+right"; shot
  echo "key up"; shot; echo "key down"; shot
  file_item 88; echo "text Mine"; echo "key enter"; shot
} | run "$tag"

# The error windows: a file that is not there, a file without games; then a
# file opened with the large board, browsed there and back on the normal board.
n=$((n+1)); tag=games_errors; shots=0
{
  echo "$start"; open_file none.pgn; shot; echo "key a"; shot
  open_file empty.pgn; shot; echo "key a"; shot
  echo "key up"; shot
  option_item 184; open_file games.pgn; shot
  echo "key right"; shot; echo "key up"; shot; echo "key alt+right"; shot
  option_item 184; shot; echo "key left"; shot
} | run "$tag"

# Moves by two clicks (smart moves and dragging off): origin first, with the
# destination squares framed; destination first, with the departure squares
# framed; an illegal move, the same square twice, a click off the board in
# both orders; then with the board turned round.
n=$((n+1)); tag=entry_clicks; shots=0
{
  echo "$start"; option_item 104; option_item 120
  printf 'click 190 8\nwait 200\nmove 200 88\nwait 200\nmove 350 88\nwait 200\nclick 350 120\nwait 300\n'
  echo "click 278 288"; shot; echo "click 278 206"; shot
  echo "click 278 166"; shot; echo "click 278 86"; shot
  echo "click 278 206"; echo "click 278 126"; shot
  echo "click 238 288"; echo "click 238 288"; shot
  echo "click 238 288"; echo "click 600 400"; shot
  echo "click 118 166"; echo "click 600 400"; shot
  echo "click 238 288"; echo "click 238 206"; shot
  option_item 40; shot
  echo "click 318 126"; shot; echo "click 318 166"; shot
  echo "click 158 286"; echo "click 158 206"; shot
  echo "key f1"; shot; echo "key a"; shot
} | run "$tag"

# Moves with the default options: dragging, picking up and placing with the
# piece following the pointer, smart moves from the origin and onto an empty
# square, a book move's button, a piece put back on its square.
n=$((n+1)); tag=entry_drag; shots=0
{
  echo "$start"
  echo "drag 278 288 278 206"; shot
  echo "click 358 46"; echo "move 330 100"; shot; echo "move 300 120"; shot; echo "click 318 126"; shot
  echo "click 278 206"; shot
  echo "click 198 46"; echo "move 200 60"; shot; echo "click 198 46"; shot
  echo "drag 238 46 238 86"; shot
  echo "click 158 166"; shot
  echo "drag 198 46 198 126"; shot
  echo "click 30 405"; shot
} | run "$tag"

# The promotion chooser: a game of the file played to a pawn on the seventh
# rank, the chooser with its help window, a piece chosen in each quarter.
n=$((n+1)); tag=entry_promotion; shots=0
{
  echo "$start"; open_file games.pgn
  echo "key up"; echo "key up"; echo "key alt+right"; shot
  echo "click 158 86"; echo "click 158 46"; shot; echo "key f1"; shot; echo "key a"; shot
  echo "click 300 300"; shot
  echo "click 170 58"; shot
  echo "key left"; echo "click 158 86"; echo "click 118 46"; shot; echo "click 108 36"; shot
  echo "key left"; echo "click 158 86"; echo "click 198 46"; shot; echo "click 188 60"; shot
  echo "key left"; echo "click 158 86"; echo "click 158 46"; shot; echo "click 148 60"; shot
} | run "$tag"
