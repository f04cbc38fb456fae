"""A small HTTP/1.1 server on asyncio streams, shared by the gateway (behind TLS), the RTMPT
tunnel and the control interface. Keep-alive, Content-Length and chunked bodies,
`Expect: 100-continue`; heads and bodies have hard size limits."""

from __future__ import annotations

import asyncio
import socket
import struct
import traceback
from http import HTTPStatus
from urllib.parse import urlsplit

from . import forms

MAX_HEAD = 16 * 1024
MAX_BODY = 32 * 1024 * 1024


class HttpError(Exception):
    pass


class Request:
    def __init__(self, method: str, target: str, headers: dict[str, str], body: bytes, peer):
        self.method = method
        self.target = target
        parts = urlsplit(target)
        self.path = parts.path or "/"
        self.query_string = parts.query
        self.query = forms.decode(parts.query)
        self.headers = headers
        self.body = body
        self.peer = peer


class Response:
    def __init__(self, status: int = 200, body: bytes | str = b"", content_type: str = "text/plain",
                 headers: dict[str, str] | None = None):
        self.status = status
        self.body = body.encode("utf-8") if isinstance(body, str) else bytes(body)
        self.content_type = content_type
        self.headers = headers or {}


class _Special:
    def __init__(self, name):
        self.name = name


RESET = _Special("reset")   # close the socket at once, without an answer
HANG = _Special("hang")     # never answer; keep reading until the client goes away


class PrefixedReader:
    """A stream reader with bytes already read put back in front."""

    def __init__(self, reader: asyncio.StreamReader, prefix: bytes = b""):
        self.reader = reader
        self.buf = bytearray(prefix)

    async def readexactly(self, n: int) -> bytes:
        while len(self.buf) < n:
            chunk = await self.reader.read(max(65536, n - len(self.buf)))
            if not chunk:
                raise asyncio.IncompleteReadError(bytes(self.buf), n)
            self.buf += chunk
        out = bytes(self.buf[:n])
        del self.buf[:n]
        return out

    async def readuntil(self, sep: bytes, limit: int) -> bytes:
        start = 0
        while True:
            i = self.buf.find(sep, start)
            if i >= 0:
                out = bytes(self.buf[:i + len(sep)])
                del self.buf[:i + len(sep)]
                return out
            if len(self.buf) > limit:
                raise HttpError("request head too long")
            start = max(0, len(self.buf) - len(sep) + 1)
            chunk = await self.reader.read(65536)
            if not chunk:
                if self.buf:
                    raise asyncio.IncompleteReadError(bytes(self.buf), None)
                raise EOFError
            self.buf += chunk

    async def read(self, n: int) -> bytes:
        if self.buf:
            out = bytes(self.buf[:n])
            del self.buf[:n]
            return out
        return await self.reader.read(n)


def reset_connection(writer: asyncio.StreamWriter):
    """Closes with a TCP reset (SO_LINGER 0), so the client sees an error, not an end."""
    sock = writer.get_extra_info("socket")
    try:
        if sock is not None:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    writer.transport.abort()


async def drain_forever(reader):
    """Reads and drops whatever arrives until the peer closes."""
    try:
        while await reader.read(65536):
            pass
    except (ConnectionError, OSError):
        pass


async def _read_request(reader: PrefixedReader, writer, peer) -> Request | None:
    try:
        head = await reader.readuntil(b"\r\n\r\n", MAX_HEAD)
    except EOFError:
        return None
    lines = head.decode("latin-1").split("\r\n")
    parts = lines[0].split(" ")
    if len(parts) != 3 or not parts[2].startswith("HTTP/1."):
        raise HttpError("bad request line")
    method, target, _version = parts
    headers: dict[str, str] = {}
    for line in lines[1:]:
        if not line:
            continue
        name, sep, value = line.partition(":")
        if not sep:
            raise HttpError("bad header line")
        headers[name.strip().lower()] = value.strip()
    if headers.get("expect", "").lower() == "100-continue":
        writer.write(b"HTTP/1.1 100 Continue\r\n\r\n")
    body = b""
    if "chunked" in headers.get("transfer-encoding", "").lower():
        chunks = bytearray()
        while True:
            size_line = await reader.readuntil(b"\r\n", 1024)
            try:
                size = int(size_line.split(b";")[0].strip(), 16)
            except ValueError:
                raise HttpError("bad chunk size") from None
            if size < 0 or len(chunks) + size > MAX_BODY:
                raise HttpError("body too large")
            if size == 0:
                while (await reader.readuntil(b"\r\n", MAX_HEAD)) != b"\r\n":
                    pass
                break
            chunks += await reader.readexactly(size)
            await reader.readexactly(2)
        body = bytes(chunks)
    elif "content-length" in headers:
        try:
            n = int(headers["content-length"])
        except ValueError:
            raise HttpError("bad content length") from None
        if n < 0 or n > MAX_BODY:
            raise HttpError("body too large")
        body = await reader.readexactly(n)
    return Request(method, target, headers, body, peer)


def _write_response(writer, resp: Response, keep_alive: bool):
    try:
        reason = HTTPStatus(resp.status).phrase
    except ValueError:
        reason = "Status"
    head = [f"HTTP/1.1 {resp.status} {reason}", f"Content-Length: {len(resp.body)}",
            f"Content-Type: {resp.content_type}", "Cache-Control: no-cache"]
    head += [f"{k}: {v}" for k, v in resp.headers.items()]
    head.append("Connection: keep-alive" if keep_alive else "Connection: close")
    writer.write(("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + resp.body)


async def serve(reader, writer: asyncio.StreamWriter, handler, prefix: bytes = b""):
    """Serves requests on one connection until it closes. `handler(request)` is a coroutine
    that returns a Response, RESET or HANG."""
    peer = writer.get_extra_info("peername")
    r = PrefixedReader(reader, prefix)
    try:
        while True:
            try:
                req = await _read_request(r, writer, peer)
            except HttpError as e:
                _write_response(writer, Response(400, str(e)), False)
                await writer.drain()
                break
            if req is None:
                break
            try:
                result = await handler(req)
            except Exception:  # noqa: BLE001 - a faulty handler answers 500, the server goes on
                traceback.print_exc()
                result = Response(500, "internal error")
            if result is RESET:
                reset_connection(writer)
                return
            if result is HANG:
                await drain_forever(r)
                break
            keep = req.headers.get("connection", "").lower() != "close"
            _write_response(writer, result, keep)
            await writer.drain()
            if not keep:
                break
    except (asyncio.IncompleteReadError, ConnectionError, OSError):
        pass
    finally:
        try:
            writer.close()
        except Exception:  # noqa: BLE001 - closing a broken transport
            pass
