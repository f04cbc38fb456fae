"""AMF0 and AMF3 codecs against byte vectors (tests/vectors/*.json), truncated and hostile input."""

import json
import os
import random
import unittest

from testpeer import amf0, amf3
from testpeer.amf_types import AmfError, AmfObject, EcmaArray, from_jsonable, to_jsonable

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name):
    with open(os.path.join(HERE, "vectors", name), encoding="utf-8") as f:
        data = json.load(f)
    for v in data["vectors"] + data["invalid"]:
        v["bytes"] = bytes.fromhex("".join(v["hex"].split()))
    return data


CODECS = {"amf0": (amf0, load("amf0.json")), "amf3": (amf3, load("amf3.json"))}


class VectorTest(unittest.TestCase):
    def test_decode_vectors(self):
        for name, (codec, data) in CODECS.items():
            for v in data["vectors"]:
                with self.subTest(codec=name, vector=v["name"]):
                    self.assertEqual(to_jsonable(codec.decode(v["bytes"])), to_jsonable(from_jsonable(v["value"])))

    def test_encode_vectors(self):
        for name, (codec, data) in CODECS.items():
            for v in data["vectors"]:
                if v["encode"]:
                    with self.subTest(codec=name, vector=v["name"]):
                        self.assertEqual(codec.encode(from_jsonable(v["value"])).hex(), v["bytes"].hex())

    def test_invalid_input_is_an_error(self):
        for name, (codec, data) in CODECS.items():
            for v in data["invalid"]:
                with self.subTest(codec=name, vector=v["name"]):
                    with self.assertRaises(AmfError):
                        codec.decode(v["bytes"])

    def test_every_truncation_is_an_error(self):
        for name, (codec, data) in CODECS.items():
            for v in data["vectors"]:
                for n in range(len(v["bytes"])):
                    with self.subTest(codec=name, vector=v["name"], length=n):
                        with self.assertRaises(AmfError):
                            codec.decode(v["bytes"][:n])

    def test_random_bytes_never_raise_anything_else(self):
        rng = random.Random(7)
        for name, (codec, data) in CODECS.items():
            seeds = [v["bytes"] for v in data["vectors"]]
            for _ in range(3000):
                b = bytearray(rng.choice(seeds))
                for _ in range(rng.randint(1, 4)):
                    if b:
                        b[rng.randrange(len(b))] = rng.randrange(256)
                    b.insert(rng.randrange(len(b) + 1), rng.randrange(256))
                try:
                    codec.decode(bytes(b))
                except AmfError:
                    pass

    def test_nesting_is_bounded(self):
        deep3 = b"\x09\x03\x01" * 200 + b"\x01"
        deep0 = b"\x0a\x00\x00\x00\x01" * 200 + b"\x05"
        with self.assertRaises(AmfError):
            amf3.decode(deep3)
        with self.assertRaises(AmfError):
            amf0.decode(deep0)


class RoundTripTest(unittest.TestCase):
    def test_amf3_references_for_the_same_container_and_repeated_traits(self):
        shared = {"n": 1}
        data = amf3.encode([shared, shared, {"n": 2}])
        # array, object with inline traits, object reference (index 1), traits reference
        self.assertEqual(data.hex(), "0907010a0b01036e0401010a020a01000402" "01")
        out = amf3.decode(data)
        self.assertIs(out[0], out[1])

    def test_typed_object_keeps_class_and_sealed_members(self):
        obj = AmfObject({"x": 1, "y": "z"}, class_name="flex.P", sealed=["x"])
        back = amf3.decode(amf3.encode(obj))
        self.assertEqual((back.class_name, back.sealed, dict(back)), ("flex.P", ["x"], {"x": 1, "y": "z"}))
        back0 = amf0.decode(amf0.encode(obj))
        self.assertEqual((back0.class_name, dict(back0)), ("flex.P", {"x": 1, "y": "z"}))

    def test_connect_record_as_associative_array_keeps_key_order(self):
        rec = EcmaArray([("type", "2"), ("mobil", 1.0), ("auth", "ta4x"), ("premium", False)])
        back = amf0.decode(amf0.encode(rec))
        self.assertIsInstance(back, EcmaArray)
        self.assertEqual(list(back.items()), list(rec.items()))

    def test_amf0_sequence_with_switch_to_amf3(self):
        values = amf0.decode_all(amf0.encode("call", 0.0, None) + b"\x11" + amf3.encode({"cod": "x", "n": 5}))
        self.assertEqual(values, ["call", 0.0, None, {"cod": "x", "n": 5}])

    def test_long_strings_switch_to_the_long_form(self):
        s = "x" * 70000
        data = amf0.encode(s)
        self.assertEqual(data[0], amf0.LONG_STRING)
        self.assertEqual(amf0.decode(data), s)


if __name__ == "__main__":
    unittest.main()
