"""The demo world's room lobby and cash tables, driven through fake connections."""

import random
import unittest

from testpeer.demo import build_world, bots
from testpeer.demo.table import JACKPOT_BASE, TableApp

from tests.demo_fakes import FakeConnection, FakeHost, ManualLoop
from tests.test_demo_startup import SETTINGS, guest_form

PLAYER = "play1a2b3c4d"


def table_record(account, auth=SETTINGS["tableAuthCode"], **changes):
    record = {"type": "2", "mobil": 1, "version": 144, "roomId": 1, "uname": account.username,
              "regula": 0, "min40": 0, "min80": 0, "premium": False, "mouth": False,
              "blocked_users": "", "thumb": "default.jpg", "credits": 0,
              "totalpoints": account.credits, "user_id": account.user_id, "auth": auth,
              "cnr": 1, "multiplu": 10, "goAgain": 0, "firstGame": True, "pass": "", "stamp": 0,
              "connectStatus": 1, "faceBookId": 0}
    record.update(changes)
    return record


class Fixture:
    """A world with one signed-up player and a table of calling bots at room 1, table 1."""

    def __init__(self, policy=bots.calling_bot, seed=11):
        self.world = build_world(SETTINGS, rng=random.Random(seed))
        self.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name=PLAYER))
        self.account = self.world.accounts.get(PLAYER)
        self.loop = ManualLoop()
        self.info = self.world.casino.table(1, 1)
        self.host = FakeHost("/holdemv2/c1m1", self.loop)
        self.app = TableApp(self.host, self.info, self.world.accounts, self.world.casino,
                            SETTINGS["tableAuthCode"], rng=random.Random(seed),
                            bot_policy=policy, deck_rng=random.Random(seed))

    def connect(self, record=None):
        record = record or table_record(self.account)
        conn = FakeConnection(self.loop, "/holdemv2/c1m1", [record])
        return conn, self.app.on_connect(conn, [record])

    def seat_player(self, chips=500):
        conn, refused = self.connect()
        assert refused is None
        self.loop.advance(1)
        uid = conn.last("init")[0]["uid"]
        self.app.on_call(conn, "addChips", [str(chips), uid])
        self.app.on_call(conn, "gataFunc", [uid, 1])
        return conn, uid

    def chips_in_play(self):
        at_table = sum(s.chips for s in self.app.seats.values())
        in_pot = self.app.hand.pot_total() if self.app.hand else 0
        return at_table + in_pot + self.account.credits


def turn_of(name, args):
    record = args[0] if args else {}
    return record.get("turnid" if name == "changeEtapa" else "turnId")


