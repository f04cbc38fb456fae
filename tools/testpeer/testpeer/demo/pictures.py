"""Players' pictures in the demo world: small PNG pictures drawn from a player's name or
social-network id (a symmetric pattern of blocks on a background of its own colour), the default
pictures, and the pictures players upload. Served at the client's picture addresses:
/usr/gallery/<thumb> (small), /usr/fotos/<thumb> (large) and /<social id>/picture?width=&height=.
"""

from __future__ import annotations

import base64
import binascii
import hashlib
import re
import struct
import zlib
from functools import lru_cache
from typing import Optional

from ..httpserver import Response
from .accounts import Accounts
from .checks import MAX_NAME, text

UPLOAD_PATH = "/usr/uploadfotomobilDirect.php"
SMALL, LARGE, DEFAULT_LARGE = (110, 76), (220, 152), (300, 250)
MAX_UPLOAD = 1024 * 1024
MAX_SIDE = 2048
MAX_SOCIAL_SIDE = 640
_FILE = re.compile(r"^[A-Za-z0-9_.\-]{1,64}$")
_SOCIAL = re.compile(r"^/(\d{1,20})/picture$")
_SOF = {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}


def png(width: int, height: int, rows: list[bytes]) -> bytes:
    """An 8-bit RGB PNG of the given rows (width * 3 bytes each)."""
    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
            + chunk(b"IEND", b""))


