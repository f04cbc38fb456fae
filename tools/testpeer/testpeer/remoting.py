"""The AMF remoting envelope (the body of a POST to the remoting gateway): version, headers,
and bodies each with a target, a response URI and one AMF0 value."""

from __future__ import annotations

import struct

from . import amf0, amf3
from .amf_types import AmfError

MAX_COUNT = 1024


class Message:
    def __init__(self, target: str, response: str, value):
        self.target = target
        self.response = response
        self.value = value


class Envelope:
    def __init__(self, version: int = 3, headers=None, bodies=None):
        self.version = version
        self.headers: list[tuple[str, bool, object]] = headers or []
        self.bodies: list[Message] = bodies or []


def decode(data: bytes) -> Envelope:
    """Raises AmfError for anything that is not a whole, valid envelope."""
    d = amf0.Decoder(data)
    version = d.u16()
    if version not in (0, 3):
        raise AmfError(f"unknown envelope version {version}")
    env = Envelope(version)
    n = d.u16()
    if n > MAX_COUNT:
        raise AmfError("too many headers")
    for _ in range(n):
        name = d.short_string()
        must = d.u8() != 0
        length = d.u32()
        env.headers.append((name, must, _value(d, length)))
    n = d.u16()
    if n > MAX_COUNT:
        raise AmfError("too many bodies")
    for _ in range(n):
        target = d.short_string()
        response = d.short_string()
        length = d.u32()
        env.bodies.append(Message(target, response, _value(d, length)))
    if not d.at_end():
        raise AmfError(f"{d.remaining()} bytes after the last body")
    return env


def _value(d: amf0.Decoder, length: int):
    """One value; a length of 0xFFFFFFFF means unknown. The reference table is per value."""
    d.refs = []
    if length != 0xFFFFFFFF:
        if length > d.remaining():
            raise AmfError("value length beyond the end of the envelope")
        end = d.pos + length
        sub = amf0.Decoder(d.data, d.pos, end)
        v = sub.value()
        if sub.pos != end:
            raise AmfError("value shorter than its length")
        d.pos = end
        return v
    return d.value()


def call_arguments(value) -> list:
    """The argument list of a call body: an AMF0 strict array (whose items may switch to
    AMF3), or an AMF3 array behind the switch marker."""
    if isinstance(value, list):
        return list(value)
    dense = getattr(value, "dense", None)
    if isinstance(value, dict) and dense is not None and not value:
        return list(dense)
    return [value]


def encode(env: Envelope, amf3_values: bool = True) -> bytes:
    out = bytearray(struct.pack(">HH", env.version, len(env.headers)))
    for name, must, value in env.headers:
        raw = _encode_value(value, amf3_values)
        out += amf0.encode(name)[1:]  # the short-string form without its marker
        out += struct.pack(">BI", 1 if must else 0, len(raw)) + raw
    out += struct.pack(">H", len(env.bodies))
    for m in env.bodies:
        raw = _encode_value(m.value, amf3_values)
        out += amf0.encode(m.target)[1:] + amf0.encode(m.response)[1:]
        out += struct.pack(">I", len(raw)) + raw
    return bytes(out)


def _encode_value(value, amf3_values: bool) -> bytes:
    if amf3_values:
        return bytes([amf0.AVMPLUS]) + amf3.encode(value)
    return amf0.encode(value)
