#!/usr/bin/env bash
# Installs the package as an operator would, with `apt-get install ./orrery_*.deb`, into a
# clean Debian 12 made by debootstrap from the mirror apt is configured with, so that the
# package's declared dependencies alone must bring what it needs. There it runs the installed
# `orrery --version`, `orrery-lab run` on an example, and the game under Xvfb for a few frames,
# checking that it writes nothing beside its programs or data. Then it purges the package and
# checks that none of its files is left. The pristine system is kept in ORRERY_CI_CACHE
# (default /var/cache/orrery-ci) and copied for each run. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "test-package.sh: needs root (debootstrap, chroot)" >&2; exit 2; }
deb=$(scripts/package.sh)
scripts/apt-install.sh debootstrap

mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '/^deb / {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}
cache=${ORRERY_CI_CACHE:-/var/cache/orrery-ci}
pristine=$cache/bookworm
if [ ! -f "$pristine/.complete" ]; then
  rm -rf "$pristine"
  mkdir -p "$cache"
  echo "test-package.sh: making a clean Debian 12 from $mirror (once; kept in $cache)" >&2
  debootstrap --variant=minbase bookworm "$pristine" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
  touch "$pristine/.complete"
fi

root=$(mktemp -d /tmp/orrery-chroot-XXXXXX)
cleanup() {
  # Whatever the game left running in the chroot goes before its mounts do.
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
  done
  umount -R "$root/dev" 2>/dev/null || umount -R -l "$root/dev" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || umount -l "$root/proc" 2>/dev/null || true
  # Never across a mount that is still there: that would be the host's own.
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
cp -a "$pristine/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games \
  HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }

in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >/dev/null
in_root dpkg -L orrery >"$root/tmp/orrery-files"
in_root orrery --version
in_root orrery-lab --version
in_root orrery-lab run /usr/share/orrery/examples/solar_system.json >"$root/tmp/run.json"
grep -q '"planets"' "$root/tmp/run.json" || { echo "test-package.sh: orrery-lab run printed no state" >&2; exit 1; }

# The game itself, in a virtual display of the chroot's own, with the player's standard folders.
in_root apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null
find "$root/usr/games" "$root/usr/share/orrery" | sort >"$root/tmp/before"
in_root sh -c 'Xvfb :5 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & x=$!; sleep 2;
  mkdir -p /root/player; DISPLAY=:5 XDG_RUNTIME_DIR=/tmp HOME=/root/player \
  orrery --frames 30 >/tmp/game.out 2>&1;
  status=$?; kill $x; exit $status' ||
  { cat "$root/tmp/game.out" >&2; echo "test-package.sh: the installed game failed" >&2; exit 1; }
grep -q "30 frames" "$root/tmp/game.out" || { cat "$root/tmp/game.out" >&2; exit 1; }
find "$root/usr/games" "$root/usr/share/orrery" | sort >"$root/tmp/after"
diff "$root/tmp/before" "$root/tmp/after" >&2 ||
  { echo "test-package.sh: the game wrote beside its programs or data" >&2; exit 1; }

in_root apt-get purge -y -qq orrery >/dev/null
left=0
while read -r path; do
  [ -e "$root$path" ] || [ -L "$root$path" ] || continue
  # Folders shared with other packages stay; the package's own files and folders must go.
  [ -d "$root$path" ] && [ -n "$(in_root dpkg -S "$path" 2>/dev/null)" ] && continue
  [ -d "$root$path" ] && [ "$path" != /usr/share/orrery ] && [ "$path" != /usr/share/doc/orrery ] && continue
  echo "test-package.sh: left after purge: $path" >&2
  left=1
done <"$root/tmp/orrery-files"
[ "$left" -eq 0 ]
echo "test-package.sh: installed, ran and purged $(basename "$deb") in a clean Debian 12"
