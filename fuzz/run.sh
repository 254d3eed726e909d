#!/usr/bin/env bash
# Runs every fuzz target: first each reproducer of a fixed fault in
# fuzz/regressions/<target> once, then fuzzing for the given seconds from the
# checked-in seed corpus (new inputs go to BUILD/corpus, never to the tree).
#
#   fuzz/run.sh BUILD SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(name address city cancity case dict_reader dict_source record_reader frontend zeb_load zeb_merge zeb_import)
mkdir -p "$build/artifacts"

for t in "${targets[@]}"; do
  bin="$build/bin/fuzz_$t"
  regressions=(fuzz/regressions/"$t"/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $t: ${#regressions[@]} regression input(s)"
    "$bin" -runs=1 "${regressions[@]}" >"$build/artifacts/$t-regressions.log" 2>&1 ||
      { cat "$build/artifacts/$t-regressions.log" >&2; echo "a fixed fault of $t is back" >&2; exit 1; }
  fi
  work="$build/corpus/$t"
  mkdir -p "$work"
  echo "== $t: fuzzing for ${seconds}s"
  log="$build/artifacts/$t-fuzz.log"
  status=0
  "$bin" -max_total_time="$seconds" -dict=fuzz/lexorin.dict -max_len=512 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
    "$work" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  grep -E "^(Done|stat::(new_units_added|peak_rss_mb))" "$log" || true
  if [ "$status" -ne 0 ]; then
    grep -E -A30 "^==[0-9]+==ERROR|runtime error|SUMMARY" "$log" | head -60 >&2 || tail -40 "$log" >&2
    echo "fuzz target $t failed; the input is in $build/artifacts" >&2
    exit 1
  fi
done
