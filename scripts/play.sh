#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Arguments go to the game
# (for instance --platform mobile). Installing and building report on standard error, so what
# this prints on standard output is the game's own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
scripts/build.sh >&2
exec build/bin/orrery "$@"
