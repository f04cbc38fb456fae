"""The demo world's start-up reply, text table, game host letters and rooms list."""

import datetime
import re
import unittest

from testpeer.demo import build_world, hostcode
from testpeer.demo.accounts import Accounts
from testpeer.demo.texts import TEXT_COUNT, TEXTS_EN, TEXTS_RO

SETTINGS = {
    "defaultGameHost": "127.0.0.1",
    "hostLetterTable": "abcdefghijklmnopqrstuvwxyz0123456789.-",
    "lobbyAccessCode": "tstlobby12ch",
    "tableAuthCode": "ta4x",
}

# Every key the client reads from a good start-up reply.
REPLY_KEYS = [
    "errortxt", "langLength", "blocked_users", "sunetClick", "username", "arataRestoreBut",
    "ndd2", "ndd", "arataAL2", "arataIL2", "netChange", "silent", "rezturn", "jocuriRateNr",
    "firstWinBackTint", "firstWinBackVisible", "messagesRefresh", "areEmail", "preloadAds",
    "itemBombPrice", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "stamp", "uchange",
    "fromFacebook", "facebookId", "bonus", "bonusExtra", "thumb", "credits", "creditsazi", "nj",
    "bw", "bb", "userid", "premium", "forceRoata", "newmessages", "arataRFWB",
    "timpIntreReclame", "parolaGresita",
]


def guest_form(lang="en", name="play1a2b3c4d", password="1a2b3c4d", new="1"):
    return {"lastSeenAt": "t03", "lang": lang, "cod": name, "operatingSystem": "android",
            "nolangs": "0", "parola": password, "playId": "0", "playName": "0", "joc": "poker",
            "userNou": new, "infoReclama": "", "uniqueid": "nu", "version": "144"}


class StartupReplyTest(unittest.TestCase):
    def setUp(self):
        self.world = build_world(SETTINGS)
        self.startup = self.world.gateway["/gatewaypoker.php"]

    def test_guest_reply_has_every_key_and_all_texts_in_both_languages(self):
        for lang, table in (("ro", TEXTS_RO), ("en", TEXTS_EN)):
            with self.subTest(lang=lang):
                reply = self.startup("/gatewaypoker.php", guest_form(lang, name=f"play{lang}"))
                for key in REPLY_KEYS:
                    self.assertIn(key, reply)
                self.assertTrue(all(isinstance(v, str) for v in reply.values()))
                self.assertEqual(reply["errortxt"], "ok")
                self.assertEqual(reply["langLength"], "410")
                texts = [reply[f"langInfo{i}"] for i in range(TEXT_COUNT)]
                self.assertNotIn(f"langInfo{TEXT_COUNT}", reply)
                self.assertTrue(all(texts), "every text carries something")
                self.assertEqual(texts[273], table[273])
                self.assertEqual(reply["parola"], "1a2b3c4d")  # a new guest keeps its identity
                self.assertEqual(reply["parolaGresita"], "0")

    def test_text_table_wording(self):
        self.assertEqual((len(TEXTS_RO), len(TEXTS_EN)), (TEXT_COUNT, TEXT_COUNT))
        self.assertFalse([i for i, t in enumerate(TEXTS_EN) if re.fullmatch(r"Text \d+", t)])
        # The room minimums travel as texts 2, 3 and 5 and must stay numbers.
        for i in (2, 3, 5):
            self.assertGreater(int(TEXTS_RO[i]), 0)
            self.assertEqual(TEXTS_RO[i], TEXTS_EN[i])
        self.assertLess(int(TEXTS_EN[5]), int(TEXTS_EN[3]))
        self.assertLess(int(TEXTS_EN[3]), int(TEXTS_EN[2]))
        romanian = "".join(TEXTS_RO)
        for letter in "ăâîșț":
            self.assertIn(letter, romanian)
        self.assertNotRegex(romanian, "[şţ]", "comma-below letters, not cedillas")
        # The hand phrase replacements read as hands in both languages.
        self.assertEqual(TEXTS_EN[266], "Two Pair")
        self.assertEqual(TEXTS_EN[271], "Full House")
        self.assertEqual(TEXTS_RO[272], "careu")

    def test_ndd_decodes_to_the_default_game_host(self):
        reply = self.startup("/gatewaypoker.php", guest_form())
        self.assertEqual(reply["ndd2"], "1")
        self.assertNotEqual(reply["ndd"], SETTINGS["defaultGameHost"])
        self.assertEqual(hostcode.decode(reply["ndd"], SETTINGS["hostLetterTable"]),
                         SETTINGS["defaultGameHost"])

    def test_host_letters(self):
        table = "qwertyuiopasdfghjklzxcvbnm"
        cases = [("10.0.0.25", "10.0.0.25"), ("192.168.1.9", "192.168.1.9"), ("", None),
                 ("example.test", None)]  # letters of the table cannot be written
        for host, back in cases:
            with self.subTest(host=host):
                letters = hostcode.encode(host, table)
                if back is None:
                    self.assertIsNone(letters)
                else:
                    self.assertEqual(hostcode.decode(letters, table), back)
        self.assertIsNone(hostcode.encode("10.0.0.1", "abc"))  # a table too short
        world = build_world({**SETTINGS, "defaultGameHost": "peer.example"})
        reply = world.gateway["/gatewaypoker.php"]("/gatewaypoker.php", guest_form())
        self.assertEqual(reply["ndd2"], "0")  # the client then uses its own default host

    def test_returning_user_and_wrong_password(self):
        first = self.startup("/gatewaypoker.php", guest_form())
        again = self.startup("/gatewaypoker.php", guest_form(new="0"))
        self.assertEqual(again["userid"], first["userid"])
        self.assertEqual(again["credits"], first["credits"])
        self.assertEqual(again["bonus"], "0", "the daily bonus is paid once a day")
        self.assertNotIn("parola", again)
        wrong = self.startup("/gatewaypoker.php", guest_form(new="0", password="nope"))
        self.assertEqual((wrong["errortxt"], wrong["parolaGresita"]), ("ok", "1"))
        self.assertEqual((wrong["credits"], wrong["userid"]), ("0", "0"))
        missing = self.startup("/gatewaypoker.php", guest_form(name=""))
        self.assertEqual(missing["errortxt"], "details")

    def test_daily_bonus_streak(self):
        day = [datetime.date(2026, 1, 1)]
        accounts = Accounts(today=lambda: day[0])
        account = accounts.create("play", "pw")
        start = account.credits
        paid = []
        for step in (0, 1, 1, 2):  # day 1, day 2, day 3, then a day missed
            day[0] += datetime.timedelta(days=step)
            paid.append(accounts.claim_daily_bonus(account))
        self.assertEqual(paid, [1, 2, 3, 1])
        self.assertEqual(accounts.claim_daily_bonus(account), 0)
        self.assertEqual(account.credits - start, 500 + 750 + 1000 + 500)

    def test_rooms_list_and_table_update(self):
        rooms = self.world.gateway["/php/poker/getrooms.php"]("/php/poker/getrooms.php",
                                                              {"useruold": "play"})
        self.assertEqual(rooms["errortxt"], "ok")
        self.assertEqual(rooms["cnr"], "4")
        self.assertEqual(sorted(k for k in rooms if k.startswith("cam")),
                         ["cam1", "cam2", "cam3", "cam4"])
        update = self.world.gateway["/gatewayUpdateTable.php"](
            "/gatewayUpdateTable.php", {"useru": "1001", "cod": "t07c1m1"})
        self.assertEqual(update["errortxt"], "ok")


if __name__ == "__main__":
    unittest.main()
