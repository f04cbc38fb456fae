#!/bin/sh
# Runs the Secret Service tests of the given test program against a keyring daemon of their
# own, on a session bus of their own, with a throw-away home: the user's keyring is never used.
set -eu
tests="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c '
  printf x | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  POKER_SECRET_SERVICE_TEST=1 "$1" --gtest_filter="SecretServiceCredentialStore.*"
' sh "$tests"
