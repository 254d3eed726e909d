#!/usr/bin/env bash
# lx stopped by SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE while it writes
# -o FILE leaves no temporary file behind and FILE as it was.
#   check_signal_cleanup.sh LX DICTIONARY WORK_DIR
set -euo pipefail
set -m  # background jobs keep SIGINT
ulimit -c 0  # SIGQUIT would leave a core file
lx=$1 dictionary=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
for signal in INT TERM HUP QUIT PIPE; do
  echo "old" >"$work/out.csv"
  # Standard input that stays open and empty: lx has created its temporary file and waits.
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  exec 3<>"$fifo"
  "$lx" name --quiet --dict "$dictionary" -o "$work/out.csv" <"$fifo" &
  job=$!
  for _ in $(seq 200); do
    [ "$(ls -A "$work" | wc -l)" -gt 1 ] && break
    sleep 0.05
  done
  [ "$(ls -A "$work" | wc -l)" -gt 1 ] || { echo "lx made no temporary file"; exit 1; }
  kill -s "$signal" "$job"
  wait "$job" 2>/dev/null || true
  exec 3>&-
  rm -f "$fifo"
  left=$(ls -A "$work")
  [ "$left" = "out.csv" ] || { echo "after SIG$signal: $left"; exit 1; }
  [ "$(cat "$work/out.csv")" = "old" ] || { echo "after SIG$signal out.csv changed"; exit 1; }
done
echo "no temporary file left"