@lru_cache(maxsize=256)
def pattern_picture(seed: str, width: int, height: int) -> bytes:
    """A picture of its own for every seed: 5 x 5 blocks, mirrored left to right."""
    h = hashlib.sha256(seed.encode("utf-8")).digest()
    back = bytes(160 + b % 90 for b in h[0:3])
    front = bytes(30 + b % 140 for b in h[3:6])
    cells = [[(h[6 + r * 3 + min(c, 4 - c)] & 1) == 1 for c in range(5)] for r in range(5)]
    side = max(1, min(width, height) * 4 // 5 // 5)
    left, top = (width - side * 5) // 2, (height - side * 5) // 2
    rows = []
    for y in range(height):
        r = (y - top) // side if y >= top else -1
        row = bytearray()
        for x in range(width):
            c = (x - left) // side if x >= left else -1
            row += front if 0 <= r < 5 and 0 <= c < 5 and cells[r][c] else back
        rows.append(bytes(row))
    return png(width, height, rows)


@lru_cache(maxsize=8)
def default_picture(width: int, height: int) -> bytes:
    """The picture of a player without one: a grey head and shoulders."""
    rows = []
    cx, head_y, head_r = width / 2, height * 0.38, min(width, height) * 0.2
    for y in range(height):
        row = bytearray()
        for x in range(width):
            in_head = (x - cx) ** 2 + (y - head_y) ** 2 <= head_r ** 2
            in_body = y > height * 0.62 and ((x - cx) / (width * 0.34)) ** 2 + ((y - height) / (height * 0.4)) ** 2 <= 1
            row += b"\x8c\x8c\x8c" if in_head or in_body else b"\xd9\xd9\xd9"
        rows.append(bytes(row))
    return png(width, height, rows)


def jpeg_info(data: bytes) -> Optional[tuple[int, int, int]]:
    """Width, height and EXIF orientation (1 when none) from a JPEG's headers; None when the
    bytes are no JPEG with a frame header."""
    if not data.startswith(b"\xff\xd8"):
        return None
    pos, n, orientation = 2, len(data), 1
    while pos + 4 <= n:
        if data[pos] != 0xFF:
            return None
        marker = data[pos + 1]
        if marker == 0xFF:
            pos += 1
            continue
        if marker in (0x01, 0xD8) or 0xD0 <= marker <= 0xD7:
            pos += 2
            continue
        if marker in (0xD9, 0xDA):
            return None  # the image data starts before any frame header
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if length < 2:
            return None
        segment = data[pos + 4:pos + 2 + length]
        if marker == 0xE1 and segment.startswith(b"Exif\x00\x00"):
            orientation = _exif_orientation(segment[6:]) or orientation
        if marker in _SOF:
            if len(segment) < 5:
                return None
            height, width = struct.unpack(">HH", segment[1:5])
            return (width, height, orientation) if width and height else None
        pos += 2 + length
    return None


def jpeg_size(data: bytes) -> Optional[tuple[int, int]]:
    info = jpeg_info(data)
    return info[:2] if info else None


def _exif_orientation(tiff: bytes) -> Optional[int]:
    """The Orientation tag of the first image directory of an EXIF block."""
    if len(tiff) < 8 or tiff[:2] not in (b"II", b"MM"):
        return None
    order = "<" if tiff[:2] == b"II" else ">"
    offset = struct.unpack(order + "I", tiff[4:8])[0]
    if offset + 2 > len(tiff):
        return None
    count = struct.unpack(order + "H", tiff[offset:offset + 2])[0]
    for i in range(min(count, 256)):
        at = offset + 2 + 12 * i
        if at + 12 > len(tiff):
            return None
        tag, kind = struct.unpack(order + "HH", tiff[at:at + 4])
        if tag == 0x0112 and kind == 3:
            value = struct.unpack(order + "H", tiff[at + 8:at + 10])[0]
            return value if 1 <= value <= 8 else None
    return None


class Pictures:
    def __init__(self, accounts: Accounts) -> None:
        self._accounts = accounts
        self._uploads: dict[str, bytes] = {}  # thumb -> JPEG bytes, the latest of each player
        self._uploaded_by: dict[int, str] = {}
        self._count = 0
        self.received: list[dict] = []  # what each upload held, for tests (the "pictures" control)

    def handlers(self) -> dict:
        return {"/usr/gallery/": self.gallery, "/usr/fotos/": self.photos, "/": self.social,
                UPLOAD_PATH: self.upload}

    def _picture(self, path: str, folder: str, size: tuple[int, int], default_size: tuple[int, int]):
        name = path[len(folder):]
        if not _FILE.match(name):
            return None
        if name in self._uploads:
            return self._uploads[name]
        if "default" in name:
            return default_picture(*(DEFAULT_LARGE if name.startswith("default300x250") else default_size))
        if re.fullmatch(r"p\d{1,9}\.png", name):
            return pattern_picture(name, *size)
        return None

    def gallery(self, path: str, form: dict):
        return self._picture(path, "/usr/gallery/", SMALL, SMALL)

    def photos(self, path: str, form: dict):
        return self._picture(path, "/usr/fotos/", LARGE, DEFAULT_LARGE)

    def social(self, path: str, form: dict):
        """A social-network picture of the size asked for; every other path is not found."""
        m = _SOCIAL.match(path)
        if not m:
            return None
        sizes = [form.get("width", "110"), form.get("height", "76")]
        if not all(isinstance(v, str) and v.isdigit() and 16 <= int(v) <= MAX_SOCIAL_SIDE for v in sizes):
            return Response(400, "width and height from 16 to 640")
        return pattern_picture("social" + m.group(1), int(sizes[0]), int(sizes[1]))

    def upload(self, path: str, form: dict):
        """A player's new picture: a JPEG of reasonable size in Base64, from the player named in
        the address; it becomes the player's picture at the next start-up reply."""
        account = self._accounts.by_id(form.get("uid"))
        name = text(form, "username", MAX_NAME)
        if account is None or account.bot or name != account.username:
            return Response(400, "unknown player")
        encoded = text(form, "img", MAX_UPLOAD * 4 // 3 + 8)
        try:
            data = base64.b64decode(encoded or "", validate=True)
        except (binascii.Error, ValueError):
            return Response(400, "img is not Base64")
        info = jpeg_info(data)
        if info is None or max(info[:2]) > MAX_SIDE or len(data) > MAX_UPLOAD:
            return Response(400, "img is not a JPEG picture of a usable size")
        self.received.append({"username": account.username, "width": info[0], "height": info[1],
                              "orientation": info[2], "bytes": len(data)})
        del self.received[:-100]
        self._count += 1
        thumb = f"u{account.user_id}-{self._count}.jpg"
        old = self._uploaded_by.get(account.user_id)
        if old is not None:
            self._uploads.pop(old, None)
        self._uploads[thumb], self._uploaded_by[account.user_id] = data, thumb
        account.thumb = thumb
        return {"errortxt": "ok"}
