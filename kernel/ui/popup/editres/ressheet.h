// The model behind the resource editor's sheet: a translation database of its own built from
// every resource file the program has read, the file being edited, the languages shown, and the
// rows (one per resource and language) in display order. It answers the sheet's cells, sorts by
// a column, stores edited texts, keeps a modified mark per file and writes modified files back.
//
// Files that did not read cleanly, and files the file list does not offer (only the jump to a
// key reaches them), are shown read-only and never written. A save writes beside the file and
// replaces it in one checked step, then drops the file's compiled copies, so the next start reads
// the new texts; a failed save keeps the old file and its entry modified.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct ResDb;

struct ResFileEntry {
    std::string path;
    int32_t fileId;
    int32_t modified;
};

struct ResSheetRow {
    int32_t line;           // the resource's ordinal in its file
    int32_t languageIndex;  // into the shown languages
    int32_t ordinal;        // 1-based number of the resource in file order
};

struct ResSheetCell {
    std::string text;
    int32_t readOnly = 1;
    int32_t header = 0;
    int32_t hidden = 0;
    int32_t align = 0;  // 0 left, 2 centred
};

enum {
    kResSheetColumns = 7,
    kResSheetTextSize = 20000,
    kResSheetExpandSize = 16384,
    kResSheetTooltipSize = 4000,
};

// A function that adds a language to the program's list; the new-language dialog calls it.
typedef int32_t (*ResNewLanguageFn)(const char* language);
// (language name, display name) or (path, label) pairs of the opener's arguments.
using ResNamePairs = std::vector<std::pair<std::string, std::string>>;

// ---- Text conversions ----

// The editor's text of "ZR" with the arguments put in for its "%s" and "%d" in order ("%%" is a
// percent sign): a text with any other conversion, or another number of them, is shown as it is
// with the arguments after it. Never a printf format, so a translated text cannot misread them.
std::string FormatEditResText(const char* key, const std::vector<std::string>& args);
// A notice of the editor: caption and buttons are keys of "ZR" ("_nil": none); the pressed
// button's key.
const char* EditResNotice(const char* captionKey, const std::string& text, int32_t icon,
                          int32_t defaultButton = 1, const char* label1 = "Ok",
                          const char* label2 = "_nil", const char* label3 = "_nil");

// Newline characters as backslash and n.
std::string EscapeResNewlines(const std::string& text);
// The text as the file reader takes it back whole: a double quote that no backslash escapes
// gets one, and a final unpaired backslash is doubled (it would escape the closing quote).
std::string EscapeResQuotes(const std::string& text);

// ---- State ----

ResDb* GetResSheetData();
void SetResSheetFile(int32_t fileId);
int32_t GetResSheetFile();
std::string GetResSheetFileName();
const std::vector<ResFileEntry>& GetResSheetFiles();
inline int32_t ResFileEntryId(const ResFileEntry& entry) { return entry.fileId; }
const ResNamePairs* GetResSheetDisplayNames();
const ResNamePairs* GetResSheetCopyTextsLang();
// The display name the opener gives for a language name, or the name itself.
std::string ResSheetLanguageDisplayName(const char* language);
const std::vector<int32_t>* GetResSheetListedLangs();
const std::vector<int32_t>* GetResSheetOtherLangs();
void AddResSheetListedLang(const char* language);
void SetNewLanguageHook(ResNewLanguageFn hook);
int32_t CallNewLanguageHook(const char* language);
int32_t GetResSheetUserAccess();
int32_t IsResSheetNonEditLang(int32_t languageId);

const std::vector<std::string>& GetResSheetLanguages();
int32_t GetResSheetLangCount();
int32_t GetResSheetLineCount();
int32_t GetResSheetSortColumn();
int32_t GetResSheetSortDirection(int32_t column);  // 1 ascending; 1 before the first sort
const std::string& GetResSheetColumnLabel(int32_t column);
int32_t GetResSheetContextColumn();
void SetResSheetContextColumn(int32_t column);

