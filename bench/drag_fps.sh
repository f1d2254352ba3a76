#!/usr/bin/env bash
# The game's frame rate while a body is held over the play area, its orbit ahead worked out each
# frame: writes a system of the Sun, PLANETS planets and ASTEROIDS asteroids on circular orbits,
# starts `orrery --scenario` with it for FRAMES frames on a virtual X display, drags Earth out of
# the dock with xdotool as soon as the window shows and holds it there to the end, and prints
# the frames a second the game drew (as bench/game_fps.sh does), with the orbit ahead on, then
# off (the O key pressed once the body is held).
# usage: bench/drag_fps.sh [PLANETS (default 100)] [ASTEROIDS (default 10000)] [FRAMES (default 900)]
#        [orrery flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
planets=${1:-100}
asteroids=${2:-10000}
frames=${3:-900}
shift $(( $# > 3 ? 3 : $# ))
[ -x build/bin/orrery ] || scripts/build.sh >&2
scenario=$(mktemp /tmp/orrery-drag.XXXXXX.json)
data=$(mktemp -d /tmp/orrery-drag-data.XXXXXX)
trap 'rm -rf "$scenario" "$data"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
python3 - "$planets" "$asteroids" >"$scenario" <<'PY'
import json, math, random, sys
n_planets, n_roids = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(7)
mass = 333000.0
speed = math.sqrt(1.16e-4)  # the game's orbital factor
def orbit(x, y):
    r = math.hypot(x, y)
    s = speed * math.sqrt(mass / r)
    return y / r * s, -x / r * s
planets = [{"title": "Sun", "isStar": True, "mass": mass, "scale": 1}]
for i in range(n_planets):
    r, a = 9 + 0.08 * i, 2.4 * i
    x, y = r * math.cos(a), r * math.sin(a)
    vx, vy = orbit(x, y)
    planets.append({"title": "Planet %d" % i, "mass": 0.5, "scale": 0.05, "x": round(x, 4),
                    "y": round(y, 4), "vx": round(vx, 5), "vy": round(vy, 5)})
roids = []
for _ in range(n_roids):
    r, a = rng.uniform(3.5, 8), rng.uniform(0, 2 * math.pi)
    x, y = r * math.cos(a), r * math.sin(a)
    vx, vy = orbit(x, y)
    roids.append({"x": round(x, 4), "y": round(y, 4), "vx": round(vx, 5), "vy": round(vy, 5)})
json.dump({"platform": "pc", "planets": planets, "asteroids": roids}, sys.stdout)
PY
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$(( 90 + RANDOM % 9 ))
  Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi
echo "# $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), load $(cut -d' ' -f1-3 /proc/loadavg), $planets planets, $asteroids asteroids, $frames frames"
# Earth's dock slot at 1280x720, and a place in the play area to hold it.
hold() {
  local window
  window=$(xdotool search --sync --onlyvisible --name orrery | head -1)
  sleep 0.5
  xdotool mousemove --window "$window" 291 672 mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $(( 291 + step * 50 )) $(( 672 - step * 45 ))
    sleep 0.05
  done
  [ "$1" = off ] && { sleep 0.2; xdotool key --window "$window" o; }
  return 0
}
for shown in on off; do
  rm -rf "$data"/*
  hold "$shown" &
  holder=$!
  echo "orbit ahead $shown:"
  build/bin/orrery --scenario "$scenario" --data-dir "$data" --window 1280x720 --frames "$frames" "$@"
  wait "$holder" || true
  xdotool mouseup 1 || true
done
