"""Test support: a peer on free loopback ports inside the test's event loop, the key material
made once per test run, and a tiny RTMP client (plain or tunnelled) with chunking of its own."""

from __future__ import annotations

import asyncio
import atexit
import http.client
import os
import shutil
import struct
import tempfile
import unittest

from testpeer import amf0, certs
from testpeer.peer import Peer, World
from testpeer.scenario import Scenario

SETTINGS = {
    "servicesHost": "127.0.0.1:1",
    "serviceAccessCode": "tstcod7",
    "lobbyAccessCode": "tstlobby12ch",
    "tableAuthCode": "ta4x",
}

_material = {}


def key_material() -> dict:
    """TLS files in a folder of their own, made once for the whole run (openssl is slow)."""
    if not _material:
        d = tempfile.mkdtemp(prefix="peer-test-keys-")
        atexit.register(shutil.rmtree, d, True)
        _material.update(certs.make_tls(d), run_dir=d)
    return _material


class PeerTestCase(unittest.IsolatedAsyncioTestCase):
    """Runs a peer with the world from make_world() on free ports for every test."""

    @classmethod
    def setUpClass(cls):
        key_material()

    def make_world(self) -> World:
        return World()

    async def asyncSetUp(self):
        keys = key_material()
        self.peer = Peer(dict(SETTINGS), keys["run_dir"], {}, world=self.make_world(), echo=False)
        self.peer.tls = {k: keys[k] for k in ("ca", "cert", "key")}
        await self.peer.start()
        self.clients = []
        self.expected_errors = 0

    async def asyncTearDown(self):
        for c in self.clients:
            try:
                await c.io.close()
            except (OSError, EOFError, AttributeError):
                pass
        await self.peer.stop()
        self.assertEqual(self.expected_errors, len(self.entries("peer-error")), self.entries("peer-error"))

    def track(self, client):
        self.clients.append(client)
        return client

    def load_scenario(self, data: dict):
        self.peer.scenario = Scenario(data)

    def entries(self, kind: str) -> list:
        return self.peer.log.select(kind=kind)

    async def until(self, predicate, timeout: float = 3.0):
        loop = asyncio.get_running_loop()
        end = loop.time() + timeout
        while not predicate():
            if loop.time() > end:
                raise AssertionError("condition not met in time")
            await asyncio.sleep(0.01)


class DemoPeerTestCase(PeerTestCase):
    """A peer serving the demo world, with the guest PLAYER signed up."""

    PLAYER = "play1a2b3c4d"

    def make_world(self) -> World:
        import random

        from testpeer.demo import build_world
        from tests.test_demo_startup import SETTINGS as DEMO_SETTINGS, guest_form
        w = build_world(dict(SETTINGS, **DEMO_SETTINGS), rng=random.Random(3))
        w.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name=self.PLAYER))
        self.demo = w
        return World(w.gateway, w.remoting, w.app_factory, w.control)


# --- A tiny RTMP client -------------------------------------------------------------------

class TcpIO:
    def __init__(self, port: int):
        self.port = port

    async def open(self):
        self.reader, self.writer = await asyncio.open_connection("127.0.0.1", self.port)

    async def send(self, data: bytes):
        self.writer.write(data)
        await self.writer.drain()

    async def recv(self) -> bytes:
        data = await self.reader.read(65536)
        if not data:
            raise EOFError("connection closed")
        return data

    async def close(self):
        self.writer.close()
        try:
            await self.writer.wait_closed()
        except (OSError, ConnectionError):
            pass


