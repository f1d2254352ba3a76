#!/usr/bin/env bash
# Draws the picture of every shipped system into systems/pictures/ with `orrery-lab shot`: the
# system's first frames of play in Cam Mode, zoomed out until its bodies are in view, without
# the interface. The pictures are kept in the repository, so that the web build and a build
# without a GL context show them too; run this after changing a shipped system.
set -euo pipefail
cd "$(dirname "$0")/.."
lab="${ORRERY_LAB:-build/bin/orrery-lab}"
[ -x "$lab" ] || scripts/build.sh
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Scroll steps out, per system: the wider systems need more to come into view; frames drawn,
# fewer where the system changes fast (the cluster falls in within seconds).
declare -A zoom=([collapsing_star]=0 [black_hole_cluster]=3)
declare -A frames=([black_hole_cluster]=12)
for file in systems/*.json; do
  name="$(basename "$file" .json)"
  steps="${zoom[$name]:-4}"
  count="${frames[$name]:-150}"
  events='{"frame": 0, "call": "SwapMode"}'
  for ((i = 1; i <= steps; ++i)); do events+=", {\"frame\": $i, \"wheel\": -1}"; done
  { printf '{"platform": "pc", "scene": "main", "frames": %s, "seed": 1, "events": [%s],\n "system": ' "$count" "$events"
    cat "$file"
    printf '}\n'; } > "$work/$name.play.json"
  "$lab" shot "$work/$name.play.json" "systems/pictures/$name.png" --size 384x216 --no-interface
done
