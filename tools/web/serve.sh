#!/usr/bin/env bash
# Serves the browser build on loopback: http://127.0.0.1:PORT/ (default 8080). Files are sent
# gzip-compressed where build.sh left a .gz copy and the browser accepts it, with the wasm
# MIME type and no caching, so a rebuild shows at the next reload.
#
#   tools/web/serve.sh [--site DIR] [--port N] [--bind ADDR]
set -euo pipefail
cd "$(dirname "$0")/../.."
SITE=build-web/site PORT=8080 BIND=127.0.0.1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --site) SITE=$2; shift 2 ;;
    --port) PORT=$2; shift 2 ;;
    --bind) BIND=$2; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "serve: unknown flag $1" >&2; exit 2 ;;
  esac
done
[[ -f "$SITE/index.html" ]] || { echo "serve: no build in $SITE (run tools/web/build.sh)" >&2; exit 1; }
exec python3 "$(dirname "$0")/serve.py" --site "$SITE" --port "$PORT" --bind "$BIND"
