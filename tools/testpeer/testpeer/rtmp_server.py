"""The RTMP listeners: plain RTMP over TCP, and RTMPT (RTMP tunnelled through HTTP POSTs:
/open/1, /send/<id>/<seq>, /idle/<id>/<seq>, /close/<id>/<seq>). The RTMPT port also takes
plain RTMP (a first byte of 3 is an RTMP handshake, not HTTP), as a server on port 80 would."""

from __future__ import annotations

import asyncio
import secrets
import time

from . import httpserver
from .httpserver import Request, Response
from .rtmp_chunks import RtmpError
from .rtmp_session import RtmpSession

FCS_TYPE = "application/x-fcs"
INTERVALS = (1, 3, 5, 9, 17, 33)  # the polling-interval byte grows while the server is idle
TUNNEL_IDLE_LIMIT = 60.0
MAX_TUNNELS = 1000


class TcpTransport:
    def __init__(self, writer: asyncio.StreamWriter):
        self.writer = writer

    def write(self, data: bytes):
        if not self.writer.is_closing():
            self.writer.write(data)

    def close(self):
        self.writer.close()


async def serve_rtmp(peer, reader, writer, prefix: bytes = b"", kind: str = "rtmp"):
    session = RtmpSession(peer, TcpTransport(writer), kind)
    peer.sessions.add(session)
    try:
        data = prefix
        while True:
            if data:
                session.feed(data)
                if session.closed:
                    break
                await writer.drain()
            data = await reader.read(65536)
            if not data:
                break
    except RtmpError as e:
        peer.log.add("rtmp-error", app=session.app_path, conn=session.id, error=str(e))
    except (ConnectionError, OSError):
        pass
    except Exception:  # noqa: BLE001 - a fault of the peer ends this connection only
        peer.log.exception(f"rtmp session {session.id}")
    finally:
        session.connection_lost()
        peer.sessions.discard(session)
        try:
            writer.close()
        except Exception:  # noqa: BLE001
            pass


class TunnelTransport:
    def __init__(self):
        self.out = bytearray()
        self.closing = False

    def write(self, data: bytes):
        self.out += data

    def close(self):
        self.closing = True


class Tunnel:
    def __init__(self, sid: str, session: RtmpSession, transport: TunnelTransport):
        self.sid = sid
        self.session = session
        self.transport = transport
        self.step = 0
        self.last_seen = time.monotonic()


class RtmptServer:
    def __init__(self, peer):
        self.peer = peer
        self.tunnels: dict[str, Tunnel] = {}

    async def handle(self, req: Request):
        parts = [p for p in req.path.split("/") if p]
        if req.method != "POST" or not parts:
            return Response(404, "not found")
        cmd = parts[0]
        if cmd == "open" and len(parts) == 2:
            return self._open()
        if cmd in ("send", "idle", "close") and len(parts) >= 2:
            tunnel = self.tunnels.get(parts[1])
            if tunnel is None:
                return Response(404, "no such session")
            tunnel.last_seen = time.monotonic()
            if cmd == "close":
                self._end(tunnel)
                return Response(200, b"\x00", FCS_TYPE)
            if cmd == "send" and req.body:
                try:
                    tunnel.session.feed(req.body)
                except RtmpError as e:
                    self.peer.log.add("rtmp-error", app=tunnel.session.app_path, conn=tunnel.session.id,
                                      error=str(e))
                    tunnel.session.close()
                except Exception:  # noqa: BLE001 - a fault of the peer ends this tunnel only
                    self.peer.log.exception(f"rtmpt session {tunnel.session.id}")
                    tunnel.session.close()
            return self._reply(tunnel)
        return Response(404, "not found")

    def _open(self):
        if len(self.tunnels) >= MAX_TUNNELS:
            self.sweep()
            if len(self.tunnels) >= MAX_TUNNELS:
                return Response(503, "too many sessions")
        sid = secrets.token_hex(8)
        transport = TunnelTransport()
        session = RtmpSession(self.peer, transport, "rtmpt")
        self.tunnels[sid] = Tunnel(sid, session, transport)
        self.peer.sessions.add(session)
        self.peer.log.add("rtmpt-open", conn=session.id, session=sid)
        return Response(200, sid + "\n", FCS_TYPE)

    def _reply(self, tunnel: Tunnel):
        data = bytes(tunnel.transport.out)
        tunnel.transport.out.clear()
        if data:
            tunnel.step = 0
        else:
            tunnel.step = min(tunnel.step + 1, len(INTERVALS) - 1)
        if tunnel.transport.closing or tunnel.session.closed:
            self._end(tunnel)  # the data already queued still goes out with this reply
        return Response(200, bytes([INTERVALS[tunnel.step]]) + data, FCS_TYPE)

    def _end(self, tunnel: Tunnel):
        self.tunnels.pop(tunnel.sid, None)
        tunnel.session.connection_lost()
        self.peer.sessions.discard(tunnel.session)

    def sweep(self):
        """Drops tunnels whose client stopped polling."""
        now = time.monotonic()
        for t in list(self.tunnels.values()):
            if now - t.last_seen > TUNNEL_IDLE_LIMIT:
                self._end(t)

    async def serve(self, reader, writer):
        """A connection to the RTMPT port: HTTP, or plain RTMP when it starts with version 3."""
        try:
            first = await reader.read(1)
        except (ConnectionError, OSError):
            first = b""
        if not first:
            writer.close()
            return
        if first == b"\x03":
            await serve_rtmp(self.peer, reader, writer, first, "rtmp")
        else:
            await httpserver.serve(reader, writer, self.handle, first)
