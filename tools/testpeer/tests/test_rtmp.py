"""RTMP over a real loopback socket: handshake, connect with access codes, calls both ways,
shared-object sync, chunking and protocol control, broken streams."""

import asyncio
import struct
import unittest

from tests.support import PeerTestCase, RtmpTestClient, TcpIO
from testpeer import amf0
from testpeer.amf_types import EcmaArray
from testpeer.peer import World

TABLE = "/holdemv2/c2m15"


class RecordingApp:
    def __init__(self, host, path):
        self.host = host
        self.path = path
        self.disconnects = 0
        self.results = []

    def on_connect(self, conn, args):
        if args and args[0].get("uname") == "banned":
            return {"reason": "banned"}
        return None

    def on_call(self, conn, name, args):
        if name == "fail":
            raise ValueError("boom")
        if name == "echo":
            return args
        if name == "askBack":
            conn.call("whoAreYou", 7, on_result=lambda ok, v: self.results.append((ok, v)))
        return None

    def on_disconnect(self, conn):
        self.disconnects += 1

    def on_shared_object_set(self, conn, so, key, value):
        return key != "locked"


def table_record(**extra):
    rec = EcmaArray([("type", "2"), ("mobil", 1.0), ("version", 144.0), ("roomId", 15.0),
                     ("uname", "play1a2b3c4d"), ("auth", "ta4x")])
    rec.update(extra)
    return rec


