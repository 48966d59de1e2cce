#!/usr/bin/env bash
# Installs what is missing, builds Release and starts Tarvelo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/release/launcher/tarvelo "$@"
