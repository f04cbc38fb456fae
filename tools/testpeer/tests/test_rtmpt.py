"""RTMPT: the same RTMP checks through the HTTP tunnel, plus the tunnel's own rules."""

import unittest

from tests.support import RtmpTestClient, TcpIO, TunnelIO
from tests import test_rtmp
from tests.test_rtmp import TABLE, table_record


class RtmptTest(test_rtmp.RtmpTest):
    def make_io(self):
        return TunnelIO(self.peer.ports["rtmpt"])

    async def test_polling_interval_grows_while_idle_and_resets_with_data(self):
        c, _ = await self.client()
        io = c.io
        io.intervals.clear()
        for _ in range(7):
            await io._exchange("idle")
        self.assertEqual(io.intervals, [3, 5, 9, 17, 33, 33, 33])
        conn = self.peer.apps.all_connections()[0]
        conn.send_call("pingReceived")
        await c.expect_command("pingReceived")
        self.assertEqual(io.intervals[-1], 1)

    async def test_close_ends_the_session(self):
        c, _ = await self.client()
        await c.io.close()
        await self.until(lambda: not self.peer.apps.all_connections())
        status, _, _ = await c.io.post(f"/idle/{c.io.sid}/99")
        self.assertEqual(status, 404)
        c.io.closed = True

    async def test_unknown_sessions_and_paths(self):
        io = TunnelIO(self.peer.ports["rtmpt"])
        for path in ("/idle/nosuch/1", "/send/nosuch/1", "/fcs/ident2", "/open"):
            with self.subTest(path):
                status, _, _ = await io.post(path)
                self.assertEqual(status, 404)

    async def test_plain_rtmp_on_the_tunnel_port(self):
        c = self.track(RtmpTestClient(TcpIO(self.peer.ports["rtmpt"])))
        await c.handshake()
        reply = await c.connect(TABLE, table_record())
        self.assertEqual(reply[3]["code"], "NetConnection.Connect.Success")


if __name__ == "__main__":
    unittest.main()