class TunnelIO:
    """RTMPT: every send and poll is one HTTP POST; replies start with the interval byte."""

    def __init__(self, port: int):
        self.port = port
        self.seq = 0
        self.intervals: list[int] = []
        self.closed = False

    def _post(self, path: str, body: bytes) -> tuple[int, bytes, str]:
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        c.request("POST", path, body, {"Content-Type": "application/x-fcs"})
        r = c.getresponse()
        data = r.read()
        c.close()
        return r.status, data, r.getheader("Content-Type", "")

    async def post(self, path: str, body: bytes = b""):
        return await asyncio.to_thread(self._post, path, body)

    async def open(self):
        status, body, ctype = await self.post("/open/1", b"\x00")
        assert status == 200 and ctype == "application/x-fcs", (status, ctype)
        self.sid = body.decode().strip()
        self.pending = b""

    async def _exchange(self, cmd: str, body: bytes = b"") -> bytes:
        self.seq += 1
        status, data, _ = await self.post(f"/{cmd}/{self.sid}/{self.seq}", body)
        if status != 200:
            self.closed = True
            raise EOFError(f"tunnel answered {status}")
        self.intervals.append(data[0])
        return data[1:]

    async def send(self, data: bytes):
        self.pending += await self._exchange("send", data)

    async def recv(self) -> bytes:
        for _ in range(500):
            if self.pending:
                out, self.pending = self.pending, b""
                return out
            self.pending += await self._exchange("idle")
            if not self.pending:
                await asyncio.sleep(0.01)
        raise TimeoutError("nothing from the tunnel")

    async def close(self):
        if not self.closed:
            self.seq += 1
            await self.post(f"/close/{self.sid}/{self.seq}")


def chunk_header(fmt: int, csid: int) -> bytes:
    if csid < 64:
        return bytes([(fmt << 6) | csid])
    if csid < 320:
        return bytes([fmt << 6, csid - 64])
    return bytes([(fmt << 6) | 1, (csid - 64) & 0xFF, (csid - 64) >> 8])


