#!/usr/bin/env bash
# The fleet at scale, on a throwaway PostgreSQL server: N kiosks' D days loaded by
# `orrery-lab fleet simulate`, `stats` over them with and without a range, then fleet_bench
# (a row's hand-over, the sender's memory with a full outbox, frames while the server answers,
# is absent or hangs). Figures go to bench/results/. Arguments: [KIOSKS [DAYS]].
set -euo pipefail
cd "$(dirname "$0")/.."
kiosks=${1:-1000} days=${2:-30}
scripts/build.sh >&2
scripts/apt-install.sh --no-install-recommends postgresql libpq-dev openssl
dir=$(mktemp -d /tmp/orrery-fleet-bench.XXXXXX)
chmod 755 "$dir"
trap 'scripts/fleet-server.sh stop "$dir" 2>/dev/null || true; rm -rf "$dir"' EXIT
scripts/fleet-server.sh start "$dir"
export PGPASSWORD
PGPASSWORD=$(cat "$dir/kiosk.password")
url="postgresql://kiosk@127.0.0.1:$(cat "$dir/port")/orrery"
cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //; s/[^A-Za-z0-9]\+/-/g; s/-$//')
out="bench/results/$(date -u +%Y%m%d-%H%M)-${cpu}-fleet.txt"
{
  echo "# fleet at scale ($(git rev-parse --short HEAD 2>/dev/null || echo unknown)):" \
       "$kiosks kiosks x $days days, PostgreSQL $(pg_config --version 2>/dev/null || true)"
  lscpu | grep -E '^(Model name|CPU\(s\))' || true
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  /usr/bin/time -f "load: %e s wall" build/bin/orrery-lab fleet simulate --kiosks "$kiosks" \
    --days "$days" "$url" 2>&1
  for range in "" "--since 2026-12-10" "--since 2026-12-10 --until 2026-12-20" \
               "--until 2026-12-05"; do
    # shellcheck disable=SC2086
    /usr/bin/time -f "stats $range: %e s wall" build/bin/orrery-lab stats --db "$url" $range \
      2>&1 >/dev/null
    # shellcheck disable=SC2086
    /usr/bin/time -f "stats --json $range: %e s wall" build/bin/orrery-lab stats --json \
      --db "$url" $range 2>&1 >/dev/null
  done
  ORRERY_FLEET_SERVER="$dir" build/bin/fleet_bench 2>&1 | grep -E '^(BM_|Load|\*)' || true
} | tee "$out"
echo "figures kept in $out" >&2
