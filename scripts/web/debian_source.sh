# Sourced by the web build's scripts: the cache folder outside the repository, and Debian
# source packages fetched with apt-get source.

cache_root="${ORRERY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orrery}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# apt-get source needs deb-src entries; Debian 12 ships only binary ones.
ensure_source_entries() {
  local package="$1"
  if apt-cache showsrc "$package" 2>/dev/null | grep -q "^Package: $package\$"; then return; fi
  local main=/etc/apt/sources.list.d/debian.sources
  if [ -f "$main" ] && grep -q '^Types: deb$' "$main"; then
    sed 's/^Types: deb$/Types: deb-src/' "$main" |
      "${as_root[@]}" tee /etc/apt/sources.list.d/orrery-deb-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      grep -i 'debian' | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/orrery-deb-src.list >/dev/null
  fi
  "${as_root[@]}" apt-get update -qq
}

# Unpacks the source package of VERSION (or the newest) into FOLDER; prints the tree's path.
fetch_source() {
  local package="$1" version="$2" folder="$3"
  ensure_source_entries "$package"
  (cd "$folder" && { apt-get source -qq "$package=$version" >/dev/null 2>&1 ||
    apt-get source -qq "$package" >/dev/null; })
  find "$folder" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
}

# The version of a binary package: installed, else the candidate.
package_version() {
  local version
  version="$(dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true)"
  [ -n "$version" ] || version="$(apt-cache policy "$1" | awk '/Candidate:/ {print $2}')"
  echo "$version"
}

# A folder name made of a package version and the compiler's.
cache_key() {
  echo "${1//[^A-Za-z0-9.+-]/_}-emscripten-$(emcc -dumpversion)"
}
