#!/usr/bin/env bash
# Installs missing packages, builds what is out of date and starts Velumine with the given arguments.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

install_packages
build release product
exec "$root/build/bin/velumine" "$@"