class TableHandTest(unittest.TestCase):
    def test_full_hand_callbacks_in_order(self):
        fx = Fixture()
        conn, uid = fx.seat_player()
        self.assertEqual(conn.last("addChips")[0], {"totalpoints": 10000, "chips": 500})
        total = fx.chips_in_play()
        own = next(s for s in fx.app.seats.values() if s.idu == uid)
        for _ in range(500):
            if "showWinner" in conn.names():
                break
            name, args = conn.sent[-1]
            if name in ("startJoc", "changeTurn", "changeEtapa") and turn_of(name, args) == uid \
                    and fx.app.hand.actor == own.loc:
                to_call = args[0].get("toCallValue", 0) if name == "changeTurn" else 0
                if name == "startJoc":
                    to_call = fx.app.hand.legal().to_call
                fx.app.on_call(conn, "changeTurn", [uid, "CALL" if to_call else "CHECK", to_call])
            else:
                self.assertTrue(fx.loop.run_next())
        names = [n for n in conn.names() if n not in ("addChips", "pingReceived", "updateCredits", "sendTXT")]
        flow = " ".join(names)
        self.assertRegex(flow, r"^init prepareStartV2 startJoc( changeTurn)+( changeEtapa( changeTurn)*){3}"
                               r" showWinner$")
        self.assertEqual(names.count("changeEtapa"), 3)
        start = conn.last("startJoc")[0]
        self.assertEqual(list(start), ["smallBLIND", "bigBLIND", "smallBLINDPot", "bigBLINDPot",
                                       "moveTime", "carti", "dealerId", "turnId", "bigBlindId",
                                       "smallBlindId"])
        self.assertEqual(len(start["carti"]), 2)
        boards = [args[0]["flop"] for n, args in conn.sent if n == "changeEtapa"]
        self.assertEqual([len(b) for b in boards], [3, 4, 5])
        result = conn.last("showWinner")[0]
        self.assertEqual(result["showCardsAtEnd"], 1)
        self.assertTrue(result["winners"])
        for winner in result["winners"]:
            self.assertIn(str(winner), result["winPots"])
            self.assertEqual(len(result["winCards"][str(winner)]), 2)
            self.assertRegex(result["winHands"][str(winner)],
                             r"royal flush|4 of a kind|full house|flush|straight|3 of a kind|"
                             r"2 pair|one pair|high card")
        self.assertEqual(sum(result["winPots"].values()), result["potBet"])
        self.assertEqual(fx.chips_in_play(), total, "no chip made or lost")
        self.assertEqual(fx.account.games, 1)
        # Leaving takes the chips back to the account.
        chips = own.chips
        credits = fx.account.credits
        fx.app.on_call(conn, "plec", [uid])
        self.assertEqual(fx.account.credits, credits + chips)
        self.assertNotIn(own.key, fx.host.objects["users"].data)

    def test_silent_player_is_folded_when_the_time_runs_out(self):
        fx = Fixture()
        conn, uid = fx.seat_player()
        own = next(s for s in fx.app.seats.values() if s.idu == uid)
        for _ in range(200):
            if fx.app.hand is not None and fx.app.hand.actor == own.loc:
                break
            self.assertTrue(fx.loop.run_next())
        before = len(conn.sent)
        fx.loop.advance(TableApp.MOVE_TIME)
        self.assertEqual(len(conn.sent), before, "nothing happens before the time is up")
        fx.loop.advance(TableApp.GRACE + 0.01)
        self.assertEqual(conn.sent[before][0], "trownOut")
        name, args = conn.sent[before + 1]
        self.assertEqual(args[0].get("act") or args[0].get("lastAction"), "FOLD", name)
        self.assertTrue(fx.app.hand is None or fx.app.hand.player(own.loc).folded)

    def test_coming_back_into_a_running_hand(self):
        fx = Fixture()
        conn, uid = fx.seat_player()
        for _ in range(100):
            if "startJoc" in conn.names():
                break
            fx.loop.run_next()
        cards = conn.last("startJoc")[0]["carti"]
        again, refused = fx.connect(table_record(fx.account, goAgain=1))
        self.assertIsNone(refused)
        self.assertTrue(conn.closed, "the seat moved to the new connection")
        fx.app.on_disconnect(conn)  # the old connection's end changes nothing
        self.assertIsNotNone(fx.app.hand)
        fx.loop.advance(TableApp.INIT_DELAY)
        restart = again.last("reStart")[0]
        self.assertEqual((restart["uid"], restart["carti"], restart["gameStatus"]),
                         (uid, cards, True))
        self.assertEqual(restart["puncteLaMasa"], 490 if restart["bigBlindId"] == uid else
                         495 if restart["smallBlindId"] == uid else 500)
        self.assertNotIn("init", again.names())

    def test_users_slots_and_jackpot(self):
        fx = Fixture()
        conn, uid = fx.seat_player()
        users = fx.host.objects["users"].data
        self.assertEqual(len(users), len(fx.info.bots) + 1)
        slot = next(v for v in users.values() if v["idu"] == uid)
        self.assertEqual(list(slot), ["name", "loc", "credits", "totalpoints", "jackpot", "stamp",
                                      "nrjocuri", "biggestwin", "ready", "inJoc", "user_id",
                                      "idu", "thumb", "faceBookId"])
        self.assertEqual((slot["name"], slot["credits"], slot["totalpoints"], slot["ready"]),
                         (PLAYER, 500, 10000, 1))
        self.assertEqual(len({v["loc"] for v in users.values()}), len(users), "one player a seat")
        jackpot = fx.host.objects["jackPotSO"].data
        self.assertGreater(jackpot["puncte"], 0)
        self.assertIn(jackpot["tip"], ("win", "lose"))

    def test_buy_in_limits(self):
        fx = Fixture()
        conn, _ = fx.connect()
        fx.loop.advance(1)
        uid = conn.last("init")[0]["uid"]
        init = conn.last("init")[0]
        self.assertEqual((init["minCRED"], init["maxCRED"], init["smallBLIND"], init["bigBLIND"]),
                         (150, 1000, 5, 10))
        cases = [("100", 0), ("2000", 0), ("abc", 0), ("150.5", 0), ("1000", 1000), ("10", 0)]
        for amount, chips in cases:
            with self.subTest(amount=amount):
                fx.app.on_call(conn, "addChips", [amount, uid])
                self.assertEqual(conn.last("addChips")[0]["chips"], chips)
        fx.account.credits = 100
        fx.app.on_call(conn, "addChips", ["150", uid])  # the seat is full: nothing fits
        self.assertEqual(conn.last("addChips")[0]["chips"], 0)
        fx2 = Fixture()
        conn2, _ = fx2.connect()
        fx2.loop.advance(1)
        fx2.account.credits = 100
        fx2.app.on_call(conn2, "addChips", ["200", conn2.last("init")[0]["uid"]])
        self.assertEqual(conn2.last("addChips")[0], {"totalpoints": 100, "chips": -1})

    def test_connect_checks(self):
        fx = Fixture()
        cases = [
            ("wrong code", table_record(fx.account, auth="nope")),
            ("unknown player", table_record(fx.account, uname="someone")),
            ("someone else's id", table_record(fx.account, user_id=fx.account.user_id + 1)),
        ]
        for why, record in cases:
            with self.subTest(why):
                _, refused = fx.connect(record)
                self.assertEqual(refused["code"], "NetConnection.Connect.Rejected")
        refused = fx.app.on_connect(FakeConnection(fx.loop, "/x", []), [])
        self.assertIsNotNone(refused)
        # A full table refuses the tenth player.
        for n in range(9 - len(fx.app.seats)):
            fx.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php",
                                                  guest_form(name=f"guest{n}"))
            _, refused = fx.connect(table_record(fx.world.accounts.get(f"guest{n}")))
            self.assertIsNone(refused)
        _, refused = fx.connect()
        self.assertIsNotNone(refused)

    def test_chat_ping_and_shown_cards(self):
        fx = Fixture()
        conn, uid = fx.seat_player()
        other = FakeConnection(fx.loop, "/holdemv2/c1m1", [])
        fx.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name="playother"))
        record = table_record(fx.world.accounts.get("playother"))
        self.assertIsNone(fx.app.on_connect(other, [record]))
        fx.app.on_call(conn, "sendTXT", ["x" * 300, uid, "forged name"])
        line = other.last("sendTXT")[0]
        self.assertEqual((line["username"], len(line["txt"]), line["uid"]), (PLAYER, 200, uid))
        fx.app.on_call(conn, "sendTXT", ["hi", uid + 99, PLAYER])  # not the sender's id
        self.assertEqual(len([n for n in other.names() if n == "sendTXT"]), 1)
        fx.app.on_call(conn, "pingFromClient", [uid])
        self.assertEqual(conn.names()[-1], "pingReceived")
        self.assertIsNone(fx.app.on_call(conn, "noSuchCall", [1, 2]))
        fx.app.on_call(conn, "changeTurn", ["junk", None])  # ignored, not raised

    def test_last_player_leaving_mid_hand_settles_and_rests(self):
        fx = Fixture(policy=bots.simple_bot)
        conn, uid = fx.seat_player()
        total = fx.chips_in_play()
        for _ in range(100):
            if fx.app.hand is not None:
                break
            fx.loop.run_next()
        self.assertIsNotNone(fx.app.hand)
        fx.app.on_call(conn, "plec", [uid])
        self.assertIsNone(fx.app.hand, "the hand was played out at once")
        self.assertEqual(fx.loop.pending(), 0, "the table rests with nobody there")
        self.assertEqual(fx.chips_in_play(), total)

    def test_a_dropped_player_keeps_his_seat_through_the_hand(self):
        fx = Fixture()
        conn, uid = fx.seat_player()
        fx.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name="playother"))
        watcher = FakeConnection(fx.loop, "/holdemv2/c1m1", [])
        self.assertIsNone(fx.app.on_connect(watcher, [table_record(fx.world.accounts.get("playother"))]))
        total = fx.chips_in_play()
        while "startJoc" not in conn.names():
            self.assertTrue(fx.loop.run_next())
        own = next(s for s in fx.app.seats.values() if s.idu == uid)
        fx.app.on_disconnect(conn)
        self.assertEqual(watcher.last("discon"), (PLAYER,))
        self.assertIsNotNone(fx.app.hand, "the hand goes on")
        again, refused = fx.connect(table_record(fx.account, goAgain=1))
        self.assertIsNone(refused)
        fx.loop.advance(TableApp.INIT_DELAY)
        self.assertEqual(again.last("reStart")[0]["uid"], uid)
        # Dropped again for good: the hand ends without him and the seat frees itself.
        fx.app.on_disconnect(again)
        fx.app.on_call(watcher, "plec", [watcher.last("init")[0]["uid"]])
        while fx.app.hand is not None:
            self.assertTrue(fx.loop.run_next())
        fx.loop.advance(TableApp.AWAY_LIMIT + 1)
        self.assertNotIn(own.loc, fx.app.seats)
        self.assertEqual(fx.chips_in_play(), total)
        self.assertEqual(fx.loop.pending(), 0, "the table rests with nobody there")


