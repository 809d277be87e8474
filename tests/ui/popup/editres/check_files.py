#!/usr/bin/env python3
"""The files the resource editor's tests wrote (build/tests/artifacts/editres), read by the
independent reader of resource files: each reads cleanly and holds the texts as the editor
stored them; the work lists of missing translations read as resource text part by part."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "support"))
import resfile  # noqa: E402

EXPECTED = {
    "stored.res": {
        ("ZRTDoor", "german"): 'T\xfcr \\"zu\\"',
        ("ZRTTitle", "german"): "Jetzt C:\\\\",
        ("ZRTDoor", "default"): "Close the door",
        ("ZRTLines", "default"): "one\\ntwo",
        ("ZRTOnlyGerman", "german"): "Nur deutsch",
    },
    "replaced.res": {
        ("ZRSGreeting", "default"): "Hell0 w0rld",
        ("ZRSNumber", "default"): "D00r 12",
        ("ZRSFruit", "german"): "Banane",
    },
    "common-marked.res": {
        ("ZREditResResourceToAddLanguage", "swiss"): " ",
        ("ZRCancel", "german"): "Abbrechen",
    },
    "imported-zr.res": {
        ("StdCommonRoomLev1", "german"): "Bereich",
        ("StdCommonRoomLev2", "german"): "Fachabteilung",
        ("StdCommonBold", "german"): "Fettdruck",
        ("StdCommonRoomLev5", "german"): "Platz",
        ("StdCommonBold", "default"): "Bold",
    },
}
WORKLISTS = {
    "docrs-default-german.txt": (["german"], [["Hello"], []]),
    "docrs-showref.txt": (["german"], [["Pair", "Width", "Hello"], []]),
    "docrs-swiss-parsed.txt": (["swiss"], [["Door", "Done"], []]),
}


def main(folder):
    failures = []
    for name, texts in EXPECTED.items():
        path = os.path.join(folder, name)
        try:
            found = resfile.texts(path)
        except (OSError, resfile.ResFormatError) as e:
            failures.append(f"{name}: {e}")
            continue
        for key, text in texts.items():
            if found.get(key) != text:
                failures.append(f"{name}: {key} is {found.get(key)!r}, not {text!r}")
    for name, (languages, keys) in WORKLISTS.items():
        try:
            missing, parts = resfile.worklist(os.path.join(folder, name))
        except (OSError, resfile.ResFormatError) as e:
            failures.append(f"{name}: {e}")
            continue
        got = [[key for _, key, _ in part] for _, part in parts]
        if missing != languages or got != keys:
            failures.append(f"{name}: {missing} {got}, not {languages} {keys}")
        for _, part in parts:
            for _, key, entries in part:
                for language, _, text in entries:
                    if language in missing and text:
                        failures.append(f"{name}: {key} has a {language} text")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