class RtmpTestClient:
    def __init__(self, io):
        self.io = io
        self.buf = bytearray()
        self.in_chunk = 128
        self.out_chunk = 128
        self.streams: dict[int, dict] = {}
        self.inbox: list[tuple[int, bytes]] = []
        self.ts = 0

    async def handshake(self):
        await self.io.open()
        c1 = struct.pack(">II", 0, 0) + (bytes(range(256)) * 6)[:1528]
        await self.io.send(b"\x03" + c1)
        s = await self._read_exact(1 + 1536 * 2)
        assert s[0] == 3
        s1, s2 = s[1:1537], s[1537:]
        assert s2[8:] == c1[8:], "S2 must echo C1"
        await self.io.send(s1)  # C2 echoes S1

    async def _read_exact(self, n: int) -> bytes:
        while len(self.buf) < n:
            self.buf += await self.io.recv()
        out = bytes(self.buf[:n])
        del self.buf[:n]
        return out

    # Output
    async def send_message(self, type_: int, payload: bytes, csid: int = 3, stream_id: int = 0,
                           timestamp: int | None = None):
        ts = self.ts if timestamp is None else timestamp
        ext = ts >= 0xFFFFFF
        out = bytearray(chunk_header(0, csid))
        out += (0xFFFFFF if ext else ts).to_bytes(3, "big") + len(payload).to_bytes(3, "big")
        out += bytes([type_]) + struct.pack("<I", stream_id)
        if ext:
            out += struct.pack(">I", ts)
        for i in range(0, max(len(payload), 1), self.out_chunk):
            if i:
                out += chunk_header(3, csid)
                if ext:
                    out += struct.pack(">I", ts)
            out += payload[i:i + self.out_chunk]
        await self.io.send(bytes(out))

    async def set_chunk_size(self, n: int):
        await self.send_message(1, struct.pack(">I", n), csid=2)
        self.out_chunk = n

    async def command(self, name: str, tx: float, obj, *args, **kw):
        await self.send_message(20, amf0.encode(name, float(tx), obj, *args), **kw)

    async def connect(self, app: str, *args):
        await self.command("connect", 1, {"app": app.strip("/"), "flashVer": "LNX 11,1,102,55",
                                          "tcUrl": f"rtmp://127.0.0.1/{app.strip('/')}",
                                          "objectEncoding": 0.0}, *args)
        return await self.expect_command("_result", "_error")

    # Input
    async def read_message(self) -> tuple[int, bytes]:
        while True:
            if self.inbox:
                return self.inbox.pop(0)
            m = self._parse()
            if m is None:
                self.buf += await self.io.recv()
                continue
            if m is True:
                continue
            if m[0] == 1:
                self.in_chunk = struct.unpack(">I", m[1])[0]
            return m

    def _parse(self):
        b = self.buf
        if len(b) < 1:
            return None
        fmt, csid, pos = b[0] >> 6, b[0] & 0x3F, 1
        if csid == 0:
            if len(b) < 2:
                return None
            csid, pos = 64 + b[1], 2
        elif csid == 1:
            if len(b) < 3:
                return None
            csid, pos = 64 + b[1] + 256 * b[2], 3
        size = (11, 7, 3, 0)[fmt]
        if len(b) < pos + size:
            return None
        st = dict(self.streams.get(csid, {"len": 0, "type": 0, "data": b"", "ext": False}))
        ts = None
        if fmt <= 2:
            ts = int.from_bytes(b[pos:pos + 3], "big")
        if fmt <= 1:
            st["len"] = int.from_bytes(b[pos + 3:pos + 6], "big")
            st["type"] = b[pos + 6]
        pos += size
        ext = (ts == 0xFFFFFF) if ts is not None else st["ext"]
        if ext:
            if len(b) < pos + 4:
                return None
            pos += 4
        st["ext"] = ext
        n = min(self.in_chunk, st["len"] - len(st["data"]))
        if len(b) < pos + n:
            return None
        st["data"] += bytes(b[pos:pos + n])
        del b[:pos + n]
        if len(st["data"]) == st["len"]:
            msg = (st["type"], st["data"])
            st["data"] = b""
            self.streams[csid] = st
            return msg
        self.streams[csid] = st
        return True

    async def expect(self, predicate, limit: int = 100):
        """Reads messages until one matches; those passed over stay in order for later reads."""
        skipped = []
        try:
            for _ in range(limit):
                m = await asyncio.wait_for(self.read_message(), 5)
                if predicate(m):
                    return m
                skipped.append(m)
            raise AssertionError("no matching message")
        finally:
            self.inbox[:0] = skipped

    async def expect_command(self, *names):
        m = await self.expect(lambda m: m[0] == 20 and amf0.decode_all(m[1])[0] in names)
        return amf0.decode_all(m[1])

    # Shared objects
    @staticmethod
    def so_body(name: str, events: list[tuple[int, bytes]]) -> bytes:
        raw = name.encode()
        out = struct.pack(">H", len(raw)) + raw + struct.pack(">III", 0, 0, 0)
        for kind, data in events:
            out += struct.pack(">BI", kind, len(data)) + data
        return out

    @staticmethod
    def so_events(payload: bytes) -> tuple[str, list]:
        d = amf0.Decoder(payload)
        name = d.short_string()
        d.u32(), d.u32(), d.u32()
        events = []
        while not d.at_end():
            kind, length = d.u8(), d.u32()
            ev = amf0.Decoder(d.data, d.pos, d.pos + length)
            d.pos += length
            if kind in (4, 3):
                events.append((kind, ev.short_string(), ev.value()))
            elif kind in (5, 9, 10):
                events.append((kind, ev.short_string()))
            elif kind == 6:
                vals = []
                while not ev.at_end():
                    vals.append(ev.value())
                events.append((kind, vals))
            else:
                events.append((kind,))
        return name, events

    async def expect_so(self, name: str):
        m = await self.expect(lambda m: m[0] == 19 and self.so_events(m[1])[0] == name)
        return self.so_events(m[1])[1]

    @staticmethod
    def so_key(key: str) -> bytes:
        raw = key.encode()
        return struct.pack(">H", len(raw)) + raw
