#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60) on a copy of its seed corpus, from the
# asan preset's build (made when missing). New inputs and any crash go to build-asan/fuzz-work/,
# never into the repository's corpora. With ORRERY_FUZZ_RUNS set, each target stops after that
# many inputs too and starts from a fixed seed, so that a run tries the same inputs every time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
repeatable=()
[ -n "${ORRERY_FUZZ_RUNS:-}" ] && repeatable=(-seed=1 -runs="$ORRERY_FUZZ_RUNS")
[ -x build-asan/bin/scenario_fuzz ] || { cmake --preset asan >/dev/null && cmake --build --preset asan --parallel; }
work="$PWD/build-asan/fuzz-work"
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$work/$name"
  echo "fuzzing $name for ${seconds}s" >&2
  build-asan/bin/"${name}_fuzz" -max_total_time="$seconds" "${repeatable[@]}" -timeout=20 -rss_limit_mb=3072 \
    -max_len=65536 -print_final_stats=0 -artifact_prefix="$work/$name-" \
    "$work/$name" "$PWD/$corpus" 2>"$work/$name.log" ||
    { tail -40 "$work/$name.log" >&2; echo "fuzz target $name failed; see $work/$name.log" >&2; exit 1; }
done
