#!/usr/bin/env bash
# Installs the Debian packages that building TORLUNE for the browser and testing
# it under Node and in Chromium, Firefox and WebKit need, when missing (the
# "web" set of scripts/setup.sh), then the npm package the Firefox test drives
# Firefox with, at the version tests/web/package-lock.json pins, into
# tests/web/node_modules (again only when that lock changed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/setup.sh" web

tests=$here/../tests/web
stamp=$tests/node_modules/.installed-lock.json
if ! cmp -s "$tests/package-lock.json" "$stamp"; then
    echo "web-setup: installing the npm packages of tests/web (npm ci)"
    # --ignore-scripts: nothing is downloaded beyond the registry's packages (no browser).
    (cd "$tests" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$tests/package-lock.json" "$stamp"
fi
