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

# The test bench opens the same dictionary and gets the sample addresses as a
# dBase table for its batch (it shows both paths).
cat >>"$home/Lexorin/Zeb.conf" <<CONF
[TryItDictionary]
name=$shots/default.dct
CONF
/usr/bin/python3 - data/samples/addresses.csv "$shots/addresses.dbf" <<'PY'
import csv, datetime, struct, sys
lines = [row["address"] for row in csv.DictReader(open(sys.argv[1], newline=""))]
width, today = 40, datetime.date.today()
with open(sys.argv[2], "wb") as dbf:
    # dBase III: header, one character field ADDRESS, the rows, end-of-file mark.
    dbf.write(struct.pack("<4BIHH20x", 3, today.year - 1900, today.month, today.day,
                          len(lines), 32 + 32 + 1, 1 + width))
    dbf.write(struct.pack("<11sc4xBB14x", b"ADDRESS", b"C", width, 0))
    dbf.write(b"\r")
    for line in lines:
        dbf.write(b" " + line.encode("cp1252")[:width].ljust(width))
    dbf.write(b"\x1a")
PY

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

  tryit_shots "$main"

  # The entry dialog, by a double click on the second row of the grid.
  xdotool mousemove --window "$main" 60 145 click --repeat 2 --delay 80 1
  shot "Add/Modify Entry" zeb-entry-dialog

  # Shots of further windows go here, each ending with that window closed.
}
# The test bench: a name parsed on the name page, then the sample addresses
# run as a batch on the address page. The bench is moved off the screen after,
# so that it covers nothing the later shots click.
tryit_shots() {
  local bench
  xdotool windowfocus --sync "$1" key alt+v key t
  bench=$(window "Zeb - Tryit")
  xdotool windowfocus --sync "$bench" key alt+n
  xdotool type --delay 20 "MR JOHN A SMITH JR"
  xdotool key Return
  shot "Zeb - Tryit" zeb-tryit-name

  xdotool key alt+a key alt+b
  xdotool type --delay 10 "$shots/addresses.dbf"
  xdotool key Tab Tab
  xdotool type --delay 20 "ADDRESS"
  xdotool key alt+r
  shot "Zeb - Tryit" zeb-tryit-address-batch
  xdotool windowmove "$bench" 2000 2000
}

take_shots
