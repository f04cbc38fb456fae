"""Loading the world: the demo package when it exists, an empty world when it does not."""

import sys
import types
import unittest
from unittest import mock

from testpeer.peer import load_world


class WorldLoadingTest(unittest.TestCase):
    def test_missing_demo_package_gives_an_empty_world(self):
        with mock.patch.dict(sys.modules, {"testpeer.demo": None}):
            w = load_world({})
        self.assertEqual((w.gateway, w.remoting, w.app_factory), ({}, {}, None))

    def test_demo_world_is_built_with_the_settings(self):
        seen = {}

        def build_world(settings):
            seen.update(settings)
            return types.SimpleNamespace(gateway={"/gatewaypoker.php": len}, remoting={"getTop": len},
                                         app_factory=print)

        fake = types.ModuleType("testpeer.demo")
        fake.build_world = build_world
        with mock.patch.dict(sys.modules, {"testpeer.demo": fake}):
            w = load_world({"serviceAccessCode": "c", "runDir": "/r"})
        self.assertEqual(seen, {"serviceAccessCode": "c", "runDir": "/r"})
        self.assertEqual((list(w.gateway), list(w.remoting), w.app_factory), (["/gatewaypoker.php"], ["getTop"], print))


if __name__ == "__main__":
    unittest.main()
