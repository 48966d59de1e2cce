#!/usr/bin/env bash
# Starts gnome-keyring's Secret Service in the current D-Bus session with an unlocked login
# keyring (empty password), then runs the given command.
set -euo pipefail
eval "$(printf '' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)"
export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
exec "$@"
