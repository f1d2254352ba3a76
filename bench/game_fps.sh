#!/usr/bin/env bash
# The game's own frame rate with a big belt: writes a system of the Sun, a few planets and
# ASTEROIDS asteroids on circular orbits, starts `orrery --scenario` with it for FRAMES frames
# (on a virtual X display when there is none) and prints the frames a second it drew, and where
# a frame's time went: the game's own work, the renderer's, its GL calls and the swap.
# usage: bench/game_fps.sh [ASTEROIDS (default 100000)] [FRAMES (default 600)] [orrery flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
asteroids=${1:-100000}
frames=${2:-600}
shift $(( $# > 2 ? 2 : $# ))
[ -x build/bin/orrery ] || scripts/build.sh >&2
scenario=$(mktemp /tmp/orrery-belt.XXXXXX.json)
data=$(mktemp -d /tmp/orrery-belt-data.XXXXXX)
trap 'rm -rf "$scenario" "$data"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
python3 - "$asteroids" >"$scenario" <<'PY'
import json, math, random, sys
n = int(sys.argv[1])
rng = random.Random(7)
mass = 333000.0
speed = math.sqrt(1.16e-4)  # the game's orbital factor
def orbit(x, y):
    r = math.hypot(x, y)
    s = speed * math.sqrt(mass / r)
    return y / r * s, -x / r * s
roids = []
for _ in range(n):
    r = rng.uniform(3.5, 8)
    a = rng.uniform(0, 2 * math.pi)
    x, y = r * math.cos(a), r * math.sin(a)
    vx, vy = orbit(x, y)
    roids.append({"x": round(x, 4), "y": round(y, 4), "vx": round(vx, 5), "vy": round(vy, 5)})
planets = [{"title": "Sun", "isStar": True, "mass": mass, "scale": 1}]
for i, r in enumerate((2, 2.8, 9, 11)):
    vx, vy = orbit(r, 0)
    planets.append({"title": "Planet %d" % i, "mass": 1 + 50 * i, "scale": 0.15, "x": r, "y": 0,
                    "vx": vx, "vy": vy})
json.dump({"platform": "pc", "planets": planets, "asteroids": roids}, sys.stdout)
PY
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$(( 90 + RANDOM % 9 ))
  Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi
echo "# $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), load $(cut -d' ' -f1-3 /proc/loadavg), $asteroids asteroids"
build/bin/orrery --scenario "$scenario" --data-dir "$data" --frames "$frames" "$@"
