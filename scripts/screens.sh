#!/usr/bin/env bash
# Draws the play scene of the shepherded-belt system on the screens the layout is made for,
# with the game's own renderer, into docs/screens/ (or the folder given). Needs build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screens}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for screen in 1170x2532@3:phone-portrait-390x844@3 2532x1170@3:phone-landscape-844x390@3 \
              2048x1536@2:tablet-1024x768@2 640x480@1:small-640x480 \
              2560x1440@2:laptop-1280x720@2; do
  size=${screen%%@*}; rest=${screen#*@}; ratio=${rest%%:*}; name=${rest#*:}
  python3 - "$size" "$ratio" systems/shepherded_belt.json >"$work/$name.json" <<'PY'
import json, sys
width, height = map(int, sys.argv[1].split('x'))
system = json.load(open(sys.argv[3]))
system.pop('platform', None)
json.dump({'platform': 'mobile', 'frames': 300, 'screen': [width, height],
           'pixelRatio': float(sys.argv[2]), 'system': system}, sys.stdout)
PY
  build/bin/orrery-lab shot "$work/$name.json" "$out/$name.png"
done
