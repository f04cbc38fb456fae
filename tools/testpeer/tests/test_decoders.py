"""Decoders of outside bytes beyond the AMF values: the chunk stream, the remoting envelope and
the chunk writer's headers read back by the reader."""

import random
import struct
import unittest

from testpeer import amf0, amf3, remoting
from testpeer.amf_types import AmfError
from testpeer.rtmp_chunks import ChunkReader, ChunkWriter, Message, RtmpError


class ChunkTest(unittest.TestCase):
    def test_writer_headers_read_back(self):
        """Every header type the writer picks (full, same stream, same length and type, same
        delta), every chunk stream id width, extended timestamps, several chunk sizes."""
        cases = [
            ("one message", [(3, 20, 0, b"x" * 10)]),
            ("same stream, new length", [(3, 20, 0, b"a" * 10), (3, 20, 5, b"b" * 300)]),
            ("same length and type, new delta", [(3, 20, 0, b"a" * 10), (3, 20, 5, b"b" * 10), (3, 20, 7, b"c" * 10)]),
            ("same delta", [(3, 20, 0, b"a" * 10), (3, 20, 5, b"b" * 10), (3, 20, 10, b"c" * 10)]),
            ("2-byte and 3-byte stream ids", [(64, 20, 0, b"a" * 200), (319, 18, 0, b"b"), (320, 19, 0, b"c" * 500), (65599, 20, 0, b"d")]),
            ("extended timestamp", [(5, 20, 0x1000000, b"e" * 300), (5, 20, 0x1000010, b"f" * 300)]),
            ("extended delta repeated", [(6, 20, 0, b"g" * 10), (6, 20, 0x1000000, b"h" * 10), (6, 20, 0x2000000, b"i" * 300), (6, 20, 0x3000000, b"j" * 300)]),
            ("same time after an extended timestamp", [(7, 20, 0x1000000, b"k" * 10), (7, 20, 0x1000000, b"l" * 10)]),
            ("empty payload", [(3, 20, 0, b""), (3, 20, 0, b"")]),
        ]
        for chunk_size in (1, 128, 4096):
            for name, msgs in cases:
                with self.subTest(name, chunk_size=chunk_size):
                    w = ChunkWriter()
                    w.chunk_size = chunk_size
                    data = b"".join(w.write(Message(t, p, 1, ts, csid)) for csid, t, ts, p in msgs)
                    r = ChunkReader()
                    r.set_chunk_size(chunk_size)
                    got = []
                    for i in range(0, len(data), 7):  # arriving in small pieces
                        r.feed(data[i:i + 7])
                        got += [(m.csid, m.type, m.timestamp, m.payload) for m in r.messages()]
                    self.assertEqual(got, msgs)
                    self.assertEqual(r.buf, bytearray())

    def test_hostile_chunk_streams(self):
        cases = [
            ("type 1 header first", bytes([0x43]) + bytes(7)),
            ("type 3 header first", bytes([0xC3])),
            ("message too large", bytes([0x03]) + bytes(3) + b"\xff\xff\xff\x14" + bytes(4)),
            ("new header inside a message", bytes([0x03, 0, 0, 0, 0, 1, 0, 20, 0, 0, 0, 0]) + b"x" * 128 + bytes([0x43]) + bytes(7)),
        ]
        for name, data in cases:
            with self.subTest(name):
                r = ChunkReader()
                r.feed(data)
                with self.assertRaises(RtmpError):
                    list(r.messages())
        r = ChunkReader()
        with self.assertRaises(RtmpError):
            r.set_chunk_size(0)

    def test_unfinished_messages_are_bounded(self):
        r = ChunkReader()
        r.set_chunk_size(1 << 20)
        with self.assertRaises(RtmpError):
            for csid in range(3, 40):  # 4 MiB messages that never finish, 1 MiB at a time
                r.feed(bytes([csid]) + bytes(3) + (4 << 20).to_bytes(3, "big") + b"\x14" + bytes(4) + bytes(1 << 20))
                list(r.messages())
        self.assertLessEqual(r.partial_total, (16 << 20) + (1 << 20))

    def test_random_bytes_only_raise_rtmp_errors(self):
        rng = random.Random(11)
        w = ChunkWriter()
        seed = w.write(Message(20, amf0.encode("connect", 1.0, {"app": "holdemv2/c1m1"}), 0, 0, 3))
        for _ in range(3000):
            b = bytearray(seed)
            for _ in range(rng.randint(1, 6)):
                b[rng.randrange(len(b))] = rng.randrange(256)
            r = ChunkReader()
            r.feed(bytes(b))
            try:
                for m in r.messages():
                    amf0.decode_all(m.payload)
            except (RtmpError, AmfError):
                pass


class EnvelopeTest(unittest.TestCase):
    def test_round_trip_with_headers(self):
        env = remoting.Envelope(3, [("Credentials", False, {"userid": "u"})],
                                [remoting.Message("UsersService.getTop", "/1", [{"cod": "c"}])])
        back = remoting.decode(remoting.encode(env, amf3_values=False))
        self.assertEqual(back.headers, [("Credentials", False, {"userid": "u"})])
        self.assertEqual((back.bodies[0].target, back.bodies[0].response, back.bodies[0].value),
                         ("UsersService.getTop", "/1", [{"cod": "c"}]))

    def test_unknown_length_and_call_arguments(self):
        value = b"\x11" + amf3.encode([{"cod": "c"}, 3])
        data = struct.pack(">HHH", 3, 0, 1) + amf0.encode("UsersService.x")[1:] + amf0.encode("/2")[1:] + \
            b"\xff\xff\xff\xff" + value
        body = remoting.decode(data).bodies[0]
        self.assertEqual(remoting.call_arguments(body.value), [{"cod": "c"}, 3])
        self.assertEqual(remoting.call_arguments({"cod": "c"}), [{"cod": "c"}])

    def test_random_bytes_only_raise_amf_errors(self):
        rng = random.Random(5)
        seed = remoting.encode(remoting.Envelope(3, [], [remoting.Message("UsersService.getTop", "/1", [{"a": [1, "b"]}])]))
        for _ in range(3000):
            b = bytearray(seed)
            for _ in range(rng.randint(1, 6)):
                b[rng.randrange(len(b))] = rng.randrange(256)
            try:
                remoting.decode(bytes(b))
            except AmfError:
                pass


if __name__ == "__main__":
    unittest.main()
