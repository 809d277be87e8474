// The new-language dialog ("AddNewLanguage") of the resource editor: a new language (or an
// existing one that has texts only in files the editor does not list) gets the language
// selected in the editor's tree as its parent, optionally the texts of another language, its
// folder zrdat/language/<L> (the parent's copied when missing) with its inheritance file, and a
// text in common.res, so that the resource files know it from then on. The program's language
// list is told (the editor's new-language hook) and the user interface is rebuilt.
//
// A language's name becomes a folder and a token of common.res: only a letter followed by at
// most 31 letters, digits, "_" or "-" is taken, otherwise nothing is written. common.res and the
// inheritance file are written beside and moved over in one checked step. The files that
// received copied texts, and every other modified file, are saved before the rebuild, which
// would drop them.
#pragma once

#include <cstdint>
#include <string>

void OpenAddNewLanguage();

// 1 for a name a language may have.
int32_t IsNewLanguageName(const char* name);
// The result of the database's AddResLanguage, or -1 for a refused name; notices as the dialog
// shows them. copyFrom: the id of the language whose texts are copied, -1 for none.
int32_t AddNewLanguage(const char* name, int32_t create, const char* parent, int32_t copyFrom);
// The language's folder (made from the parent's when missing) and its inheritance file: the
// parent, then the words of the parent's own file; none for the parent "default". 1 when done.
int32_t WriteLanguageInheritance(const char* language, const char* parent);
// The marker resource of common.res gets a text in the language, and the file is written.
int32_t MarkLanguageInCommonRes(const char* language);
