#!/usr/bin/env bash
# Installs the packages, builds the client, starts the local test peer in the background and
# opens the client in a window against it. Closing the client stops the peer.
# Usage: scripts/run.sh [--no-install] [client switches...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--no-install" ]; then shift; else bash "$here/scripts/install-deps.sh"; fi
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target poker

run_dir="$here/tools/testpeer/run"
mkdir -p "$run_dir"
ports_file="$run_dir/ports.json"
rm -f "$ports_file"
python3 "$here/tools/testpeer/peer.py" --settings "$here/settings/local.ini" --run-dir "$run_dir" \
  --ports-file "$ports_file" >"$run_dir/peer.log" 2>&1 &
peer=$!
trap 'kill "$peer" 2>/dev/null || true; wait "$peer" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -s "$ports_file" ] && break
  if ! kill -0 "$peer" 2>/dev/null; then echo "the test peer did not start; see $run_dir/peer.log" >&2; exit 1; fi
  sleep 0.1
done
"$here/build/src/poker" --settings "$here/settings/local.ini" "$@"
