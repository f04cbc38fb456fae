"""peer.py as a process: free ports, the ports file, the key material, a clean stop on SIGTERM."""

import http.client
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, "..", "peer.py")
SETTINGS = os.path.join(HERE, "..", "..", "..", "settings", "local.ini")


class CliTest(unittest.TestCase):
    def test_start_on_free_ports_and_stop_on_sigterm(self):
        with tempfile.TemporaryDirectory() as d:
            ports_file = os.path.join(d, "ports.json")
            run_dir = os.path.join(d, "run")
            proc = subprocess.Popen([sys.executable, PEER, "--settings", SETTINGS, "--run-dir", run_dir,
                                     "--gateway-port", "0", "--rtmp-port", "0", "--rtmpt-port", "0",
                                     "--control-port", "0", "--ports-file", ports_file, "--quiet"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                deadline = time.monotonic() + 20
                while not os.path.exists(ports_file):
                    self.assertIsNone(proc.poll(), proc.stderr.read().decode() if proc.poll() is not None else "")
                    self.assertLess(time.monotonic(), deadline, "the peer did not start")
                    time.sleep(0.05)
                with open(ports_file) as f:
                    info = json.load(f)
                for name in ("gateway", "rtmp", "rtmpt", "control"):
                    self.assertGreater(info[name], 0)
                for name in ("ca.pem", "server.pem", "server-key.pem", "store-private.pem", "store-public.pem"):
                    self.assertTrue(os.path.exists(os.path.join(run_dir, name)), name)
                self.assertEqual(info["caFile"], os.path.join(run_dir, "ca.pem"))
                c = http.client.HTTPConnection("127.0.0.1", info["control"], timeout=5)
                c.request("GET", "/health")
                self.assertEqual(json.loads(c.getresponse().read()), {"ok": True})
                c.close()
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(proc.wait(timeout=10), 0)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
                proc.stderr.close()


if __name__ == "__main__":
    unittest.main()