class TableNoticesTest(unittest.TestCase):
    def play_hand(self, fx, conn, uid):
        """Checks or calls through one hand; returns the showWinner record."""
        own = next(s for s in fx.app.seats.values() if s.idu == uid)
        start = len(conn.sent)
        for _ in range(2000):
            if "showWinner" in [n for n, _ in conn.sent[start:]]:
                return next(a for n, a in conn.sent[start:] if n == "showWinner")[0]
            hand = fx.app.hand
            if hand is not None and hand.actor == own.loc:
                legal = hand.legal()
                fx.app.on_call(conn, "changeTurn", [uid, "CALL" if legal.to_call else "CHECK", legal.call_amount])
            else:
                self.assertTrue(fx.loop.run_next())
        self.fail("no result")

    def test_jackpot_for_four_of_a_kind_that_loses(self):
        fx = Fixture(policy=bots.simple_bot)
        conn, uid = fx.seat_player()
        fx.app.rig_jackpot()
        value = fx.app.jackpot_value
        credits = fx.account.credits
        result = self.play_hand(fx, conn, uid)
        self.assertNotIn(str(uid), result["winPots"])
        win = conn.last("jackPotWin")[0]
        self.assertEqual((win["ids"], win["names"], win["players"]), ([uid], [PLAYER], 1))
        self.assertGreaterEqual(win["winValue"], value)
        self.assertEqual(fx.account.credits, credits + win["winValue"])
        self.assertEqual(fx.host.objects["jackPotSO"].data["puncte"], JACKPOT_BASE * fx.info.multiplu,
                         "the jackpot starts again")

    def test_items_are_paid_and_thrown_back(self):
        fx = Fixture()
        conn, uid = fx.seat_player()
        own = next(s for s in fx.app.seats.values() if s.idu == uid)
        bot = next(s for s in fx.app.seats.values() if s.bot)
        price = fx.app.item_price()
        self.assertEqual(price, 100)
        fx.app.on_call(conn, "bombUser", [{"who": bot.user_id, "from": 1, "tip": "bomb", "pr": 1}])
        self.assertEqual(conn.last("bombUser")[0], {"who": bot.user_id, "from": own.user_id, "tip": "bomb"})
        self.assertEqual(own.chips, 500 - price, "the table's price, whatever the client says")
        fx.loop.advance(TableApp.RETURN_FIRE)
        self.assertEqual(conn.last("bombUser")[0], {"who": own.user_id, "from": bot.user_id, "tip": "bow"})
        fx.app.on_call(conn, "bombUser", [{"who": 424242, "tip": "bomb"}])
        self.assertEqual(own.chips, 500 - price, "no target, no charge")

    def test_sitting_out_putting_off_and_cancelled_start(self):
        fx = Fixture()
        conn, uid = fx.seat_player()
        fx.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name="playidle"))
        idle_account = fx.world.accounts.get("playidle")
        idle = FakeConnection(fx.loop, "/holdemv2/c1m1", [])
        self.assertIsNone(fx.app.on_connect(idle, [table_record(idle_account)]))
        self.assertEqual(conn.last("infoLoc")[0]["username"], "playidle")
        for _ in range(TableApp.SIT_OUT_LIMIT):
            self.play_hand(fx, conn, uid)
        fx.loop.advance(TableApp.AFTER_HAND + TableApp.COUNTDOWN + 1)
        self.assertIn("notReadyOut", idle.names())
        self.assertTrue(idle.closed)
        self.assertFalse(any(s.account is idle_account for s in fx.app.seats.values()))
        # A start whose players are gone when the countdown ends is cancelled.
        fx.loop.advance(30)
        while fx.app.hand is not None or not fx.app._countdown:
            self.assertTrue(fx.loop.run_next())
            if fx.app.hand is not None:
                self.play_hand(fx, conn, uid)
        for seat in [s for s in fx.app.seats.values() if s.bot]:
            seat.ready = False
        fx.loop.advance(TableApp.COUNTDOWN)
        self.assertEqual(conn.names()[-1], "cancelStart")
        credits = fx.account.credits
        chips = next(s for s in fx.app.seats.values() if s.idu == uid).chips
        self.assertTrue(fx.app.kick(PLAYER))
        self.assertEqual(conn.names()[-1], "aruncaAfara")
        fx.loop.advance(1)
        self.assertTrue(conn.closed)
        self.assertEqual(fx.account.credits, credits + chips)


