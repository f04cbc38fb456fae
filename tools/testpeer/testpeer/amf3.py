"""AMF3: decoder and encoder (remoting bodies, and values behind the AMF0 switch marker).

Covers the markers a client may send: undefined, null, false, true, integers (U29 at every
width), doubles, strings with references, XML, dates, arrays (dense and associative), objects
with traits (sealed, dynamic, externalizable refused), byte arrays, vectors and dictionaries.
Every length is checked against the bytes left and nesting is bounded; bad input raises
AmfError."""

from __future__ import annotations

import struct

from .amf_types import (MAX_DEPTH, UNDEFINED, AmfDate, AmfError, AmfObject, AmfXml, ByteReader,
                        EcmaArray, UndefinedType)

UNDEFINED_M, NULL, FALSE, TRUE, INTEGER, DOUBLE, STRING, XML_DOC, DATE, ARRAY, OBJECT, XML, \
    BYTE_ARRAY, VECTOR_INT, VECTOR_UINT, VECTOR_DOUBLE, VECTOR_OBJECT, DICTIONARY = range(0x12)

INT_MIN = -(1 << 28)
INT_MAX = (1 << 28) - 1


class Decoder(ByteReader):
    def __init__(self, data, pos: int = 0, end: int | None = None):
        super().__init__(data, pos, end)
        self.strings: list[str] = []
        self.objects: list = []
        self.traits: list = []

    def u29(self) -> int:
        result = 0
        for i in range(3):
            b = self.u8()
            if b & 0x80 == 0:
                return (result << 7) | b
            result = (result << 7) | (b & 0x7F)
        return (result << 8) | self.u8()

    def integer(self) -> int:
        v = self.u29()
        return v - (1 << 29) if v & (1 << 28) else v

    def _count(self, n: int, min_size: int = 1) -> int:
        if n * min_size > self.remaining():
            raise AmfError(f"{n} items cannot fit in {self.remaining()} bytes")
        return n

    def string(self) -> str:
        ref = self.u29()
        if ref & 1 == 0:
            i = ref >> 1
            if i >= len(self.strings):
                raise AmfError(f"string reference {i} out of range")
            return self.strings[i]
        n = ref >> 1
        raw = self._take(n)
        try:
            s = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            raise AmfError(f"bad UTF-8 in string: {e}") from None
        if s:
            self.strings.append(s)
        return s

    def _object_ref(self, ref: int):
        i = ref >> 1
        if i >= len(self.objects):
            raise AmfError(f"object reference {i} out of range")
        return self.objects[i]

    def value(self, depth: int = 0):
        if depth > MAX_DEPTH:
            raise AmfError("nested too deeply")
        marker = self.u8()
        if marker == UNDEFINED_M:
            return UNDEFINED
        if marker == NULL:
            return None
        if marker == FALSE:
            return False
        if marker == TRUE:
            return True
        if marker == INTEGER:
            return self.integer()
        if marker == DOUBLE:
            return struct.unpack(">d", self._take(8))[0]
        if marker == STRING:
            return self.string()
        if marker in (XML_DOC, XML):
            ref = self.u29()
            if ref & 1 == 0:
                return self._object_ref(ref)
            raw = self._take(ref >> 1)
            x = AmfXml(raw.decode("utf-8", errors="replace"))
            self.objects.append(x)
            return x
        if marker == DATE:
            ref = self.u29()
            if ref & 1 == 0:
                return self._object_ref(ref)
            d = AmfDate(struct.unpack(">d", self._take(8))[0])
            self.objects.append(d)
            return d
        if marker == ARRAY:
            return self._array(depth)
        if marker == OBJECT:
            return self._object(depth)
        if marker == BYTE_ARRAY:
            ref = self.u29()
            if ref & 1 == 0:
                return self._object_ref(ref)
            b = self._take(ref >> 1)
            self.objects.append(b)
            return b
        if marker in (VECTOR_INT, VECTOR_UINT, VECTOR_DOUBLE, VECTOR_OBJECT):
            return self._vector(marker, depth)
        if marker == DICTIONARY:
            ref = self.u29()
            if ref & 1 == 0:
                return self._object_ref(ref)
            n = self._count(ref >> 1, 2)
            self.u8()  # weak keys flag
            out: dict = {}
            self.objects.append(out)
            for _ in range(n):
                k = self.value(depth + 1)
                out[str(k) if not isinstance(k, (str, int, float, bool)) else k] = self.value(depth + 1)
            return out
        raise AmfError(f"unknown AMF3 marker 0x{marker:02x} at {self.pos - 1}")

    def _array(self, depth: int):
        ref = self.u29()
        if ref & 1 == 0:
            return self._object_ref(ref)
        n = self._count(ref >> 1)
        assoc = EcmaArray()
        index = len(self.objects)
        self.objects.append(assoc)
        while True:
            key = self.string()
            if key == "":
                break
            assoc[key] = self.value(depth + 1)
        dense = [self.value(depth + 1) for _ in range(n)]
        if len(assoc) == 0:
            self.objects[index] = dense
            return dense
        assoc.dense = dense
        return assoc

    def _object(self, depth: int):
        ref = self.u29()
        if ref & 1 == 0:
            return self._object_ref(ref)
        if ref & 2 == 0:
            i = ref >> 2
            if i >= len(self.traits):
                raise AmfError(f"traits reference {i} out of range")
            class_name, dynamic, sealed = self.traits[i]
        else:
            if ref & 4:
                raise AmfError("externalizable objects are not supported")
            dynamic = bool(ref & 8)
            n = self._count(ref >> 4)
            class_name = self.string()
            sealed = [self.string() for _ in range(n)]
            self.traits.append((class_name, dynamic, sealed))
        obj = AmfObject(class_name=class_name, sealed=sealed)
        self.objects.append(obj)
        for name in sealed:
            obj[name] = self.value(depth + 1)
        if dynamic:
            while True:
                key = self.string()
                if key == "":
                    break
                obj[key] = self.value(depth + 1)
        return obj

    def _vector(self, marker: int, depth: int):
        ref = self.u29()
        if ref & 1 == 0:
            return self._object_ref(ref)
        n = ref >> 1
        self.u8()  # fixed-length flag
        out: list = []
        self.objects.append(out)
        if marker == VECTOR_INT:
            self._count(n, 4)
            out.extend(struct.unpack(f">{n}i", self._take(4 * n)))
        elif marker == VECTOR_UINT:
            self._count(n, 4)
            out.extend(struct.unpack(f">{n}I", self._take(4 * n)))
        elif marker == VECTOR_DOUBLE:
            self._count(n, 8)
            out.extend(struct.unpack(f">{n}d", self._take(8 * n)))
        else:
            self._count(n)
            self.string()  # element type name
            out.extend(self.value(depth + 1) for _ in range(n))
        return out