class RtmpTest(PeerTestCase):
    def make_world(self):
        self.apps = {}

        def factory(host, path):
            if path.startswith(("/holdemv2/", "/holdem_lobby/", "/turneu/")):
                self.apps[path] = RecordingApp(host, path)
                return self.apps[path]
            return None
        return World(app_factory=factory)

    def make_io(self):
        return TcpIO(self.peer.ports["rtmp"])

    async def client(self, path=TABLE, *args):
        c = self.track(RtmpTestClient(self.make_io()))
        await c.handshake()
        reply = await c.connect(path, *(args or (table_record(),)))
        return c, reply

    async def test_connect_and_calls_both_ways(self):
        c, reply = await self.client()
        self.assertEqual(reply[0], "_result")
        self.assertEqual(reply[3]["code"], "NetConnection.Connect.Success")
        # Protocol control came first: window ack size, peer bandwidth, stream begin, chunk size.
        self.assertEqual([t for t, _ in c.inbox if t in (1, 4, 5, 6)], [5, 6, 4, 1])
        self.assertEqual(c.in_chunk, 4096)
        [connect] = self.entries("rtmp-connect")
        self.assertEqual((connect["app"], connect["args"][0]["uname"]), (TABLE, "play1a2b3c4d"))

        await c.command("echo", 2, None, "x", 3.0)
        self.assertEqual(await c.expect_command("_result"), ["_result", 2.0, None, ["x", 3.0]])
        self.expected_errors = 1
        await c.command("fail", 3, None)
        err = await c.expect_command("_error")
        self.assertEqual((err[1], err[3]["code"]), (3.0, "NetConnection.Call.Failed"))
        await c.command("pingFromClient", 0, None, 4.0)  # no answer expected for tx 0
        await self.until(lambda: any(e["name"] == "pingFromClient" for e in self.entries("rtmp-call")))

        conn = self.apps[TABLE].host.connections()[0]
        conn.send_call("init", {"uid": 4.0, "cards": [{"nr": 14.0, "cl": 2.0}]})
        self.assertEqual(await c.expect_command("init"),
                         ["init", 0.0, None, {"uid": 4.0, "cards": [{"nr": 14.0, "cl": 2.0}]}])

        await c.command("askBack", 0, None)
        ask = await c.expect_command("whoAreYou")
        await c.command("_result", ask[1], None, "me")
        await self.until(lambda: self.apps[TABLE].results == [(True, "me")])

        await c.io.close()
        await self.until(lambda: self.apps[TABLE].disconnects == 1)
        self.assertEqual(len(self.entries("rtmp-disconnect")), 1)

    async def test_connects_that_are_refused(self):
        cases = [
            ("wrong table code", TABLE, table_record(auth="nope")),
            ("no table code", "/turneu_c1/c3m1", EcmaArray(uname="x")),
            ("wrong lobby code", "/holdem_lobby/1", EcmaArray(pc="tstlobby12xx")),
            ("no application", "/nothing/here", EcmaArray()),
            ("refused by the application", TABLE, table_record(uname="banned")),
        ]
        for name, path, record in cases:
            with self.subTest(name):
                c, reply = await self.client(path, record)
                self.assertEqual((reply[0], reply[3]["code"]), ("_error", "NetConnection.Connect.Rejected"))
                if name == "refused by the application":
                    self.assertEqual(reply[3]["application"], {"reason": "banned"})
                with self.assertRaises((EOFError, TimeoutError, ConnectionError)):
                    for _ in range(20):
                        await c.read_message()
        c, reply = await self.client("/holdem_lobby/2", EcmaArray(pc="tstlobby12ch"))
        self.assertEqual(reply[0], "_result")

    async def test_shared_object_sync(self):
        a, _ = await self.client()
        host = self.apps[TABLE].host
        users = host.shared_object("users")
        users.set("s1", {"name": "ana", "loc": 0.0})
        await a.send_message(19, a.so_body("users", [(1, b"")]))
        self.assertEqual(await a.expect_so("users"), [(11,), (8,), (4, "s1", {"name": "ana", "loc": 0.0})])

        b, _ = await self.client()
        await b.send_message(19, b.so_body("users", [(1, b"")]))
        await b.expect_so("users")
        users.set("s2", {"name": "bob"})
        for cl in (a, b):
            self.assertEqual(await cl.expect_so("users"), [(4, "s2", {"name": "bob"})])

        await a.send_message(19, a.so_body("users", [(3, a.so_key("s3") + amf0.encode(5.0))]))
        self.assertEqual(await a.expect_so("users"), [(5, "s3")])
        self.assertEqual(await b.expect_so("users"), [(4, "s3", 5.0)])
        self.assertEqual(users.data["s3"], 5.0)

        await a.send_message(19, a.so_body("users", [(3, a.so_key("locked") + amf0.encode(1.0))]))
        self.assertEqual(await a.expect_so("users"), [(9, "locked")])  # refused: back to "absent"
        self.assertNotIn("locked", users.data)

        users.delete("s1")
        users.send_message("gettext", "a", "b")
        for cl in (a, b):
            self.assertEqual(await cl.expect_so("users"), [(9, "s1")])
            self.assertEqual(await cl.expect_so("users"), [(6, ["gettext", "a", "b"])])

        await b.send_message(19, b.so_body("users", [(2, b"")]))
        await self.until(lambda: len(users.subscribers) == 1)
        kinds = [e["kind"] for e in self.peer.log.entries if e["kind"].startswith("so-")]
        self.assertEqual(kinds, ["so-use", "so-use", "so-request-change", "so-request-change", "so-release"])

    async def test_chunking_and_protocol_control(self):
        c, _ = await self.client()
        big = "x" * 5000
        await c.command("echo", 2, None, big)  # 128-byte chunks on the way in
        self.assertEqual((await c.expect_command("_result"))[3], [big])  # 4096-byte chunks back
        await c.set_chunk_size(1000)
        cases = [("2-byte chunk stream id", 70, 0), ("3-byte chunk stream id", 400, 0),
                 ("extended timestamp", 5, 0x1000000), ("extended timestamp, continued", 6, 0xFFFFFF)]
        for i, (name, csid, ts) in enumerate(cases):
            with self.subTest(name):
                await c.command("echo", 10 + i, None, name, "y" * 1500, csid=csid, timestamp=ts)
                self.assertEqual((await c.expect_command("_result"))[3], [name, "y" * 1500])

        await c.send_message(4, struct.pack(">HI", 6, 1234), csid=2)  # ping request
        m = await c.expect(lambda m: m[0] == 4 and m[1][:2] == b"\x00\x07")
        self.assertEqual(m[1], struct.pack(">HI", 7, 1234))
        self.peer.apps.all_connections()[0].ping()
        m = await c.expect(lambda m: m[0] == 4 and m[1][:2] == b"\x00\x06")
        await c.send_message(4, b"\x00\x07" + m[1][2:6], csid=2)
        await self.until(lambda: self.entries("rtmp-pong"))

        await c.send_message(5, struct.pack(">I", 1000), csid=2)  # window: ack every 1000 bytes
        await c.command("echo", 30, None, "z" * 1200)
        ack = await c.expect(lambda m: m[0] == 3)
        self.assertGreater(struct.unpack(">I", ack[1])[0], 3000)

    async def test_broken_streams_close_the_connection(self):
        cases = [
            ("wrong version", b"\x06" + bytes(1536), False),
            ("not RTMP at all", b"GET / HTTP/1.0\r\n\r\n", False),
            ("continuation header first", bytes([0x40 | 9]) + bytes(7), True),
            ("call before connect", None, True),
            ("message too large", bytes([0x03]) + b"\x00\x00\x00" + b"\xff\xff\xff" + b"\x14" + bytes(4), True),
        ]
        for name, data, after_handshake in cases:
            with self.subTest(name):
                c = self.track(RtmpTestClient(self.make_io()))
                if after_handshake:
                    await c.handshake()
                    if data is None:
                        await c.command("echo", 2, None)
                    else:
                        await c.io.send(data)
                else:
                    await c.io.open()
                    await c.io.send(data)
                with self.assertRaises((EOFError, ConnectionError, TimeoutError)):
                    for _ in range(10):
                        await asyncio.wait_for(c.read_message(), 3)
        self.assertGreaterEqual(len(self.entries("rtmp-error")), 5)


if __name__ == "__main__":
    unittest.main()
