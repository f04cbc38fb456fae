"""One RTMP connection, plain or tunnelled: handshake, chunking, protocol control, AMF0
commands (connect, calls both ways, _result and _error) and shared-object messages. It is the
Connection that applications see (testpeer.app_api)."""

from __future__ import annotations

import asyncio
import os
import struct
import time
from urllib.parse import urlsplit

from . import amf0
from .amf_types import AmfError
from .apps import (SO_RELEASE, SO_REQUEST_CHANGE, SO_REQUEST_REMOVE, SO_SEND_MESSAGE, SO_USE,
                   run_script)
from .recording import ReplayRun, describe
from .rtmp_chunks import (ABORT, ACK, AMF0_COMMAND, AMF0_DATA, AMF0_SHARED_OBJECT, AMF3_COMMAND,
                          AMF3_DATA, AMF3_SHARED_OBJECT, HANDSHAKE_SIZE, SET_CHUNK_SIZE,
                          SET_PEER_BANDWIDTH, USER_CONTROL, WINDOW_ACK_SIZE, ChunkReader,
                          ChunkWriter, Message, RtmpError)

SERVER_CHUNK_SIZE = 4096
SERVER_WINDOW = 2500000
CONTROL_CSID = 2
COMMAND_CSID = 3
MAX_PENDING_CALLS = 1000
CONTROL_TYPES = (SET_CHUNK_SIZE, ABORT, ACK, USER_CONTROL, WINDOW_ACK_SIZE, SET_PEER_BANDWIDTH)

# Paths whose connect records carry an access code, and which setting holds it.
ACCESS_CODES = (("/holdem_lobby/", "pc", "lobbyAccessCode"),
                ("/holdemv2/", "auth", "tableAuthCode"),
                ("/turneu_c1/", "auth", "tableAuthCode"),
                ("/turneu/", "auth", "tableAuthCode"))


def app_path_of(command: dict) -> str:
    app = command.get("app") if isinstance(command, dict) else None
    if not isinstance(app, str) or not app:
        tc = command.get("tcUrl") if isinstance(command, dict) else None
        app = urlsplit(tc).path if isinstance(tc, str) else ""
    app = app.split("?", 1)[0].strip("/")
    return "/" + app