// Whether the file list offers the file: loaded without access flags, sharing one with the
// opener's access mask, or developer mode.
int32_t IsResSheetFileOffered(int32_t fileId);
// Offered and read cleanly: its texts may be changed and written.
int32_t IsResSheetFileEditable(int32_t fileId);
// Marks the file's entry modified (and the editor); 0 for a file that may not be written.
int32_t MarkResSheetFileModified(int32_t fileId);

// ---- Rows and cells ----

void BuildResSheetRows(ResDb* db, int32_t fileId);
// The rows of any file in file order, header first (the search walks files it does not show).
std::vector<ResSheetRow> ResSheetRowsInFileOrder(int32_t fileId);
int32_t CountResSheetRows();  // header included
void GetResSheetRow(int32_t row, int32_t* line, int32_t* languageIndex, int32_t* ordinal);
void FindResSheetRow(const ResSheetRow& row, int32_t* index, int32_t forward, int32_t from);
ResSheetCell GetResSheetCell(int32_t column, int32_t row);
void SortResSheet(int32_t column);
void RebuildResSheetRows();
// Stores the text of the row's language (column is ignored); 1 when stored.
int32_t SetResSheetText(int32_t column, int32_t row, const char* text);
void SetResSheetLanguages(const std::vector<std::string>& languageKeys);
void ExpandResSheetText(char* out, int32_t size, const char* text, int32_t row);
std::string GetResSheetToolTip(int32_t column, int32_t row);
// The language's own text and whether the database answers for it (as columns 4 and 5 do):
// 0 when the language has no text and no parent.
int32_t GetResSheetOwnText(int32_t fileId, int32_t line, int32_t languageId, std::string* own,
                           std::string* resolved);
// Stores the raw text of a language in a file's definition; 1 when it changed.
int32_t StoreResSheetText(int32_t fileId, int32_t line, int32_t languageId, const char* text);
int32_t ResSheetLanguageId(int32_t languageIndex);
// Column 3's text: the shown language's name as the main package shows it.
std::string ResSheetLanguageLabel(int32_t languageIndex);
// The resource id on a line of a file, or null.
const char* ResSheetLineId(int32_t fileId, int32_t line);
// Whether the row's resource columns are blank (its further languages while sorted by file).
int32_t IsResSheetRepeatRow(const ResSheetRow& row);

// ---- Opening, building and closing ----

void ReadEditResArgs();
void ReloadResSheetData();
void ResetResSheet();
void SetResSheetFirstFill();
void BuildResSheetFileList();
// Fills the drop-down of the current file (item names are file ids); with no drop-down only the
// file list and the language sets are made. Selects the current file (the first when none).
void FillResFileDropDown(ZrWidget dropDown);
// The files of the list the drop-down offers, in list order.
std::vector<int32_t> GetResSheetOfferedFiles();

// ---- Saving ----

// Writes every modified file that may be written; 1 when all of them were.
int32_t SaveResSheetFiles();
// Saves; the editor's modified mark is cleared only when every modified file was written.
int32_t SaveAllResSheet();
int32_t IsResSheetModified();
// Writes one file of the list (also one the list does not offer when force is set, never one
// that did not read cleanly); the save error notice when it fails. 1 when written.
int32_t SaveResSheetFile(int32_t fileId, int32_t force);
// The file id of a path as the loader recorded it (slashes and letter case aside), or 0.
int32_t FindResSheetFile(const char* path);
// Replaces the file by the database's texts of it: written beside it first, moved over it in
// one checked step, its compiled copies dropped. 0 (and the old file) when anything failed.
int32_t WriteResSheetFile(ResDb* db, int32_t fileId, const char* path);

// ---- Import ----

void ImportIntoResSheet(const char* path);
void ImportIntoResSheetAs(const char* path, const char* fromLanguage, const char* toLanguage);

// ---- The window's functions the model calls (registered under "EditResSearch") ----

int32_t ResSheetSelectedRow();  // -1 when none
void ResSheetSetSelected(int32_t column, int32_t row);
