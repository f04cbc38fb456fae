"""Form encoding (application/x-www-form-urlencoded) as the gateway scripts use it."""

from __future__ import annotations

from urllib.parse import quote_plus

_HEX = "0123456789abcdefABCDEF"


def unquote(text: str) -> str:
    """`+` is a space, `%XX` a byte; the bytes are read as UTF-8. A `%` that does not start
    a valid escape stays as it is."""
    out = bytearray()
    raw = text.encode("utf-8")
    i, n = 0, len(raw)
    while i < n:
        c = raw[i]
        if c == 0x2B:  # +
            out.append(0x20)
            i += 1
        elif c == 0x25 and i + 2 < n and chr(raw[i + 1]) in _HEX and chr(raw[i + 2]) in _HEX:
            out.append(int(raw[i + 1:i + 3], 16))
            i += 3
        else:
            out.append(c)
            i += 1
    return out.decode("utf-8", errors="replace")


def decode(body: bytes | str) -> dict[str, str]:
    """Pairs joined by `&`; a pair without `=` has an empty value; a later key wins."""
    if isinstance(body, bytes):
        body = body.decode("utf-8", errors="replace")
    fields: dict[str, str] = {}
    for pair in body.split("&"):
        if not pair:
            continue
        name, _, value = pair.partition("=")
        fields[unquote(name)] = unquote(value)
    return fields


def encode(fields: dict) -> str:
    return "&".join(f"{quote_plus(str(k))}={quote_plus(text_of(v))}" for k, v in fields.items())


def text_of(v) -> str:
    """A value as the form encoding writes it: whole numbers without a fraction, booleans 1/0."""
    if v is True:
        return "1"
    if v is False:
        return "0"
    if v is None:
        return ""
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)
