#!/usr/bin/env bash
# Installs the Debian packages that building TORLUNE for Windows and testing
# it under Wine need, when missing: the "windows" set of scripts/setup.sh.
set -euo pipefail
exec bash "$(dirname "$0")/setup.sh" windows
