# Sessions of corpus.sh for the on/off options and the settings file: the
# Options items below the reach of the menu sessions (Click for menu, Default,
# Load and Save options), in both languages. Read by corpus.sh, which defines
# run, n and out.

# the Options menu's item at y (item k at 24 + 16 k)
options_item() { printf 'click 190 8\nwait 200\nclick 200 %s\nwait 300\n' "$1"; }
options_shot() { shots=$((shots+1)); printf 'wait 100\nshot %s/%s_%02d.png\n' "$out" "$tag" "$shots"; }

for lang in en nl; do
  if [ $lang = en ]; then choose="click 385 223"; else choose="click 397 255"; fi
  # Some options switched (sound, board turned, figurines, click for menu),
  # the menu opened by a click and by a pointer on the bar, the options
  # saved, the defaults taken, the saved options loaded again.
  n=$((n+1)); tag="${lang}_options_settings"; shots=0
  {
    echo "wait 200"; echo "$choose"; echo "wait 200"; echo "key a"; echo "wait 200"
    options_item 24; options_item 40; options_item 72; options_shot
    options_item 216; options_shot
    echo "move 200 8"; echo "wait 300"; options_shot
    echo "click 190 8"; echo "wait 300"; options_shot; echo "key escape"; echo "wait 300"
    options_item 280; options_shot
    options_item 248; options_shot
    echo "click 190 8"; echo "wait 300"; options_shot; echo "key escape"; echo "wait 300"
    options_item 264; options_shot
    echo "click 190 8"; echo "wait 300"; options_shot; echo "key escape"; echo "wait 300"
    echo "click 278 288"; echo "wait 100"; echo "click 278 206"; echo "wait 1000"; options_shot
  } | run "$tag"
done
