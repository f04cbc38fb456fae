"""Recordings of RTMP sessions: every message both ways, as JSON, with its time since the
recording began; and their replay, which plays the server's side of each recorded session back
to a client and checks what the client sends at each step.

A recording is {"format": "testpeer-recording", "version": 1, "sessions": [...]}; a session is
{"app", "transport", "start", "accepted", "entries"}; an entry is {"t", "dir" ("in" from the
client, "out" to it), "kind", ...}:

- "connect": the client's connect command (args: its connect record, access codes redacted)
- "command": name, tx, command, args (calls, callbacks, _result and _error)
- "data": args;  "so": so, version, events [{"type", "key"?, "value"?, "args"?}]
- "control": what, value (chunk size, acknowledgements, window, bandwidth, user control)
- "close": the side named by dir closed the connection
Values use the scenario markers ($ecma, $date, $bytes, $undefined).
"""

from __future__ import annotations

import asyncio
import base64
import fnmatch
import json
import os
import struct
import time

from . import amf0
from .amf_types import UNDEFINED, AmfDate, AmfError, EcmaArray, from_jsonable

FORMAT = "testpeer-recording"
DEFAULT_APPS = ("/holdemv2/*", "/turneu/*", "/turneu_c1/*")
REDACTED = "<redacted>"
# Connect-record keys whose values are secrets of the deployment or of the player.
SECRET_KEYS = ("auth", "pc", "pass", "cod", "parola")
MAX_SESSIONS = 200
MAX_ENTRIES = 50000

COMMAND_TYPES = {20: False, 17: True}   # type -> AMF3 (a leading format byte)
DATA_TYPES = {18: False, 15: True}
SO_TYPES = {19: False, 16: True}
CONTROL_NAMES = {1: "set-chunk-size", 2: "abort", 3: "ack", 4: "user-control", 5: "window",
                 6: "bandwidth"}
SO_EVENTS = {1: "use", 2: "release", 3: "request-change", 4: "change", 5: "success",
             6: "message", 7: "status", 8: "clear", 9: "remove", 10: "request-remove",
             11: "use-success"}
SO_CODES = {v: k for k, v in SO_EVENTS.items()}
KEYED_EVENTS = {"request-change", "change", "success", "remove", "request-remove"}
VALUED_EVENTS = {"request-change", "change"}


class RecordingError(ValueError):
    pass


# -- values ----------------------------------------------------------------------------------

