#!/usr/bin/env bash
# Screenshots of Zeb for the documentation: the real program started under a
# virtual X display with the default dictionary open, then the main window,
# the entry dialog and the print preview written to docs/images/*.png.
#
#   bash scripts/screenshots.sh            (after `make build`; BUILD=dir to choose)
#
# Installs what it needs itself (Xvfb, xwd, xdotool, netpbm); CI does not run it.
# More windows: add a function below and call it from take_shots (see the
# note there); each shot is a window found by its title and written with shot.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
OUT=${OUT:-docs/images}
ZEB=$BUILD/bin/Zeb
DICT=$BUILD/share/lexorin/default.dct

if [ -z "${ZEB_SHOTS_INSIDE:-}" ]; then
  missing=()
  for p in xvfb xauth x11-apps xdotool netpbm; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
  fi
  [ -x "$ZEB" ] && [ -f "$DICT" ] || { echo "Build first: make build" >&2; exit 1; }
  exec env ZEB_SHOTS_INSIDE=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

mkdir -p "$OUT"
# Settings of a user of their own, whose last dictionary is a copy of the
# default one in a neutral place (the status bar shows its path).
home=$(mktemp -d)
shots=/tmp/lexorin
trap 'kill "$zeb" 2>/dev/null || true; rm -rf "$home" "$shots"' EXIT
mkdir -p "$home/Lexorin" "$shots"
cp "$DICT" "$shots/default.dct"
cat >"$home/Lexorin/Zeb.conf" <<CONF
[Dictionaries]
name=default.dct
path=$shots/
CONF

# The window of that title, once it is shown.
window() { xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Writes the window of that title to $OUT/name.png.
shot() {
  local id
  id=$(window "$1")
  sleep 0.5  # let it paint
  xwd -silent -id "$id" | xwdtopnm 2>/dev/null | pnmtopng >"$OUT/$2.png"
  echo "wrote $OUT/$2.png"
}

XDG_CONFIG_HOME=$home "$ZEB" &
zeb=$!

take_shots() {
  local main
  main=$(window "Zeb - Dictionary Maintenance")
  # A context whose entries use the exception flag: Context > Contexts > np.srch.firms.
  xdotool windowfocus --sync "$main" key alt+c key Down key Right key Down key Down key Return
  sleep 0.5
  shot "Zeb - Dictionary Maintenance" zeb-main

  # The print preview, through the File menu.
  xdotool windowfocus --sync "$main" key alt+f key p
  shot "Dictionary Report" zeb-print-preview
  xdotool windowfocus --sync "$(window "Dictionary Report")" key Escape
  sleep 0.5

  # The entry dialog, by a double click on the second row of the grid.
  xdotool mousemove --window "$main" 60 145 click --repeat 2 --delay 80 1
  shot "Add/Modify Entry" zeb-entry-dialog

  # Shots of further windows go here, each ending with that window closed.
}
take_shots
