#!/usr/bin/env bash
# Installs missing packages, builds everything and runs the tests. Arguments go to ctest: ./test.sh -L ovlib
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

install_packages
build release all
exec ctest --test-dir "$root/build" --parallel "$(nproc)" --output-on-failure --no-tests=error "$@"
