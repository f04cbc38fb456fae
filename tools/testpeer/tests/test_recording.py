"""Recording table sessions and replaying them: a recording of two sessions (the first closed by
the server) is played back to new clients, which get the same server messages; a client that
sends something else is caught."""

import asyncio
import json
import os
import tempfile
import unittest

from tests.support import PeerTestCase, RtmpTestClient, TcpIO
from tests.test_rtmp import table_record
from testpeer.peer import World
from testpeer.scenario import Scenario, ScenarioError

TABLE = "/holdemv2/c1m1"


class DealerApp:
    def __init__(self, host):
        host.shared_object("users").set("p1", {"name": "ana", "loc": 3})

    def on_connect(self, conn, args):
        return None

    def on_call(self, conn, name, args):
        if name == "hello":
            conn.send_call("init", {"uid": 1, "flop": []})
            return {"seen": args[0]}
        return None

    def on_disconnect(self, conn):
        pass

    def on_shared_object_set(self, conn, so, key, value):
        return False


class RecordingTest(PeerTestCase):
    def make_world(self):
        return World(app_factory=lambda host, path: DealerApp(host) if path == TABLE else None)

    async def client(self):
        c = self.track(RtmpTestClient(TcpIO(self.peer.ports["rtmp"])))
        await c.handshake()
        reply = await c.connect(TABLE, table_record())
        self.assertEqual(reply[0], "_result")
        return c

    async def first_session(self, c, value=5):
        """Subscribes to users, calls hello; returns what the server sent back."""
        await c.send_message(19, c.so_body("users", [(1, b"")]))
        slots = await c.expect_so("users")
        await c.command("hello", 2, None, value)
        result = await c.expect_command("_result")
        init = await c.expect_command("init")
        return slots, result[3], init[3]

    async def closed(self, c):
        with self.assertRaises((EOFError, ConnectionError)):
            for _ in range(20):
                await asyncio.wait_for(c.read_message(), 3)

    async def record(self, path):
        self.peer.start_recording(path)
        a = await self.client()
        live = await self.first_session(a)
        await self.until(lambda: self.peer.apps.all_connections())
        self.peer.apps.find_connection(self.peer.apps.all_connections()[0].id).close()
        await self.closed(a)
        b = await self.client()
        await b.command("bye", 0, None, "x")
        await b.io.close()
        await self.until(lambda: not self.peer.apps.all_connections())
        self.assertEqual(self.peer.stop_recording(), {"file": path, "sessions": 2})
        return live

    async def test_round_trip(self):
        path = os.path.join(tempfile.mkdtemp(prefix="peer-rec-"), "table.json")
        live = await self.record(path)
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        first, second = data["sessions"]
        self.assertEqual((first["app"], first["accepted"], second["app"]), (TABLE, True, TABLE))
        connect = first["entries"][0]
        self.assertEqual((connect["dir"], connect["kind"]), ("in", "connect"))
        self.assertEqual(connect["args"][0]["$ecma"]["auth"], "<redacted>", "no access code in a fixture")
        kinds = [(e["dir"], e["kind"], e.get("name")) for e in first["entries"]]
        self.assertIn(("in", "command", "hello"), kinds)
        self.assertIn(("out", "command", "init"), kinds)
        self.assertEqual(kinds[-1], ("out", "close", None))
        self.assertEqual((second["entries"][-1]["dir"], second["entries"][-1]["kind"]), ("in", "close"))
        self.assertTrue(all(a["t"] <= b["t"] for a, b in zip(first["entries"], first["entries"][1:])))

        # The replay stands in for the world.
        self.peer.world = World()
        self.peer.scenario = Scenario.load_file(self._scenario(path, {"speed": 0, "timeout": 3}))
        c = await self.client()
        self.assertEqual(await self.first_session(c), live)
        await self.closed(c)
        d = await self.client()
        await d.command("bye", 0, None, "x")
        await d.io.close()
        await self.until(lambda: any(e.get("result") == "done" for e in self.entries("replay")))
        results = {e["result"] for e in self.entries("replay")}
        self.assertEqual(results, {"sent", "ok", "done"}, self.entries("replay"))

    async def test_a_different_client_is_caught(self):
        path = os.path.join(tempfile.mkdtemp(prefix="peer-rec-"), "table.json")
        await self.record(path)
        self.peer.world = World()
        self.peer.apps.instances.clear()
        self.peer.scenario = Scenario.load_file(self._scenario(path, {"speed": 0, "timeout": 1}))
        c = await self.client()
        await c.send_message(19, c.so_body("users", [(1, b"")]))
        await c.expect_so("users")
        await c.command("hello", 2, None, 6)
        await self.until(lambda: any(e["result"] == "mismatch" for e in self.entries("replay")))
        mismatch = next(e for e in self.entries("replay") if e["result"] == "mismatch")
        self.assertEqual((mismatch["what"], mismatch["expected"]["args"], mismatch["got"]["args"]),
                         ("hello", [5], [6]))
        with self.assertRaises(asyncio.TimeoutError):
            await asyncio.wait_for(c.expect_command("init"), 0.5)
        # A connection beyond the recorded ones goes to the world (none here): refused.
        self.peer.scenario.replay.used = {0, 1}
        late = self.track(RtmpTestClient(TcpIO(self.peer.ports["rtmp"])))
        await late.handshake()
        self.assertEqual((await late.connect(TABLE, table_record()))[0], "_error")

    def _scenario(self, recording, options):
        path = os.path.join(os.path.dirname(recording), "replay.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"replay": {"file": os.path.basename(recording), **options}}, f)
        return path


class ReplayFormatTest(unittest.TestCase):
    def test_bad_replays_are_refused(self):
        folder = tempfile.mkdtemp(prefix="peer-rec-")
        good = os.path.join(folder, "good.json")
        with open(good, "w", encoding="utf-8") as f:
            json.dump({"format": "testpeer-recording", "version": 1, "sessions": []}, f)
        cases = [{"file": "/no/such.json"}, {"file": __file__}, {"nofile": 1},
                 {"file": good, "check": "maybe"}, {"file": good, "speed": -1},
                 {"file": good, "ignore": "pingFromClient"}]
        for data in cases:
            with self.subTest(data=data), self.assertRaises(ScenarioError):
                Scenario({"replay": data})
        self.assertIsNotNone(Scenario({"replay": {"file": good}}).replay)
