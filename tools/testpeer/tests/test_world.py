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


class DemoControlsTest(unittest.TestCase):
    def test_controls(self):
        from testpeer.demo import build_world
        from tests.test_demo_startup import SETTINGS, guest_form
        w = build_world(SETTINGS)
        w.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name="playctl"))
        account = w.control["account"]
        self.assertEqual([a["username"] for a in account({})], ["playctl"])
        changed = account({"username": "playctl", "credits": 100, "trophies": [1, 0, 0, 0, 0, 0, 2], "wheel": 7})
        self.assertEqual((changed["credits"], changed["trophies"][6], changed["wheel"]), (100, 2, 7))
        start = w.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name="playctl", new="0"))
        self.assertEqual((start["t7"], start["bb"]), ("2", "7"))
        self.assertEqual(account({"username": "playctl", "blocked": ["MariaP", "RaduR"]})["blocked"], ["MariaP", "RaduR"])
        start = w.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name="playctl", new="0"))
        self.assertEqual(start["blocked_users"], "MariaP,RaduR")
        soon = w.control["tournament"]({"do": "soon", "seconds": 90})
        self.assertEqual(w.tournaments.get(soon["turnId"]).names[0], soon["name"])
        bad = [("account", {"username": "nobody"}), ("account", {"username": "playctl", "credits": -1}),
               ("account", {"username": "playctl", "trophies": [1]}),
               ("account", {"username": "playctl", "blocked": ["nobody"]}),
               ("account", {"username": "playctl", "blocked": ["playctl"]}), ("table", {"app": "/holdemv2/c1m1"}),
               ("tournament", {"do": "later"})]
        for name, body in bad:
            with self.subTest(name=name, body=body), self.assertRaises(ValueError):
                w.control[name](body)