def decode(data: bytes):
    d = Decoder(data)
    v = d.value()
    if not d.at_end():
        raise AmfError(f"{d.remaining()} bytes left after the value")
    return v


def encode_u29(v: int) -> bytes:
    if v < 0 or v > 0x1FFFFFFF:
        raise AmfError(f"U29 out of range: {v}")
    if v < 0x80:
        return bytes([v])
    if v < 0x4000:
        return bytes([(v >> 7) | 0x80, v & 0x7F])
    if v < 0x200000:
        return bytes([(v >> 14) | 0x80, ((v >> 7) & 0x7F) | 0x80, v & 0x7F])
    return bytes([(v >> 22) | 0x80, ((v >> 15) & 0x7F) | 0x80, ((v >> 8) & 0x7F) | 0x80, v & 0xFF])


class Encoder:
    """Writes references for repeated strings, repeated traits and the same container seen twice."""

    def __init__(self):
        self.out = bytearray()
        self.strings: dict[str, int] = {}
        self.objects: dict[int, int] = {}
        self.traits: dict[tuple, int] = {}
        self._keep: list = []  # keeps encoded containers alive so their ids stay unique

    def bytes(self) -> bytes:
        return bytes(self.out)

    def u29(self, v: int):
        self.out += encode_u29(v)

    def string(self, s: str):
        if s == "":
            self.out.append(0x01)
            return
        if s in self.strings:
            self.u29(self.strings[s] << 1)
            return
        raw = s.encode("utf-8")
        self.strings[s] = len(self.strings)
        self.u29((len(raw) << 1) | 1)
        self.out += raw

    def _ref(self, v) -> bool:
        key = id(v)
        if key in self.objects:
            self.u29(self.objects[key] << 1)
            return True
        self.objects[key] = len(self.objects)
        self._keep.append(v)
        return False

    def value(self, v, depth: int = 0):
        if depth > MAX_DEPTH:
            raise AmfError("nested too deeply")
        if isinstance(v, UndefinedType):
            self.out.append(UNDEFINED_M)
        elif v is None:
            self.out.append(NULL)
        elif v is True:
            self.out.append(TRUE)
        elif v is False:
            self.out.append(FALSE)
        elif isinstance(v, int) and INT_MIN <= v <= INT_MAX:
            self.out.append(INTEGER)
            self.u29(v & 0x1FFFFFFF)
        elif isinstance(v, (int, float)):
            self.out.append(DOUBLE)
            self.out += struct.pack(">d", float(v))
        elif isinstance(v, AmfXml):
            self.out.append(XML)
            if not self._ref(v):
                raw = v.encode("utf-8")
                self.u29((len(raw) << 1) | 1)
                self.out += raw
        elif isinstance(v, str):
            self.out.append(STRING)
            self.string(v)
        elif isinstance(v, AmfDate):
            self.out.append(DATE)
            if not self._ref(v):
                self.out.append(0x01)
                self.out += struct.pack(">d", v.millis)
        elif isinstance(v, (bytes, bytearray)):
            self.out.append(BYTE_ARRAY)
            if not self._ref(v):
                self.u29((len(v) << 1) | 1)
                self.out += bytes(v)
        elif isinstance(v, EcmaArray):
            self.out.append(ARRAY)
            if not self._ref(v):
                self.u29((len(v.dense) << 1) | 1)
                for k, item in v.items():
                    if str(k) == "":
                        raise AmfError("empty key in an associative array")
                    self.string(str(k))
                    self.value(item, depth + 1)
                self.string("")
                for item in v.dense:
                    self.value(item, depth + 1)
        elif isinstance(v, (list, tuple)):
            self.out.append(ARRAY)
            if not self._ref(v):
                self.u29((len(v) << 1) | 1)
                self.string("")
                for item in v:
                    self.value(item, depth + 1)
        elif isinstance(v, dict):
            self.out.append(OBJECT)
            if not self._ref(v):
                self._object(v, depth)
        else:
            raise AmfError(f"cannot encode {type(v).__name__} in AMF3")

    def _object(self, v: dict, depth: int):
        class_name = v.class_name if isinstance(v, AmfObject) else ""
        sealed = [k for k in (v.sealed if isinstance(v, AmfObject) else []) if k in v]
        key = (class_name, tuple(sealed))
        if key in self.traits:
            self.u29((self.traits[key] << 2) | 1)
        else:
            self.traits[key] = len(self.traits)
            self.u29((len(sealed) << 4) | 0x08 | 0x03)  # inline traits, dynamic
            self.string(class_name)
            for name in sealed:
                self.string(name)
        for name in sealed:
            self.value(v[name], depth + 1)
        for k, item in v.items():
            if k in sealed:
                continue
            if str(k) == "":
                raise AmfError("empty key in a dynamic object")
            self.string(str(k))
            self.value(item, depth + 1)
        self.string("")


def encode(v) -> bytes:
    e = Encoder()
    e.value(v)
    return e.bytes()