class RtmpSession:
    def __init__(self, peer, transport, kind: str = "rtmp"):
        self.peer = peer
        self.transport = transport  # .write(bytes), .close()
        self.kind = kind
        self.id = peer.next_connection_id()
        self.state = "c0c1"
        self.inbuf = bytearray()
        self.reader = ChunkReader()
        self.writer = ChunkWriter()
        self.started = time.monotonic()
        self.bytes_in = 0
        self.acked = 0
        self.client_window = 0
        self.app_path = ""
        self.connect_args: list = []
        self.instance = None
        self.script = None
        self.connected = False
        self.closed = False
        self.next_tx = 1
        self.pending: dict[int, object] = {}
        self.calls_seen: list[str] = []
        self.call_event = asyncio.Event()
        self.tasks: list[asyncio.Task] = []
        self.track = None       # the recording of this session, when one runs
        self.replaying = None   # the recorded session played to this connection, if any
        self._closing = False

    # Connection (app_api) ------------------------------------------------------------------

    def send_call(self, name: str, *args) -> None:
        self._command(name, 0, None, *args)

    def call(self, name: str, *args, on_result=None) -> int:
        """A call that expects an answer: on_result(ok, value) runs when _result or _error arrives."""
        tx = self.next_tx
        self.next_tx += 1
        if on_result is not None and len(self.pending) < MAX_PENDING_CALLS:
            self.pending[tx] = on_result
        self._command(name, tx, None, *args)
        return tx

    def close(self) -> None:
        if self.closed:
            return
        self._closing = True
        if self.track is not None:
            self.track.add("out", {"kind": "close"})
        self.transport.close()
        self.connection_lost()

    def call_later(self, seconds: float, fn):
        return asyncio.get_running_loop().call_later(seconds, self._guarded, fn)

    def _guarded(self, fn):
        try:
            fn()
        except Exception:  # noqa: BLE001 - a failing app timer must not stop the loop
            self.peer.log.exception(self.app_path or 'rtmp')

    # Input ---------------------------------------------------------------------------------

    def feed(self, data: bytes):
        """Bytes from the client. Raises RtmpError for a broken stream (the caller closes)."""
        if self.closed:
            return
        self.bytes_in += len(data)
        if self.state != "open":
            self.inbuf += data
            if self.state == "c0c1" and self.inbuf and self.inbuf[0] != 3:
                raise RtmpError(f"unknown RTMP version {self.inbuf[0]}")
            if self.state == "c0c1" and len(self.inbuf) >= 1 + HANDSHAKE_SIZE:
                c1 = bytes(self.inbuf[1:1 + HANDSHAKE_SIZE])
                del self.inbuf[:1 + HANDSHAKE_SIZE]
                now = self._now()
                s1 = struct.pack(">II", now, 0) + os.urandom(HANDSHAKE_SIZE - 8)
                s2 = c1[:4] + struct.pack(">I", now) + c1[8:]
                self.transport.write(b"\x03" + s1 + s2)
                self.state = "c2"
            if self.state == "c2" and len(self.inbuf) >= HANDSHAKE_SIZE:
                del self.inbuf[:HANDSHAKE_SIZE]
                self.state = "open"
                data = bytes(self.inbuf)
                self.inbuf.clear()
            else:
                return
        self.reader.feed(data)
        for m in self.reader.messages():
            self._message(m)
            if self.closed:
                return
        if self.client_window and self.bytes_in - self.acked >= self.client_window:
            self.acked = self.bytes_in
            self._control(ACK, struct.pack(">I", self.bytes_in & 0xFFFFFFFF))

    def connection_lost(self):
        if self.closed:
            return
        self.closed = True
        if self.track is not None and not self._closing:
            self.track.add("in", {"kind": "close"})
        if self.replaying is not None:
            self.replaying.closed()
        else:
            for t in self.tasks:
                t.cancel()
        if self.instance is not None:
            if self in self.instance.conns:
                self.instance.conns.remove(self)
            for so in self.instance.objects.values():
                so.unsubscribe(self)
            app = self.instance.world_app() if self.connected and self.replaying is None else None
            if app is not None:
                try:
                    app.on_disconnect(self)
                except Exception:  # noqa: BLE001
                    self.peer.log.exception(self.app_path or 'rtmp')
        if self.connected:
            self.peer.log.add("rtmp-disconnect", app=self.app_path, conn=self.id)

    def _message(self, m: Message):
        t = m.type
        if self.track is not None:
            self.track.message("in", t, m.payload)
        if self.replaying is not None and t not in CONTROL_TYPES:
            self.replaying.client_message(describe(t, m.payload))
            return
        if t == SET_CHUNK_SIZE:
            if len(m.payload) < 4:
                raise RtmpError("short Set Chunk Size")
            self.reader.set_chunk_size(struct.unpack(">I", m.payload[:4])[0] & 0x7FFFFFFF)
        elif t == ABORT:
            if len(m.payload) >= 4:
                self.reader.abort(struct.unpack(">I", m.payload[:4])[0])
        elif t == ACK:
            pass
        elif t == USER_CONTROL:
            self._user_control(m.payload)
        elif t == WINDOW_ACK_SIZE:
            if len(m.payload) >= 4:
                self.client_window = struct.unpack(">I", m.payload[:4])[0]
        elif t == SET_PEER_BANDWIDTH:
            pass
        elif t in (AMF0_COMMAND, AMF3_COMMAND):
            payload = m.payload[1:] if t == AMF3_COMMAND and m.payload[:1] == b"\x00" else m.payload
            try:
                values = amf0.decode_all(payload)
            except AmfError as e:
                raise RtmpError(f"bad command: {e}") from None
            self._command_in(values)
        elif t in (AMF0_DATA, AMF3_DATA):
            try:
                values = amf0.decode_all(m.payload[1:] if t == AMF3_DATA else m.payload)
            except AmfError:
                values = []
            self.peer.log.add("rtmp-data", app=self.app_path, conn=self.id, args=values)
        elif t in (AMF0_SHARED_OBJECT, AMF3_SHARED_OBJECT):
            payload = m.payload[1:] if t == AMF3_SHARED_OBJECT and m.payload[:1] == b"\x00" else m.payload
            self._shared_object_in(payload)

    def _user_control(self, payload: bytes):
        if len(payload) < 2:
            return
        event = struct.unpack(">H", payload[:2])[0]
        if event == 6 and len(payload) >= 6:  # ping request: answer with the same time
            self._control(USER_CONTROL, struct.pack(">H", 7) + payload[2:6])
        elif event == 7:
            self.peer.log.add("rtmp-pong", app=self.app_path, conn=self.id)

    def ping(self):
        """Sends a ping request; the client answers with a ping response (logged)."""
        self._control(USER_CONTROL, struct.pack(">HI", 6, self._now()))

    # Commands ------------------------------------------------------------------------------

    def _command_in(self, values: list):
        if len(values) < 2 or not isinstance(values[0], str):
            raise RtmpError("command without a name and transaction id")
        name, tx = values[0], values[1]
        tx = int(tx) if isinstance(tx, (int, float)) and not isinstance(tx, bool) else 0
        command = values[2] if len(values) > 2 else None
        args = values[3:]
        if not self.connected:
            if name != "connect":
                raise RtmpError(f"{name!r} before connect")
            self._connect(tx, command if isinstance(command, dict) else {}, args)
            return
        if name in ("_result", "_error"):
            self.peer.log.add("rtmp-result", app=self.app_path, conn=self.id, name=name, tx=tx,
                              args=[command, *args])
            cb = self.pending.pop(tx, None)
            if cb is not None:
                try:
                    cb(name == "_result", args[0] if args else command)
                except Exception:  # noqa: BLE001
                    self.peer.log.exception(self.app_path or 'rtmp')
            return
        if name == "connect":
            raise RtmpError("second connect on one connection")
        self.peer.log.add("rtmp-call", app=self.app_path, conn=self.id, name=name, tx=tx, args=args)
        self.calls_seen.append(name)
        self.call_event.set()
        ok, value = True, None
        if self.script is not None and name in self.script.results:
            value = self.script.results[name]
        else:
            app = self.instance.world_app()
            if app is not None:
                try:
                    value = app.on_call(self, name, list(args))
                except Exception as e:  # noqa: BLE001 - a failing app method is an _error
                    self.peer.log.exception(self.app_path or 'rtmp')
                    ok, value = False, {"level": "error", "code": "NetConnection.Call.Failed",
                                        "description": str(e)}
        if tx:
            self._command("_result" if ok else "_error", tx, None, value)

    def _connect(self, tx: int, command: dict, args: list):
        self.app_path = app_path_of(command)
        self.connect_args = list(args)
        self.peer.log.add("rtmp-connect", app=self.app_path, conn=self.id, transport=self.kind,
                          command=command, args=args)
        if self.peer.recorder is not None:
            self.track = self.peer.recorder.open(self, list(args))
        record = args[0] if args and isinstance(args[0], dict) else {}
        for prefix, key, setting in ACCESS_CODES:
            if self.app_path.startswith(prefix):
                if record.get(key) != self.peer.settings.get(setting):
                    return self._reject(tx, "wrong access code")
                break
        self.instance = self.peer.apps.get(self.app_path)
        recorded = self.peer.scenario.replay_for(self.app_path)
        if recorded is not None:
            return self._connect_replay(tx, command, recorded)
        self.script = self.peer.scenario.app_for(self.app_path)
        if self.script is not None and self.script.reject is not None:
            return self._reject(tx, "rejected by the scenario", self.script.reject)
        app = self.instance.world_app()
        if app is None and self.script is None:
            return self._reject(tx, "no application at this path")
        if app is not None:
            try:
                refusal = app.on_connect(self, list(args))
            except Exception as e:  # noqa: BLE001
                self.peer.log.exception(self.app_path or 'rtmp')
                refusal = str(e)
            if refusal is not None:
                return self._reject(tx, "rejected by the application", refusal)
        self._accept(tx, command)
        if self.script is not None and self.script.steps:
            self.tasks.append(asyncio.get_running_loop().create_task(
                run_script(self, self.script, self.peer.log)))

    def _connect_replay(self, tx: int, command: dict, recorded: dict):
        """A connection that a recorded session answers, as it was answered when recorded."""
        if not recorded.get("accepted"):
            info = next((e.get("args", [None])[0] for e in recorded["entries"]
                         if e["dir"] == "out" and e.get("name") == "_error"), None)
            application = info.get("application") if isinstance(info, dict) else None
            return self._reject(tx, "rejected by the recording", application)
        self._accept(tx, command)
        self.replaying = ReplayRun(self, recorded, self.peer.scenario.replay, self.peer.log)
        self.tasks.append(asyncio.get_running_loop().create_task(self.replaying.run()))

    def _accept(self, tx: int, command: dict):
        self.connected = True
        if self.track is not None:
            self.track.data["accepted"] = True
        self.instance.conns.append(self)
        self._control(WINDOW_ACK_SIZE, struct.pack(">I", SERVER_WINDOW))
        self._control(SET_PEER_BANDWIDTH, struct.pack(">IB", SERVER_WINDOW, 2))
        self._control(USER_CONTROL, struct.pack(">HI", 0, 0))  # stream begin 0
        self._control(SET_CHUNK_SIZE, struct.pack(">I", SERVER_CHUNK_SIZE))
        self.writer.chunk_size = SERVER_CHUNK_SIZE
        encoding = command.get("objectEncoding", 0)
        self._command("_result", tx, {"fmsVer": "FMS/3,5,7,7009", "capabilities": 31.0, "mode": 1.0},
                      {"level": "status", "code": "NetConnection.Connect.Success",
                       "description": "Connection succeeded.", "objectEncoding": encoding})

    def _reject(self, tx: int, description: str, application=None):
        info = {"level": "error", "code": "NetConnection.Connect.Rejected", "description": description}
        if application is not None:
            info["application"] = application
        self.peer.log.add("rtmp-reject", app=self.app_path, conn=self.id, description=description)
        self._command("_error", tx, None, info)
        self.close()

    async def wait_for_call(self, name: str, timeout: float) -> bool:
        """Waits until the client calls `name` (since the last match), at most `timeout` s."""
        loop = asyncio.get_running_loop()
        deadline = loop.time() + timeout
        while True:
            if name in self.calls_seen:
                del self.calls_seen[:self.calls_seen.index(name) + 1]
                return True
            left = deadline - loop.time()
            if left <= 0 or self.closed:
                return False
            self.call_event.clear()
            try:
                await asyncio.wait_for(self.call_event.wait(), left)
            except asyncio.TimeoutError:
                pass

    # Shared objects ------------------------------------------------------------------------

    def _shared_object_in(self, payload: bytes):
        d = amf0.Decoder(payload)
        try:
            name = d.short_string()
            d.u32(), d.u32(), d.u32()  # version, persistence flags, reserved
            events = []
            while not d.at_end():
                kind = d.u8()
                length = d.u32()
                if length > d.remaining():
                    raise AmfError("shared-object event beyond the message")
                events.append((kind, amf0.Decoder(d.data, d.pos, d.pos + length)))
                d.pos += length
        except AmfError as e:
            raise RtmpError(f"bad shared-object message: {e}") from None
        if not self.connected:
            return
        so = self.instance.shared_object(name)
        for kind, ev in events:
            try:
                self._so_event(so, kind, ev)
            except AmfError as e:
                raise RtmpError(f"bad shared-object event: {e}") from None

    def _so_event(self, so, kind: int, ev: amf0.Decoder):
        log = self.peer.log
        if kind == SO_USE:
            log.add("so-use", app=self.app_path, conn=self.id, so=so.name)
            so.subscribe(self)
        elif kind == SO_RELEASE:
            log.add("so-release", app=self.app_path, conn=self.id, so=so.name)
            so.unsubscribe(self)
        elif kind in (SO_REQUEST_CHANGE, SO_REQUEST_REMOVE):
            key = ev.short_string()
            value = ev.value() if kind == SO_REQUEST_CHANGE else None
            accepted = True
            app = self.instance.world_app()
            if app is not None:
                try:
                    accepted = bool(app.on_shared_object_set(self, so, key, value))
                except Exception:  # noqa: BLE001
                    self.peer.log.exception(self.app_path or 'rtmp')
                    accepted = False
            log.add("so-request-change" if kind == SO_REQUEST_CHANGE else "so-request-remove",
                    app=self.app_path, conn=self.id, so=so.name, key=key, value=value, accepted=accepted)
            so.client_change(self, key, value, accepted)
        elif kind == SO_SEND_MESSAGE:
            values = []
            while not ev.at_end():
                values.append(ev.value())
            log.add("so-send", app=self.app_path, conn=self.id, so=so.name, args=values)
            if values and isinstance(values[0], str):
                so.send_message(values[0], *values[1:])

    def send_shared_object(self, body: bytes):
        if not self.closed:
            self._send(Message(AMF0_SHARED_OBJECT, body, 0, self._now(), COMMAND_CSID))

    # Output --------------------------------------------------------------------------------

    def _now(self) -> int:
        return int((time.monotonic() - self.started) * 1000) & 0xFFFFFFFF

    def _control(self, type_: int, payload: bytes):
        self._send(Message(type_, payload, 0, 0, CONTROL_CSID))

    def _command(self, name: str, tx: int, command, *args):
        self._send(Message(AMF0_COMMAND, amf0.encode(name, float(tx), command, *args), 0,
                           self._now(), COMMAND_CSID))

    def send_command(self, name: str, tx: int, command, *args):
        """Any command as it stands (a replayed callback, _result or _error)."""
        self._command(name, tx, command, *args)

    def send_data(self, *values):
        self._send(Message(AMF0_DATA, amf0.encode(*values), 0, self._now(), COMMAND_CSID))

    def _send(self, m: Message):
        if self.closed:
            return
        if self.track is not None:
            self.track.message("out", m.type, m.payload)
        self.transport.write(self.writer.write(m))
