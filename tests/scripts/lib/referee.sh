# Sourced by the scripts that play games through the match referee of the
# shared folder beside the repository (../shared/tools/match; the folder
# follows ZOLT_SHARED_DATA, its data folder, when that is set). Needs
# $source_dir, $build and a skip function. prepare_referee DIR makes a private
# copy of the referee in DIR with its chess.js package (taken from ~/match or
# installed with npm).
referee="${ZOLT_SHARED_DATA:-$source_dir/../shared/data}/../tools/match"

prepare_referee() {
  local work="$1"
  command -v node >/dev/null || skip "node not found"
  [ -f "$referee/match.mjs" ] || skip "match referee not found"
  rm -rf "$work"
  mkdir -p "$work"
  cp -r "$referee/." "$work/"
  if [ -d "$HOME/match/node_modules/chess.js" ]; then
    cp -r "$HOME/match/node_modules" "$work/"
  else
    command -v npm >/dev/null || skip "npm not found"
    (cd "$work" && timeout 120 npm install --no-audit --no-fund --silent >/dev/null 2>&1) ||
      skip "chess.js could not be installed"
  fi
}
