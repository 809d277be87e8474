#!/usr/bin/env python3
"""What the resource editor's end-to-end scenarios wrote (build/tests/artifacts/resedit), read
by the python reader of resource files: the edited menu text and common.res with the new
language's marker read back as stored; after Replace all ("datei" by "Dokument"), every text of
the file as it was but for the replacements; after the import of the translator's file, the
standard package's texts as they were but for the imported ones chosen; copied as the Swiss
just added, the translator's German texts as Swiss ones and nothing else; the work lists of what
Swedish and Swiss lack read as resource text: every text of it still to write, the German ones
the import brought beside them, none of the texts copied as Swiss."""
import os
import re
import sys

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "support"))
import resfile  # noqa: E402


def main(folder):
    failures = []
    for name, key, language, text in [
            ("main-edited.res", "ZRMainControlPanelMenuItem", "german",
             "S&ystemsteuerung (bearbeitet)..."),
            ("common-swiss.res", "ZREditResResourceToAddLanguage", "swiss", " ")]:
        try:
            found = resfile.texts(os.path.join(folder, name)).get((key, language))
        except (OSError, resfile.ResFormatError) as e:
            failures.append(str(e))
            continue
        if found != text:
            failures.append(f"{name}: {key} {language} is {found!r}, not {text!r}")
    try:
        before = resfile.texts(os.path.join(folder, "main-edited.res"))
        after = resfile.texts(os.path.join(folder, "main-replaced.res"))
        expected = {key: re.sub("datei", "Dokument", text, flags=re.IGNORECASE)
                    for key, text in before.items()}
        changed = sum(1 for key in before if expected[key] != before[key])
        if after != expected:
            diff = sorted(set(after.items()) ^ set(expected.items()))
            failures.append(f"main-replaced.res differs from the replacements: {diff[:6]}")
        if changed < 3:
            failures.append(f"only {changed} texts held the replaced word")
    except (OSError, resfile.ResFormatError) as e:
        failures.append(str(e))
    try:
        before = resfile.texts(os.path.join(folder, "zr-before-import.res"))
        after = resfile.texts(os.path.join(folder, "zr-imported.res"))
        sent = resfile.texts(os.path.join(folder, "translator-zr.res"))
        kept = {("StdCommonBold", "german"), ("StdCommonItalic", "german")}
        expected = dict(before)
        expected.update({key: text for key, text in sent.items() if key not in kept})
        if after != expected:
            diff = sorted(set(after.items()) ^ set(expected.items()))
            failures.append(f"zr-imported.res differs from the chosen import: {diff[:6]}")
    except (OSError, resfile.ResFormatError) as e:
        failures.append(str(e))
    try:
        # Copied as the language just added: every German text of the translator's file as a
        # Swiss one, nothing else changed.
        before = resfile.texts(os.path.join(folder, "zr-copied-english.res"))
        after = resfile.texts(os.path.join(folder, "zr-copied-swiss.res"))
        sent = resfile.texts(os.path.join(folder, "translator-zr.res"))
        expected = dict(before)
        expected.update({(key, "swiss"): text for (key, language), text in sent.items()
                         if language == "german"})
        if after != expected or len(after) - len(before) != 12:
            diff = sorted(set(after.items()) ^ set(expected.items()))
            failures.append(f"zr-copied-swiss.res differs from the copy as Swiss: {diff[:6]}")
    except (OSError, resfile.ResFormatError) as e:
        failures.append(str(e))
    try:
        missing, parts = resfile.worklist(os.path.join(folder, "docrs-swedish.txt"))
        entries = {key: {language: text for language, _, text in found}
                   for _, part in parts for _, key, found in part}
        if missing != ["swedish"] or len(entries) < 100:
            failures.append(f"docrs-swedish.txt: {missing}, {len(entries)} texts")
        for key, german in [("RoomLev2", "Fachabteilung"), ("RoomLev5", "Platz")]:
            if entries.get(key, {}).get("german") != german:
                failures.append(f"docrs-swedish.txt: {key} is {entries.get(key)}")
        filled = [key for key, texts in entries.items() if texts.get("swedish")]
        if filled:
            failures.append(f"docrs-swedish.txt: Swedish texts for {filled[:5]}")
    except (OSError, resfile.ResFormatError) as e:
        failures.append(str(e))
    try:
        # What Swiss lacks once the translator's German texts were copied as Swiss: every text
        # but those, none of them Swiss, each with its German text as the file holds it.
        missing, parts = resfile.worklist(os.path.join(folder, "docrs-swiss.txt"))
        entries = [(name.replace("\\", "/"), key, {language: text for language, _, text in found})
                   for name, part in parts for _, key, found in part]
        # The standard package's file, its keys as the file's package line prefixes them.
        common = {"StdCommon" + key: texts for name, key, texts in entries
                  if name.endswith("/std/res/common/zr.res")}
        copied = resfile.texts(os.path.join(folder, "zr-copied-swiss.res"))
        swiss = {key for key, language in copied if language == "swiss"}
        if missing != ["swiss"] or len(entries) < 1000 or len(common) < 100:
            failures.append(f"docrs-swiss.txt: {missing}, {len(entries)} texts, "
                            f"{len(common)} of the standard package")
        if swiss & set(common) or len(swiss) != 12:
            failures.append(f"docrs-swiss.txt lists copied texts: {sorted(swiss & set(common))}")
        filled = [key for _, key, texts in entries if texts.get("swiss")]
        if filled:
            failures.append(f"docrs-swiss.txt: Swiss texts for {filled[:5]}")
        wrong = [key for key, texts in common.items()
                 if texts.get("german") != copied.get((key, "german"))]
        if wrong:
            failures.append(f"docrs-swiss.txt: German texts not as saved for {wrong[:5]}")
    except (OSError, resfile.ResFormatError) as e:
        failures.append(str(e))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
