// The languages the control panel offers: the table ControlPanelLanguages of std/res/common/
// languages.db. A language the resource editor makes is appended there (key and display name)
// through the editor's "newLangFk" hook, which the resource editor's menu entry installs.
#pragma once

#include <cstdint>

// Appends the language to the list: 1 when it was added. A name of anything but letters,
// digits, "_" and "-", a language listed already, and a list that cannot be read or written are
// refused with a notice; the file is replaced only once the new one is complete.
int32_t AddControlPanelLanguage(const char* language);
// The display name: the first character by the current language's case pairs.
void LangInitialCase(const char* language, char* name, int size);
// Registers AddControlPanelLanguage as "newLangFk" of the editor's popup ("ZR", "EditResPopup"),
// once.
void InstallNewLanguageHook();
