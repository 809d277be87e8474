#!/usr/bin/env python3
"""What the resource editor's end-to-end scenarios wrote (build/tests/artifacts/resedit), read
by the python reader of resource files: the edited menu text and common.res with the new
language's marker read back as stored."""
import os
import sys

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "support"))
import resfile  # noqa: E402


def main(folder):
    failures = []
    for name, key, language, text in [
            ("main-edited.res", "ZRMainControlPanelMenuItem", "german",
             "&Systemsteuerung (bearbeitet)..."),
            ("common-swiss.res", "ZREditResResourceToAddLanguage", "swiss", " ")]:
        try:
            found = resfile.texts(os.path.join(folder, name)).get((key, language))
        except (OSError, resfile.ResFormatError) as e:
            failures.append(str(e))
            continue
        if found != text:
            failures.append(f"{name}: {key} {language} is {found!r}, not {text!r}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