def to_record(value, depth: int = 0):
    """A decoded AMF value as JSON that from_jsonable turns back into the same value."""
    if depth > 64:
        raise RecordingError("value nested too deeply")
    if value is UNDEFINED:
        return {"$undefined": True}
    if isinstance(value, AmfDate):
        return {"$date": value.millis}
    if isinstance(value, (bytes, bytearray)):
        return {"$bytes": base64.b64encode(bytes(value)).decode("ascii")}
    if isinstance(value, EcmaArray):
        inner = {str(i): to_record(v, depth + 1) for i, v in enumerate(value.dense)}
        inner.update({str(k): to_record(v, depth + 1) for k, v in value.items()})
        return {"$ecma": inner}
    if isinstance(value, dict):
        return {str(k): to_record(v, depth + 1) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [to_record(v, depth + 1) for v in value]
    if isinstance(value, float) and value.is_integer() and abs(value) < 2 ** 53:
        return int(value)
    return value


def redact(value):
    """The connect record with the values of secret keys replaced."""
    if isinstance(value, dict):
        inner = value.get("$ecma") if set(value) == {"$ecma"} else None
        if isinstance(inner, dict):
            return {"$ecma": redact(inner)}
        return {k: (REDACTED if k in SECRET_KEYS and v not in ("", None) else redact(v))
                for k, v in value.items()}
    if isinstance(value, list):
        return [redact(v) for v in value]
    return value


# -- messages --------------------------------------------------------------------------------

def describe(type_: int, payload: bytes) -> dict:
    """One RTMP message as a recording entry (without t and dir)."""
    try:
        if type_ in COMMAND_TYPES:
            values = amf0.decode_all(_body(payload, COMMAND_TYPES[type_]))
            name = values[0] if values and isinstance(values[0], str) else ""
            tx = values[1] if len(values) > 1 and isinstance(values[1], (int, float)) else 0
            return {"kind": "command", "name": name, "tx": int(tx),
                    "command": to_record(values[2] if len(values) > 2 else None),
                    "args": to_record(values[3:])}
        if type_ in DATA_TYPES:
            return {"kind": "data", "args": to_record(amf0.decode_all(_body(payload, DATA_TYPES[type_])))}
        if type_ in SO_TYPES:
            return _describe_so(_body(payload, SO_TYPES[type_]))
        if type_ in CONTROL_NAMES:
            return _describe_control(type_, payload)
    except (AmfError, IndexError, struct.error) as e:
        return {"kind": "undecodable", "type": type_, "error": str(e)}
    return {"kind": "other", "type": type_, "size": len(payload)}


def _body(payload: bytes, amf3: bool) -> bytes:
    return payload[1:] if amf3 and payload[:1] == b"\x00" else payload


def _describe_control(type_: int, payload: bytes) -> dict:
    entry = {"kind": "control", "what": CONTROL_NAMES[type_]}
    if type_ == 4 and len(payload) >= 2:
        entry["event"] = struct.unpack(">H", payload[:2])[0]
        entry["value"] = struct.unpack(">I", payload[2:6])[0] if len(payload) >= 6 else 0
    elif len(payload) >= 4:
        entry["value"] = struct.unpack(">I", payload[:4])[0]
    return entry


def _describe_so(payload: bytes) -> dict:
    d = amf0.Decoder(payload)
    name = d.short_string()
    version = d.u32()
    d.u32(), d.u32()
    events = []
    while not d.at_end():
        code = d.u8()
        length = d.u32()
        if length > d.remaining():
            raise AmfError("shared-object event beyond the message")
        ev = amf0.Decoder(d.data, d.pos, d.pos + length)
        d.pos += length
        kind = SO_EVENTS.get(code, str(code))
        event: dict = {"type": kind}
        if kind in KEYED_EVENTS:
            event["key"] = ev.short_string()
        if kind in VALUED_EVENTS:
            event["value"] = to_record(ev.value())
        elif kind in ("message", "status"):
            values = []
            while not ev.at_end():
                values.append(ev.value() if kind == "message" else ev.short_string())
            event["args"] = to_record(values)
        events.append(event)
    return {"kind": "so", "so": name, "version": version, "events": events}


def encode_so(entry: dict) -> bytes:
    """The body of a shared-object message from its entry."""
    out = bytearray()
    for event in entry.get("events", []):
        kind = event.get("type")
        code = SO_CODES.get(kind)
        if code is None:
            raise RecordingError(f"unknown shared-object event {kind!r}")
        data = bytearray()
        if kind in KEYED_EVENTS:
            data += _key(str(event.get("key", "")))
        if kind in VALUED_EVENTS:
            data += amf0.encode(from_jsonable(event.get("value")))
        elif kind == "message":
            data += amf0.encode(*from_jsonable(event.get("args", [])))
        elif kind == "status":
            for text in event.get("args", []):
                data += _key(str(text))
        out += struct.pack(">BI", code, len(data)) + data
    head = _key(str(entry.get("so", ""))) + struct.pack(">III", int(entry.get("version", 0)) & 0xFFFFFFFF, 0, 0)
    return head + bytes(out)


def _key(text: str) -> bytes:
    raw = text.encode("utf-8")
    return struct.pack(">H", len(raw)) + raw


# -- recording -------------------------------------------------------------------------------

class Track:
    """The entries of one recorded session."""

    def __init__(self, recorder: "Recorder", session, connect_args: list):
        self.recorder = recorder
        self.data = {"app": session.app_path, "transport": session.kind,
                     "start": recorder.now(), "accepted": False, "entries": []}
        self.add("in", {"kind": "connect", "args": redact(to_record(connect_args))})

    def add(self, direction: str, entry: dict):
        entries = self.data["entries"]
        if len(entries) < MAX_ENTRIES:
            entries.append({"t": round(self.recorder.now(), 4), "dir": direction, **entry})

    def message(self, direction: str, type_: int, payload: bytes):
        self.add(direction, describe(type_, payload))


class Recorder:
    """Records every session whose application path matches one of the patterns, from its
    connect on, until it is stopped."""

    def __init__(self, file: str, patterns=DEFAULT_APPS, clock=time.monotonic):
        self.file = file
        self.patterns = list(patterns)
        self.clock = clock
        self.began = clock()
        self.sessions: list[dict] = []

    def now(self) -> float:
        return self.clock() - self.began

    def wants(self, app_path: str) -> bool:
        return any(fnmatch.fnmatchcase(app_path, p) for p in self.patterns)

    def open(self, session, connect_args: list) -> Track | None:
        if not self.wants(session.app_path) or len(self.sessions) >= MAX_SESSIONS:
            return None
        track = Track(self, session, connect_args)
        self.sessions.append(track.data)
        return track

    def to_json(self) -> dict:
        return {"format": FORMAT, "version": 1, "apps": self.patterns, "sessions": self.sessions}

    def save(self) -> str:
        folder = os.path.dirname(os.path.abspath(self.file))
        os.makedirs(folder, exist_ok=True)
        tmp = self.file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(self.to_json(), f, indent=1, ensure_ascii=False)
        os.replace(tmp, self.file)
        return self.file


def load_recording(path: str) -> list[dict]:
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        raise RecordingError(f"cannot load the recording {path}: {e}") from None
    if not isinstance(data, dict) or data.get("format") != FORMAT:
        raise RecordingError(f"{path}: not a recording of the test peer")
    sessions = data.get("sessions")
    if not isinstance(sessions, list):
        raise RecordingError(f"{path}: sessions must be a list")
    for i, s in enumerate(sessions):
        if not (isinstance(s, dict) and isinstance(s.get("app"), str) and isinstance(s.get("entries"), list)):
            raise RecordingError(f"{path}: session {i} needs an app and entries")
        if not all(isinstance(e, dict) and e.get("dir") in ("in", "out") and isinstance(e.get("t"), (int, float))
                   for e in s["entries"]):
            raise RecordingError(f"{path}: session {i} has an entry without t and dir")
    return sessions


# -- replay ----------------------------------------------------------------------------------

CHECKS = ("strict", "names", "log")


class Replay:
    """A recording served as a scenario: each new connection to an application path takes the
    next unused recorded session of that path."""

    KEYS = {"file", "check", "speed", "timeout", "ignore", "echo"}

    def __init__(self, data: dict, base_dir: str):
        if not isinstance(data, dict) or set(data) - self.KEYS:
            raise RecordingError(f"replay: an object with the keys {sorted(self.KEYS)}")
        if not isinstance(data.get("file"), str):
            raise RecordingError("replay: needs a file")
        path = data["file"] if os.path.isabs(data["file"]) else os.path.join(base_dir, data["file"])
        self.sessions = load_recording(path)
        self.check = data.get("check", "strict")
        self.speed = data.get("speed", 1.0)
        self.timeout = data.get("timeout", 10.0)
        ignore = data.get("ignore", ["pingFromClient", "pingReceived"])
        echo = data.get("echo", {"pingFromClient": "pingReceived"})
        if not (isinstance(ignore, list) and all(isinstance(n, str) for n in ignore)):
            raise RecordingError("replay.ignore: a list of call names")
        if not (isinstance(echo, dict) and all(isinstance(v, str) for v in echo.values())):
            raise RecordingError("replay.echo: an object of call name to callback name")
        self.ignore, self.echo = set(ignore), dict(echo)
        if self.check not in CHECKS:
            raise RecordingError(f"replay.check: one of {CHECKS}")
        for key in ("speed", "timeout"):
            v = getattr(self, key)
            if isinstance(v, bool) or not isinstance(v, (int, float)) or v < 0:
                raise RecordingError(f"replay.{key}: a number of 0 or more")
        self.used: set[int] = set()

    def serves(self, app_path: str) -> bool:
        return any(s["app"] == app_path for s in self.sessions)

    def claim(self, app_path: str) -> dict | None:
        for i, s in enumerate(self.sessions):
            if i not in self.used and s["app"] == app_path:
                self.used.add(i)
                return s
        return None


class ReplayRun:
    """Plays one recorded session to one connection: server entries are sent with their
    recorded spacing (divided by the speed), client entries are waited for and compared."""

    def __init__(self, session, recorded: dict, replay: Replay, log):
        self.session = session
        self.recorded = recorded
        self.replay = replay
        self.log = log
        self.inbox: list[dict] = []
        self.arrived = asyncio.Event()
        self.txmap: dict[int, int] = {}
        self.ended = asyncio.Event()
        self.done = False

    # What the connection hands over ------------------------------------------------------

    def client_message(self, entry: dict):
        name = entry.get("name")
        if entry["kind"] == "command" and name in self.replay.echo:
            self.session.send_call(self.replay.echo[name])
        if entry["kind"] == "command" and name in self.replay.ignore:
            return
        self.inbox.append(entry)
        self.arrived.set()

    def closed(self):
        self.ended.set()
        self.arrived.set()

    # The run ------------------------------------------------------------------------------

    def steps(self) -> list[dict]:
        entries = self.recorded["entries"]
        out, connect_tx_answered = [], False
        for e in entries:
            kind = e.get("kind")
            if kind in ("connect", "control", "other", "undecodable"):
                continue
            if kind == "command" and e.get("name") in self.replay.ignore:
                continue
            if (not connect_tx_answered and e["dir"] == "out" and kind == "command"
                    and e.get("name") in ("_result", "_error")):
                connect_tx_answered = True  # the connection answered the connect itself
                continue
            out.append(e)
        return out

    async def run(self):
        steps = self.steps()
        previous = next((e["t"] for e in self.recorded["entries"] if e.get("kind") == "connect"), 0.0)
        try:
            for i, step in enumerate(steps):
                if self.session.closed and not (step["dir"] == "in" and step["kind"] == "close"):
                    if self._closed_in_time(steps, i):
                        break
                    self._log(i, step, "closed")
                    return
                if step["dir"] == "out":
                    if self.replay.speed:
                        await self._pause(max(0.0, step["t"] - previous) / self.replay.speed)
                        if self.session.closed:
                            # The client may have closed during the pause where it did when
                            # recorded, with only server messages left before its close.
                            if self._closed_in_time(steps, i):
                                break
                            self._log(i, step, "closed")
                            return
                    self._send(step)
                    self._log(i, step, "sent")
                    if step["kind"] == "close":
                        return
                elif not await self._expect(i, step):
                    return
                previous = step["t"]
            self._finish()
        except asyncio.CancelledError:
            pass
        finally:
            self.done = True

    def _closed_in_time(self, steps: list[dict], start: int) -> bool:
        """The client closed where the recorded client did: only server messages, which can no
        longer be sent, stand before the recorded close."""
        for j in range(start, len(steps)):
            step = steps[j]
            if step["dir"] == "in":
                if step["kind"] == "close":
                    self._log(j, step, "ok")
                    return True
                return False
        return False

    async def _pause(self, seconds: float):
        """Waits, but no longer than the connection lasts."""
        try:
            await asyncio.wait_for(self.ended.wait(), seconds)
        except asyncio.TimeoutError:
            pass

    def _finish(self):
        left = [e.get("name") or e.get("so") or e["kind"] for e in self.inbox]
        self.log.add("replay", app=self.session.app_path, conn=self.session.id, result="done",
                     unmatched=left)

    def _log(self, i: int, step: dict, result: str, **more):
        self.log.add("replay", app=self.session.app_path, conn=self.session.id, step=i,
                     dir=step["dir"], what=step.get("name") or step.get("so") or step["kind"],
                     result=result, **more)

    def _send(self, step: dict):
        s = self.session
        kind = step["kind"]
        if kind == "command":
            tx = int(step.get("tx", 0))
            if step.get("name") in ("_result", "_error"):
                tx = self.txmap.get(tx, tx)
            s.send_command(step["name"], tx, from_jsonable(step.get("command")),
                           *from_jsonable(step.get("args", [])))
        elif kind == "data":
            s.send_data(*from_jsonable(step.get("args", [])))
        elif kind == "so":
            s.send_shared_object(encode_so(step))
        elif kind == "close":
            s.close()

    async def _expect(self, i: int, step: dict) -> bool:
        """Waits for the client's message of this step; False stops the replay."""
        loop = asyncio.get_running_loop()
        deadline = loop.time() + self.replay.timeout
        while True:
            if step["kind"] == "close" and self.session.closed:
                self._log(i, step, "ok")
                return True
            got = self._take(step)
            if got is not None:
                return self._compare(i, step, got)
            left = deadline - loop.time()
            if left <= 0 or (self.session.closed and step["kind"] != "close"):
                self._log(i, step, "timeout")
                return self.replay.check == "log"
            self.arrived.clear()
            try:
                await asyncio.wait_for(self.arrived.wait(), left)
            except asyncio.TimeoutError:
                pass

    def _take(self, step: dict) -> dict | None:
        for j, e in enumerate(self.inbox):
            if e["kind"] == step["kind"] and e.get("name") == step.get("name") and e.get("so") == step.get("so"):
                return self.inbox.pop(j)
        return None

    def _compare(self, i: int, step: dict, got: dict) -> bool:
        if step["kind"] == "command" and step.get("tx"):
            self.txmap[int(step["tx"])] = int(got.get("tx", 0))
        if self.replay.check == "names":
            self._log(i, step, "ok")
            return True
        keys = ("args", "command") if step["kind"] == "command" else ("args", "events")
        expected = {k: step.get(k) for k in keys if k in step}
        actual = {k: got.get(k) for k in keys if k in step}
        if expected == actual:
            self._log(i, step, "ok")
            return True
        self._log(i, step, "mismatch", expected=expected, got=actual)
        return self.replay.check == "log"
