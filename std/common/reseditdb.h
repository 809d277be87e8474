// The languages the control panel offers: the table ControlPanelLanguages of a package's
// languages.db (std/res/common for the standard package; the product keeps there the languages
// added to its own list). A language the resource editor makes is appended to the main
// package's table, or the standard package's when the main package has none (key and display
// name), in the file and in the running tables, through the editor's "newLangFk" hook, which
// the resource editor's menu entries install.
#pragma once

#include <cstdint>

// Appends the language to the list: 1 when it was added. A name of anything but letters,
// digits, "_" and "-", a language listed already, and a list that cannot be read or written are
// refused with a notice; the file is replaced only once the new one is complete.
int32_t AddControlPanelLanguage(const char* language);
// Appends the languages of the package's own table that the list does not hold (sorted by
// key); the number appended. A table the package only inherits counts as none.
int32_t AppendTableLanguages(const char* package);
// The display name: the first character by the current language's case pairs.
void LangInitialCase(const char* language, char* name, int size);
// Registers AddControlPanelLanguage as "newLangFk" of the editor's popup ("ZR", "EditResPopup"),
// once.
void InstallNewLanguageHook();