class TableSoakTest(unittest.TestCase):
    def test_many_hands_with_betting_bots(self):
        fx = Fixture(policy=bots.simple_bot, seed=23)
        conn, uid = fx.seat_player(chips=1000)
        own = next(s for s in fx.app.seats.values() if s.idu == uid)
        results, read = 0, 0
        for _ in range(20000):
            if results >= 40:
                break
            hand = fx.app.hand
            if hand is not None and hand.actor == own.loc:
                legal = hand.legal()
                kind = "CALL" if legal.to_call else "CHECK"
                fx.app.on_call(conn, "changeTurn", [uid, kind, legal.call_amount])
            else:
                self.assertTrue(fx.loop.run_next())
            fresh, read = conn.sent[read:], len(conn.sent)
            for name, args in fresh:
                if name != "showWinner":
                    continue
                results += 1
                record = args[0]
                paid = record["winPots"] if record["showCardsAtEnd"] == 0 \
                    else sum(record["winPots"].values())
                self.assertEqual(paid, record["potBet"])
                self.assertTrue(all(s.chips >= 0 for s in fx.app.seats.values()))
            if own.chips == 0 and fx.app.hand is None:
                fx.app.on_call(conn, "addChips", ["1000", uid])
        self.assertEqual(results, 40)
        self.assertEqual(fx.account.games, conn.names().count("startJoc"))
        self.assertEqual(results, fx.account.games + conn.names().count("jocStarted"))


