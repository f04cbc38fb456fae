"""AMF0: decoder and encoder of the values that RTMP commands, shared-object messages and the
remoting envelope carry. Decoding never trusts a length: every count is checked against the
bytes left, nesting is bounded, and bad input raises AmfError (and nothing else)."""

from __future__ import annotations

import math
import struct

from . import amf3
from .amf_types import (MAX_DEPTH, UNDEFINED, AmfDate, AmfError, AmfObject, AmfXml, ByteReader,
                        EcmaArray, UndefinedType)

NUMBER, BOOLEAN, STRING, OBJECT, MOVIECLIP, NULL, UNDEFINED_M, REFERENCE, ECMA_ARRAY, OBJECT_END, \
    STRICT_ARRAY, DATE, LONG_STRING, UNSUPPORTED, RECORDSET, XML_DOC, TYPED_OBJECT, AVMPLUS = range(0x12)


class Decoder(ByteReader):
    def __init__(self, data: bytes, pos: int = 0, end: int | None = None):
        super().__init__(data, pos, end)
        self.refs: list = []

    def u16(self) -> int:
        return struct.unpack(">H", self._take(2))[0]

    def u32(self) -> int:
        return struct.unpack(">I", self._take(4))[0]

    def double(self) -> float:
        return struct.unpack(">d", self._take(8))[0]

    def utf8(self, n: int) -> str:
        raw = self._take(n)
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError as e:
            raise AmfError(f"bad UTF-8 in string: {e}") from None

    def short_string(self) -> str:
        return self.utf8(self.u16())

    def value(self, depth: int = 0):
        if depth > MAX_DEPTH:
            raise AmfError("nested too deeply")
        marker = self.u8()
        if marker == NUMBER:
            return self.double()
        if marker == BOOLEAN:
            return self.u8() != 0
        if marker == STRING:
            return self.short_string()
        if marker == LONG_STRING:
            return self.utf8(self.u32())
        if marker == XML_DOC:
            return AmfXml(self.utf8(self.u32()))
        if marker == NULL:
            return None
        if marker == UNDEFINED_M:
            return UNDEFINED
        if marker == UNSUPPORTED:
            return UNDEFINED
        if marker == OBJECT:
            obj: dict = {}
            self.refs.append(obj)
            self._members(obj, depth)
            return obj
        if marker == TYPED_OBJECT:
            obj = AmfObject(class_name=self.short_string())
            self.refs.append(obj)
            self._members(obj, depth)
            return obj
        if marker == ECMA_ARRAY:
            self.u32()  # the count is a hint only; the end marker closes the array
            arr = EcmaArray()
            self.refs.append(arr)
            self._members(arr, depth)
            return arr
        if marker == STRICT_ARRAY:
            n = self.u32()
            if n > self.remaining():  # every element takes at least one byte
                raise AmfError(f"strict array of {n} elements in {self.remaining()} bytes")
            arr = []
            self.refs.append(arr)
            for _ in range(n):
                arr.append(self.value(depth + 1))
            return arr
        if marker == REFERENCE:
            i = self.u16()
            if i >= len(self.refs):
                raise AmfError(f"reference {i} to an object not yet seen")
            return self.refs[i]
        if marker == DATE:
            millis = self.double()
            tz = struct.unpack(">h", self._take(2))[0]
            return AmfDate(millis, tz)
        if marker == AVMPLUS:
            d = amf3.Decoder(self.data, self.pos, self.end)
            v = d.value(depth + 1)
            self.pos = d.pos
            return v
        raise AmfError(f"unknown AMF0 marker 0x{marker:02x} at {self.pos - 1}")

    def _members(self, obj: dict, depth: int):
        while True:
            key = self.short_string()
            if key == "":
                end = self.u8()
                if end != OBJECT_END:
                    raise AmfError(f"expected object end marker, got 0x{end:02x}")
                return
            obj[key] = self.value(depth + 1)


def decode(data: bytes):
    """Decodes one value that must fill the whole input."""
    d = Decoder(data)
    v = d.value()
    if not d.at_end():
        raise AmfError(f"{d.remaining()} bytes left after the value")
    return v


def decode_all(data: bytes) -> list:
    """Decodes a sequence of values (the body of a command message)."""
    d = Decoder(data)
    out = []
    while not d.at_end():
        out.append(d.value())
    return out


class Encoder:
    def __init__(self):
        self.out = bytearray()

    def bytes(self) -> bytes:
        return bytes(self.out)

    def u8(self, v):
        self.out.append(v & 0xFF)

    def u16(self, v):
        self.out += struct.pack(">H", v)

    def u32(self, v):
        self.out += struct.pack(">I", v)

    def short_string(self, s: str):
        raw = s.encode("utf-8")
        if len(raw) > 0xFFFF:
            raise AmfError("key longer than 65535 bytes")
        self.u16(len(raw))
        self.out += raw

    def value(self, v, depth: int = 0):
        if depth > MAX_DEPTH:
            raise AmfError("nested too deeply")
        if v is None:
            self.u8(NULL)
        elif isinstance(v, UndefinedType):
            self.u8(UNDEFINED_M)
        elif isinstance(v, bool):
            self.u8(BOOLEAN)
            self.u8(1 if v else 0)
        elif isinstance(v, (int, float)):
            self.u8(NUMBER)
            self.out += struct.pack(">d", float(v))
        elif isinstance(v, AmfXml):
            raw = v.encode("utf-8")
            self.u8(XML_DOC)
            self.u32(len(raw))
            self.out += raw
        elif isinstance(v, str):
            raw = v.encode("utf-8")
            if len(raw) <= 0xFFFF:
                self.u8(STRING)
                self.u16(len(raw))
            else:
                self.u8(LONG_STRING)
                self.u32(len(raw))
            self.out += raw
        elif isinstance(v, AmfDate):
            self.u8(DATE)
            self.out += struct.pack(">dh", v.millis, v.timezone)
        elif isinstance(v, EcmaArray):
            self.u8(ECMA_ARRAY)
            self.u32(len(v) + len(v.dense))
            for i, item in enumerate(v.dense):
                self.short_string(str(i))
                self.value(item, depth + 1)
            self._members(v, depth)
        elif isinstance(v, AmfObject) and v.class_name:
            self.u8(TYPED_OBJECT)
            self.short_string(v.class_name)
            self._members(v, depth)
        elif isinstance(v, dict):
            self.u8(OBJECT)
            self._members(v, depth)
        elif isinstance(v, (list, tuple)):
            self.u8(STRICT_ARRAY)
            self.u32(len(v))
            for item in v:
                self.value(item, depth + 1)
        elif isinstance(v, (bytes, bytearray)):
            # AMF0 has no byte array: switch to AMF3 for it.
            self.u8(AVMPLUS)
            self.out += amf3.encode(bytes(v))
        else:
            raise AmfError(f"cannot encode {type(v).__name__} in AMF0")

    def _members(self, obj: dict, depth: int):
        for k, item in obj.items():
            self.short_string(str(k))
            self.value(item, depth + 1)
        self.u16(0)
        self.u8(OBJECT_END)


def encode(*values) -> bytes:
    e = Encoder()
    for v in values:
        e.value(v)
    return e.bytes()


def is_finite_number(v) -> bool:
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)
