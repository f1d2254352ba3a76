#!/usr/bin/env bash
# Peak memory of `orrery-lab run` per listed asteroid: a scenario of N asteroids (1,000,000 by
# default) against an empty one, both run for one frame, measured with GNU time's maximum RSS.
# Usage: bench/lab_memory.sh [LAB] [N]
set -euo pipefail
lab=${1:-build/bin/orrery-lab}
count=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Asteroids spread on rings from 4 to 40 units, with numbers of nine or ten characters.
awk -v n="$count" 'BEGIN {
    printf "{\n  \"platform\": \"pc\",\n  \"seed\": 7,\n"
    printf "  \"planets\": [{\"title\": \"Sun\", \"isStar\": true, \"mass\": 333000, \"scale\": 1}],\n"
    printf "  \"asteroids\": ["
    for (i = 0; i < n; i++) {
        r = 4 + 36 * ((i * 7919) % 100003) / 100003.0; a = i * 0.61803398875
        printf "%s\n    {\"x\": %.7f, \"y\": %.7f, \"vx\": %.7f, \"vy\": %.7f}", (i ? "," : ""),
            r * cos(a), r * sin(a), -sin(a) * 0.3, cos(a) * 0.3
    }
    printf "\n  ],\n  \"steps\": [{\"do\": \"run\", \"frames\": 1}]\n}\n"
}' >"$work/big.json"
printf '{"platform": "pc", "seed": 7, "steps": [{"do": "run", "frames": 1}]}\n' >"$work/empty.json"

peak() {  # kilobytes
    /usr/bin/time -v "$lab" run "$1" 2>"$work/time.txt" >"$work/out.json"
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time.txt"
}
empty=$(peak "$work/empty.json")
big=$(peak "$work/big.json")
if [[ -n ${KEEP_OUTPUT:-} ]]; then cp "$work/out.json" "$KEEP_OUTPUT"; fi
echo "scenario: $(stat -c %s "$work/big.json") bytes, $count asteroids"
echo "peak RSS: empty $empty KiB, with asteroids $big KiB"
awk -v e="$empty" -v b="$big" -v n="$count" \
    'BEGIN { printf "bytes per asteroid: %.1f\n", (b - e) * 1024 / n }'
