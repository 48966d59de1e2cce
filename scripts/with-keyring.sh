#!/usr/bin/env bash
# Starts gnome-keyring's Secret Service in the current D-Bus session with an unlocked login
# keyring, then runs the given command. The keyring's password is random: the keyring only
# lives as long as this throw-away session. An empty password would make the daemon ask a
# graphical prompter to create the keyring, which fails without a display.
set -euo pipefail
keyring_password=$(head -c 24 /dev/urandom | base64)
eval "$(printf '%s' "$keyring_password" | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)"
unset keyring_password
export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
exec "$@"
