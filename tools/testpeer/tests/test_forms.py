"""Form decoding and encoding, settings reading."""

import unittest

from testpeer import forms, settings


class FormTest(unittest.TestCase):
    def test_decode(self):
        cases = [
            ("a=1&b=2", {"a": "1", "b": "2"}),
            ("name=play1a2b+x", {"name": "play1a2b x"}),
            ("t=%C8%99i%26%3D%2B", {"t": "\u0219i&=+"}),
            ("lower=%c3%a9", {"lower": "\u00e9"}),
            ("bad=%zz%4&x=%", {"bad": "%zz%4", "x": "%"}),
            ("novalue&empty=&=v", {"novalue": "", "empty": "", "": "v"}),
            ("k=1&k=2", {"k": "2"}),
            ("a=b=c", {"a": "b=c"}),
            ("&&a=1&", {"a": "1"}),
            ("", {}),
        ]
        for body, expected in cases:
            with self.subTest(body=body):
                self.assertEqual(forms.decode(body.encode()), expected)

    def test_encode_round_trip(self):
        fields = {"errortxt": "ok", "langInfo0": "Joc & poker = 100%", "credits": 1500.0, "flag": True, "none": None}
        self.assertEqual(forms.decode(forms.encode(fields)),
                         {"errortxt": "ok", "langInfo0": "Joc & poker = 100%", "credits": "1500", "flag": "1", "none": ""})


class SettingsTest(unittest.TestCase):
    def test_parse(self):
        text = "# comment\n; other\n[hosts]\nservicesHost = 127.0.0.1:18443\n[secrets]\n serviceAccessCode=abc = d \nbroken line\nempty =\n"
        self.assertEqual(settings.parse(text), {"servicesHost": "127.0.0.1:18443", "serviceAccessCode": "abc = d", "empty": ""})

    def test_host_port(self):
        self.assertEqual(settings.host_port("127.0.0.1:18443", 1), 18443)
        self.assertEqual(settings.host_port("example.test", 443), 443)


if __name__ == "__main__":
    unittest.main()
