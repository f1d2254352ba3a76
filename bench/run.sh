#!/usr/bin/env bash
# Builds, runs the benchmarks and keeps their figures in bench/results/, named by the date and
# the processor. Arguments go to orrery_bench (--threads N, --isa NAME, --scale P,A,C, --quick).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >&2
cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //; s/[^A-Za-z0-9]\+/-/g; s/-$//')
out="bench/results/$(date -u +%Y%m%d-%H%M)-${cpu}.txt"
mkdir -p bench/results
{
  echo "# orrery_bench $* ($(git rev-parse --short HEAD 2>/dev/null || echo unknown))"
  lscpu | grep -E '^(Model name|CPU\(s\)|Thread|Core|Socket|L2|L3)' || true
  build/bin/orrery_bench "$@"
} | tee "$out"
echo "figures kept in $out" >&2
