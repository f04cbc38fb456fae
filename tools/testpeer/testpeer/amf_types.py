"""The values the AMF codecs decode to and encode from, beyond Python's own types.

Mapping: undefined <-> UNDEFINED, null <-> None, booleans, numbers (int/float), strings,
dense arrays <-> list, anonymous objects <-> dict, typed objects <-> AmfObject (a dict with a
class name), associative arrays <-> EcmaArray (a dict, with the dense part of an AMF3 array
in .dense), dates <-> AmfDate, byte arrays <-> bytes, XML <-> AmfXml.
"""

from __future__ import annotations

import base64
import math


class AmfError(Exception):
    """Input that is not valid AMF (truncated, out of range, too deep, unknown marker)."""


class UndefinedType:
    _instance = None

    def __new__(cls):
        if cls._instance is None:
            cls._instance = super().__new__(cls)
        return cls._instance

    def __repr__(self):
        return "UNDEFINED"

    def __bool__(self):
        return False


UNDEFINED = UndefinedType()


class AmfObject(dict):
    """An object with a class name ("" for anonymous) and, for AMF3, its sealed member names."""

    def __init__(self, *args, class_name: str = "", sealed: list | None = None, **kwargs):
        super().__init__(*args, **kwargs)
        self.class_name = class_name
        self.sealed = list(sealed or [])

    def __repr__(self):
        return f"AmfObject({self.class_name!r}, {dict.__repr__(self)})"


class EcmaArray(dict):
    """An associative array: named entries, plus (AMF3) a dense part."""

    def __init__(self, *args, dense: list | None = None, **kwargs):
        super().__init__(*args, **kwargs)
        self.dense = list(dense or [])

    def __repr__(self):
        return f"EcmaArray({dict.__repr__(self)}, dense={self.dense!r})"


class AmfDate:
    __slots__ = ("millis", "timezone")

    def __init__(self, millis: float, timezone: int = 0):
        self.millis = float(millis)
        self.timezone = timezone

    def __eq__(self, other):
        return isinstance(other, AmfDate) and (self.millis == other.millis or
                                               (math.isnan(self.millis) and math.isnan(other.millis)))

    def __hash__(self):
        return hash(self.millis)

    def __repr__(self):
        return f"AmfDate({self.millis!r})"


class AmfXml(str):
    """XML text (AMF0 xml document, AMF3 xml and xml document)."""


MAX_DEPTH = 64


def to_jsonable(value, depth: int = 0):
    """A decoded value as plain JSON data, for logs and the control interface."""
    if depth > MAX_DEPTH:
        return "<too deep>"
    if value is UNDEFINED:
        return None
    if isinstance(value, bool) or value is None or isinstance(value, (int, str)):
        return value
    if isinstance(value, float):
        return value if math.isfinite(value) else repr(value)
    if isinstance(value, AmfDate):
        return {"$date": value.millis}
    if isinstance(value, (bytes, bytearray)):
        return {"$bytes": base64.b64encode(bytes(value)).decode("ascii")}
    if isinstance(value, EcmaArray):
        out = {str(i): to_jsonable(v, depth + 1) for i, v in enumerate(value.dense)}
        out.update({str(k): to_jsonable(v, depth + 1) for k, v in value.items()})
        return out
    if isinstance(value, dict):
        return {str(k): to_jsonable(v, depth + 1) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [to_jsonable(v, depth + 1) for v in value]
    return repr(value)


def from_jsonable(value, depth: int = 0):
    """The inverse of to_jsonable for scenario data: {"$date": ms}, {"$bytes": b64},
    {"$ecma": {...}} (an associative array), {"$undefined": true}; the rest as it is."""
    if depth > MAX_DEPTH:
        raise ValueError("value nested too deeply")
    if isinstance(value, dict):
        if len(value) == 1:
            (k, v), = value.items()
            if k == "$date":
                return AmfDate(float(v))
            if k == "$bytes":
                return base64.b64decode(v)
            if k == "$ecma":
                return EcmaArray({str(a): from_jsonable(b, depth + 1) for a, b in v.items()})
            if k == "$undefined":
                return UNDEFINED
        return {str(k): from_jsonable(v, depth + 1) for k, v in value.items()}
    if isinstance(value, list):
        return [from_jsonable(v, depth + 1) for v in value]
    return value


class ByteReader:
    """A bounded cursor over bytes, shared by the AMF0 and AMF3 decoders: every read is checked
    against the end, and running past it raises AmfError."""

    def __init__(self, data, pos: int = 0, end: int | None = None):
        self.data = data if isinstance(data, memoryview) else memoryview(bytes(data))
        self.pos = pos
        self.end = len(self.data) if end is None else end

    def remaining(self) -> int:
        return self.end - self.pos

    def at_end(self) -> bool:
        return self.pos >= self.end

    def _take(self, n: int) -> bytes:
        if n < 0 or self.pos + n > self.end:
            raise AmfError(f"truncated: need {n} bytes at {self.pos}, have {self.end - self.pos}")
        b = bytes(self.data[self.pos:self.pos + n])
        self.pos += n
        return b

    def u8(self) -> int:
        return self._take(1)[0]
