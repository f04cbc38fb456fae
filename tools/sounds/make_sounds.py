#!/usr/bin/env python3
"""Makes the client's three sound effects: the click, the turn tick and the prize count.

They are the project's own short sounds, synthesised here from sine tones with a fast decay
(no samples, no randomness), so the same run always writes the same bytes. Each is written as
16-bit mono WAV at 22 050 Hz under <folder>/asset/, with the file names the client asks for;
the client's sound decoder goes by a file's content, not by its name.

Usage: make_sounds.py [folder]           writes the files (default: assets/ of the repository)
       make_sounds.py --check [folder]   exits 1 when the files there differ from what it makes
Python 3 standard library only.
"""
import io
import math
import pathlib
import struct
import sys
import wave

RATE = 22050
PEAK = 0.6  # of full scale: the effects never clip, also where tones overlap


def ping(freq, length_ms, decay_ms, start_ms=0.0, harmonic=0.0):
    """A struck tone: its samples by time, starting at start_ms, fading with decay_ms."""
    def sample(t_ms):
        t = t_ms - start_ms
        if t < 0 or t > length_ms:
            return 0.0
        envelope = math.exp(-t / decay_ms) * min(1.0, t / 1.5)  # a 1.5 ms attack, no click
        phase = 2 * math.pi * freq * t / 1000.0
        return envelope * (math.sin(phase) + harmonic * math.sin(2 * phase)) / (1 + harmonic)
    return sample


def render(voices, length_ms):
    frames = bytearray()
    count = int(RATE * length_ms / 1000)
    for n in range(count):
        t_ms = n * 1000.0 / RATE
        value = sum(v(t_ms) for v in voices)
        value = max(-1.0, min(1.0, value * PEAK))
        frames += struct.pack("<h", int(round(value * 32767)))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return out.getvalue()


def click():
    """A short bright tap: buttons, links and the settings popup."""
    return render([ping(1900, 40, 6, harmonic=0.4)], 40)


def tick():
    """Two wooden knocks, high then low: the player's turn."""
    return render([ping(1320, 70, 14, 0), ping(990, 70, 14, 70)], 150)


def prize_count():
    """Coins counted out: eight pings rising in pitch, the last one ringing longer."""
    voices = [ping(1000 * 2 ** (i / 12.0), 140 if i < 7 else 400, 40 if i < 7 else 120, i * 110, 0.25)
              for i in range(8)]
    return render(voices, 7 * 110 + 400)


EFFECTS = {
    "asset/click2.mp3": click,
    "asset/tick2.mp3": tick,
    "asset/ccrt2.mp3": prize_count,
}


def main(argv):
    check = "--check" in argv
    rest = [a for a in argv if a != "--check"]
    folder = pathlib.Path(rest[0]) if rest else pathlib.Path(__file__).resolve().parents[2] / "assets"
    stale = []
    for name, make in EFFECTS.items():
        path = folder / name
        data = make()
        if check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(str(path))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"{path}: {len(data)} bytes")
    if stale:
        print("not what make_sounds.py makes (run it again): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
