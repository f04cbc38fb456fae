#!/usr/bin/env bash
# Process start to first frame: starts the client RUNS times (default 20) in a window (SDL's
# dummy video driver unless SDL_VIDEODRIVER says otherwise) and times, from just before the
# process is started, the moment it reports its first frame shown; prints the median, the
# fastest and the slowest run in milliseconds.
# Usage: bench/first_frame.sh [client binary, default build/src/poker] [runs]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
client="${1:-$here/build/src/poker}"
runs="${2:-20}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
python3 - "$client" "$runs" <<'PY'
import statistics, subprocess, sys, time

client, runs = sys.argv[1], int(sys.argv[2])
times = []
for _ in range(runs):
    start = time.perf_counter()
    proc = subprocess.Popen([client, "--frames", "2"], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    shown = None
    for line in proc.stderr:
        if "first frame shown" in line:
            shown = (time.perf_counter() - start) * 1000
            break
    proc.stderr.close()
    proc.wait()
    if shown is None:
        sys.exit("the client never reported its first frame")
    times.append(shown)
print("first frame after start: median %.1f ms, fastest %.1f ms, slowest %.1f ms (%d runs)"
      % (statistics.median(times), min(times), max(times), runs))
PY