class LobbyTest(unittest.TestCase):
    def setUp(self):
        self.world = build_world(SETTINGS, rng=random.Random(5))
        self.loop = ManualLoop()

    def lobby(self, room):
        host = FakeHost(f"/holdem_lobby/{room}")
        return host, self.world.app_factory(host, f"/holdem_lobby/{room}")

    def test_access_code_and_listing(self):
        host, app = self.lobby(2)
        conn = FakeConnection(self.loop, "/holdem_lobby/2", [])
        self.assertIsNotNone(app.on_connect(conn, [{"pc": "wrong"}]))
        self.assertIsNotNone(app.on_connect(conn, []))
        self.assertIsNone(app.on_connect(conn, [{"pc": SETTINGS["lobbyAccessCode"]}]))
        slots = host.objects["chatRooms"].data
        self.assertEqual(len(slots), len(self.world.casino.tables_in(2)))
        for slot in slots.values():
            self.assertEqual(list(slot), ["roomId", "users", "regula", "min40", "min80",
                                          "multiplu", "priv", "pass"])
            self.assertTrue(3 <= len(slot["users"]) <= 5)
            self.assertGreaterEqual(slot["multiplu"], 20)
        self.assertEqual(sorted(s["roomId"] for s in slots.values()), [1, 2, 3])
        self.assertTrue(any(s["min40"] for s in slots.values()))
        self.assertFalse(app.on_shared_object_set(conn, None, "t1", {}))

    def test_listing_follows_the_seats(self):
        host, _ = self.lobby(1)
        slots = host.objects["chatRooms"].data
        before = len(slots["t2"]["users"])
        self.world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form(name=PLAYER))
        account = self.world.accounts.get(PLAYER)
        table_host = FakeHost("/holdemv2/c1m2")
        app = self.world.app_factory(table_host, "/holdemv2/c1m2")
        conn = FakeConnection(self.loop, "/holdemv2/c1m2", [])
        self.assertIsNone(app.on_connect(conn, [table_record(account)]))
        self.assertEqual(len(slots["t2"]["users"]), before + 1)
        self.assertIn(PLAYER, slots["t2"]["users"])
        app.on_disconnect(conn)
        self.assertNotIn(PLAYER, slots["t2"]["users"])

    def test_paths(self):
        for path in ("/holdem_lobby/9", "/holdemv2/c1m99", "/holdemv2/c7m1", "/other/app", ""):
            with self.subTest(path=path):
                self.assertIsNone(self.world.app_factory(FakeHost(path), path))
        self.assertIsNotNone(self.world.app_factory(FakeHost("x"), "/holdemv2/c4m2"))


if __name__ == "__main__":
    unittest.main()
