"""The store-receipt key pair: made once, kept, and a signature by the private half verifies."""

import os
import subprocess
import tempfile
import unittest

from testpeer import certs


class StoreKeyTest(unittest.TestCase):
    def test_key_pair_is_kept_and_verifies_signatures(self):
        with tempfile.TemporaryDirectory() as d:
            keys = certs.make_store_keys(d)
            with open(keys["public"], "rb") as f:
                public = f.read()
            self.assertEqual(certs.make_store_keys(d), keys)
            with open(keys["public"], "rb") as f:
                self.assertEqual(f.read(), public)  # not made again
            self.assertEqual(os.stat(keys["private"]).st_mode & 0o077, 0)

            data = b'{"orderId":"GPA.1","productId":"chips1"}'
            data_file = os.path.join(d, "data")
            with open(data_file, "wb") as f:
                f.write(data)
            signature = subprocess.run(["openssl", "dgst", "-sha256", "-sign", keys["private"], data_file],
                                       check=True, capture_output=True).stdout
            self.assertTrue(certs.verify_signature(keys["public"], data, signature))
            self.assertFalse(certs.verify_signature(keys["public"], data + b" ", signature))
            self.assertFalse(certs.verify_signature(keys["public"], data, bytes([signature[0] ^ 0xFF]) + signature[1:]))


if __name__ == "__main__":
    unittest.main()
