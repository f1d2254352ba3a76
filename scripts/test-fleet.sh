#!/usr/bin/env bash
# The fleet's tests against a real PostgreSQL server: starts a throwaway one in a temporary
# folder (as the system user orrery-pg when run as root, since initdb refuses root), runs the
# tests that need it, and stops it whatever happens. Expects a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/apt-install.sh --no-install-recommends postgresql libpq-dev openssl
dir=$(mktemp -d /tmp/orrery-fleet-server.XXXXXX)
chmod 755 "$dir"
cleanup() {
  scripts/fleet-server.sh stop "$dir" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
scripts/fleet-server.sh start "$dir"
ORRERY_FLEET_SERVER="$dir" build/bin/orrery_fleet_tests
