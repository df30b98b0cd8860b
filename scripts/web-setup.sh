#!/usr/bin/env bash
# Installs the Debian packages that building TORLUNE for the browser and testing
# it under Node and headless Chromium need, when missing: the "web" set of
# scripts/setup.sh.
set -euo pipefail
exec bash "$(dirname "$0")/setup.sh" web
