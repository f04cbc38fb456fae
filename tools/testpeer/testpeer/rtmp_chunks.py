"""RTMP chunking: the handshake sizes, the chunk stream reader (every header type, 1-, 2- and
3-byte chunk stream ids, extended timestamps, Set Chunk Size and Abort applied by the caller)
and the chunk writer (which compresses headers the way servers do)."""

from __future__ import annotations

import struct

HANDSHAKE_SIZE = 1536
DEFAULT_CHUNK_SIZE = 128
MAX_MESSAGE_SIZE = 4 * 1024 * 1024
MAX_PARTIAL_TOTAL = 16 * 1024 * 1024  # unfinished messages of all chunk streams together
MAX_CHUNK_STREAMS = 1024

# Message types
SET_CHUNK_SIZE, ABORT, ACK, USER_CONTROL, WINDOW_ACK_SIZE, SET_PEER_BANDWIDTH = 1, 2, 3, 4, 5, 6
AMF3_DATA, AMF3_SHARED_OBJECT, AMF3_COMMAND = 15, 16, 17
AMF0_DATA, AMF0_SHARED_OBJECT, AMF0_COMMAND = 18, 19, 20


class RtmpError(Exception):
    """A peer that breaks the protocol; the connection is closed."""


class Message:
    __slots__ = ("type", "stream_id", "timestamp", "payload", "csid")

    def __init__(self, type_: int, payload: bytes, stream_id: int = 0, timestamp: int = 0, csid: int = 3):
        self.type = type_
        self.payload = payload
        self.stream_id = stream_id
        self.timestamp = timestamp
        self.csid = csid

    def __repr__(self):
        return f"Message(type={self.type}, csid={self.csid}, stream={self.stream_id}, {len(self.payload)} bytes)"


class _InStream:
    __slots__ = ("timestamp", "delta", "length", "type", "stream_id", "extended", "partial", "started")

    def __init__(self):
        self.timestamp = 0
        self.delta = 0
        self.length = 0
        self.type = 0
        self.stream_id = 0
        self.extended = False
        self.partial = bytearray()
        self.started = False  # a full header has been seen on this chunk stream


class ChunkReader:
    """Feed bytes in; take whole messages out. Raises RtmpError on a broken stream."""

    def __init__(self):
        self.buf = bytearray()
        self.chunk_size = DEFAULT_CHUNK_SIZE
        self.streams: dict[int, _InStream] = {}
        self.partial_total = 0

    def feed(self, data: bytes):
        self.buf += data

    def set_chunk_size(self, size: int):
        if not 1 <= size <= 0x7FFFFFFF:
            raise RtmpError(f"bad chunk size {size}")
        self.chunk_size = size

    def abort(self, csid: int):
        s = self.streams.get(csid)
        if s:
            self.partial_total -= len(s.partial)
            s.partial = bytearray()

    def messages(self):
        """Yields every message completed by the bytes fed so far. The caller may change the
        chunk size between messages (Set Chunk Size applies to the chunks that follow it)."""
        while True:
            m = self._one_chunk()
            if m is None:
                return
            if m is not True:
                yield m

    def _one_chunk(self):
        b = self.buf
        if not b:
            return None
        fmt = b[0] >> 6
        csid = b[0] & 0x3F
        pos = 1
        if csid == 0:
            if len(b) < 2:
                return None
            csid = 64 + b[1]
            pos = 2
        elif csid == 1:
            if len(b) < 3:
                return None
            csid = 64 + b[1] + (b[2] << 8)
            pos = 3
        header_size = (11, 7, 3, 0)[fmt]
        if len(b) < pos + header_size:
            return None
        s = self.streams.get(csid)
        if s is None:
            if len(self.streams) >= MAX_CHUNK_STREAMS:
                raise RtmpError("too many chunk streams")
            s = _InStream()
        if fmt != 0 and not s.started:
            raise RtmpError(f"header type {fmt} on chunk stream {csid} without an earlier full header")
        new_message = not s.partial
        ts_field = 0
        length, type_, stream_id = s.length, s.type, s.stream_id
        if fmt <= 2:
            ts_field = int.from_bytes(b[pos:pos + 3], "big")
        if fmt <= 1:
            length = int.from_bytes(b[pos + 3:pos + 6], "big")
            type_ = b[pos + 6]
        if fmt == 0:
            stream_id = struct.unpack_from("<I", b, pos + 7)[0]
        pos += header_size
        if fmt <= 2:
            extended = ts_field == 0xFFFFFF
        else:
            extended = s.extended  # a type 3 chunk repeats the extended field of its stream
        ext_value = 0
        if extended:
            if len(b) < pos + 4:
                return None
            ext_value = struct.unpack_from(">I", b, pos)[0]
            pos += 4
        if length > MAX_MESSAGE_SIZE:
            raise RtmpError(f"message of {length} bytes is too large")
        if fmt != 3 and not new_message:
            raise RtmpError(f"new header on chunk stream {csid} inside a message")
        have = len(s.partial)
        take = min(self.chunk_size, length - have)
        if len(b) < pos + take:
            return None
        # The chunk is complete: commit the header state.
        self.streams[csid] = s
        s.started = True
        s.length, s.type, s.stream_id = length, type_, stream_id
        s.extended = extended
        if fmt <= 2:
            value = ext_value if extended else ts_field
            if fmt == 0:
                s.timestamp = value
                s.delta = 0
            else:
                s.delta = value
                s.timestamp = (s.timestamp + value) & 0xFFFFFFFF
        elif new_message:
            s.timestamp = (s.timestamp + s.delta) & 0xFFFFFFFF
        s.partial += b[pos:pos + take]
        self.partial_total += take
        del b[:pos + take]
        if len(s.partial) < length:
            if self.partial_total > MAX_PARTIAL_TOTAL:
                raise RtmpError("too many unfinished messages")
            return True
        payload = bytes(s.partial)
        self.partial_total -= len(payload)
        s.partial = bytearray()
        return Message(type_, payload, stream_id, s.timestamp, csid)


def basic_header(fmt: int, csid: int) -> bytes:
    if 2 <= csid <= 63:
        return bytes([(fmt << 6) | csid])
    if 64 <= csid <= 319:
        return bytes([fmt << 6, csid - 64])
    if 64 <= csid <= 65599:
        v = csid - 64
        return bytes([(fmt << 6) | 1, v & 0xFF, v >> 8])
    raise ValueError(f"bad chunk stream id {csid}")


class ChunkWriter:
    """Turns messages into chunks. The first message of a chunk stream gets a full header;
    later ones the shortest header that their differences allow."""

    def __init__(self):
        self.chunk_size = DEFAULT_CHUNK_SIZE
        self.last: dict[int, tuple] = {}  # csid -> (stream_id, length, type, timestamp, delta, extended)

    def write(self, m: Message) -> bytes:
        prev = self.last.get(m.csid)
        length = len(m.payload)
        if prev is None or prev[0] != m.stream_id or m.timestamp < prev[3]:
            fmt, ts_field = 0, m.timestamp
        else:
            delta = m.timestamp - prev[3]
            if prev[1] != length or prev[2] != m.type:
                fmt = 1
            elif prev[4] != delta or prev[5]:
                # After an extended timestamp a type 3 header would carry the extended field
                # again, which readers disagree about: say the delta instead.
                fmt = 2
            else:
                fmt = 3
            ts_field = delta
        extended = ts_field >= 0xFFFFFF
        self.last[m.csid] = (m.stream_id, length, m.type, m.timestamp, ts_field if fmt else 0, extended)
        out = bytearray(basic_header(fmt, m.csid))
        if fmt <= 2:
            out += (0xFFFFFF if extended else ts_field).to_bytes(3, "big")
        if fmt <= 1:
            out += length.to_bytes(3, "big") + bytes([m.type])
        if fmt == 0:
            out += struct.pack("<I", m.stream_id)
        if extended:
            out += struct.pack(">I", ts_field)
        pos = 0
        first = True
        while first or pos < length:
            if not first:
                out += basic_header(3, m.csid)
                if extended:
                    out += struct.pack(">I", ts_field)  # repeated on every continuation
            n = min(self.chunk_size, length - pos)
            out += m.payload[pos:pos + n]
            pos += n
            first = False
        return bytes(out)
