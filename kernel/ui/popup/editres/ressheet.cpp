// The resource sheet model: the editor's database, files, shown languages, rows, cells, sorting,
// storing, saving and the import's start.
#include "kernel/ui/popup/editres/ressheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/resmacro.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/importdiff.h"

// Holds the single state behind the resource sheet and answers the window's questions about it.
// ReadEditResArgs loads the database, FillResFileDropDown lists its files, and the chosen file and
// languages give the rows, which are small references (line, language position, ordinal) from
// which cells are computed on demand. Edits change the database in memory and mark the file; the
// save functions then write it by way of a temporary file. An import reads a second database and
// hands it to the difference dialog, or unlocks the editor when it stops early. File ids, language
// ids and rows belong to the loaded database, so a reload makes earlier ones meaningless.
ZR_SOURCE_NAME("kernel/ui/popup/editres/ressheet");

namespace {

// The database is held by a plain pointer that the state owns without a destructor: it has to be
// freed before the state is assigned over, as ResetResSheet does.
struct SheetState {
    ResDb* db = nullptr;
    int32_t fileId = 0;
    std::vector<ResFileEntry> files;
    // Set together with a file's own flag. A save of all files clears it when none was left
    // unsaved; a reload or reset clears it too.
    int32_t modified = 0;
    // Keys into the database's langArchs. The position in this list is the languageIndex of a row,
    // so a changed list needs new rows.
    std::vector<std::string> languages;
    std::vector<ResSheetRow> rows;
    int32_t sortColumn = 0;
    // 1 for ascending, 0 for descending.
    std::vector<int32_t> directions;  // made on the first sort
    int32_t contextColumn = 1;
    std::string labels[kResSheetColumns];
    int32_t userAccess = 0;
    // Null and empty differ: with no list each path passes, with an empty list none does.
    std::unique_ptr<ResNamePairs> displayNames;
    std::set<int32_t> nonEditLangs;
    std::unique_ptr<ResNamePairs> copyTextsLang;
    ResNewLanguageFn newLangFk = nullptr;
    // Language ids without duplicates. Both lists stay null until a first fill, and also after it
    // when there are no display names.
    std::unique_ptr<std::vector<int32_t>> listedLangs, otherLangs;
    int32_t firstFill = 0;
};

SheetState& S()
{
    // Made on the first call, so the state does not depend on the order in which static objects of
    // the program are set up.
    static SheetState state;
    return state;
}

// Files whose damage the user was told of: once in a run.
std::set<std::string>& ToldDamaged()
{
    static std::set<std::string> told;
    return told;
}

typedef int32_t (*SelectedRowFn)();
typedef void (*SetSelectedFn)(int32_t column, int32_t row);

void* SearchFn(const char* name)
{
    // Looked up again at each call, since the search popup's arguments may not exist yet; the
    // callers test for null.
    PopupCallArgs* args = FindPopupCallArgs("ZR", "EditResSearch");
    return args ? GetPopupArg(args, name) : nullptr;
}

void Notice(const char* captionKey, const std::string& text, int32_t icon)
{
    EditResNotice(captionKey, text, icon);
}

// The destructor restores the cursor on early returns and exceptions as well, and pops nothing
// when the push did not succeed.
struct WaitCursor {
    int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    ~WaitCursor()
    {
        if (pushed) ZrPopCursor();
    }
};

const std::map<int32_t, LineRef>* Lines(int32_t fileId) { return GetFileLines(S().db, fileId); }

const LangArch* LanguageAt(int32_t index)
{
    SheetState& s = S();
    // Null covers a missing database, a position out of range and a key the database does not
    // know; ResSheetLanguageId turns it into -1.
    if (!s.db || index < 0 || index >= int32_t(s.languages.size())) return nullptr;
    auto it = s.db->langArchs.find(s.languages[size_t(index)]);
    return it == s.db->langArchs.end() ? nullptr : &it->second;
}

ResInfo* DefinitionAt(int32_t fileId, int32_t line, ResData** dataOut = nullptr)
{
    ResDb* db = S().db;
    ResData* data = GetLineResData(Lines(fileId), line);
    // Set before the definition is looked for, so the caller gets the line's data, or null, even
    // when the result is null.
    if (dataOut) *dataOut = data;
    return data ? ResGetResInfoFromResData(db, fileId, line, data, 0) : nullptr;
}

// Hidden: the resource's columns on the rows of its further languages, while sorted by file.
bool HiddenRepeat(const ResSheetRow& row) { return row.languageIndex != 0 && S().sortColumn < 3; }

ResSheetRow RowAt(int32_t index)
{
    SheetState& s = S();
    // Row 0 is the heading and has to exist even before any rows were built. A row out of range
    // reads as the same zeros instead of reaching outside the vector.
    if (s.rows.empty()) s.rows.push_back(ResSheetRow {0, 0, 0});
    if (index < 0 || index >= int32_t(s.rows.size())) return ResSheetRow {0, 0, 0};
    return s.rows[size_t(index)];
}

std::string Format(const char* format, const std::string& text, int32_t a, int32_t b)
{
    // Just the two numbers pass through the small buffer; the text is joined outside it, so its
    // length does not matter. "OK" with 12 and 1 under "_%d_%d" gives "OK_12_1".
    char tail[40];
    std::snprintf(tail, sizeof tail, format, a, b);
    return text + tail;
}

// The language's label as the main package names it.
std::string LanguageLabel(const LangArch& la)
{
    const std::string name = ResSheetLanguageDisplayName(la.language.c_str());
    const char* mainPkg = GetMainPkgName();
    std::string label = GetRs(mainPkg ? mainPkg : "ZR", name.c_str());
    if (!la.arch.empty()) label += "(" + la.arch + ")";
    return label;
}

ResFileEntry* EntryOf(int32_t fileId)
{
    // The pointer leads into the state's file list and is good until BuildResSheetFileList or a
    // reload replaces that list.
    for (ResFileEntry& e : S().files)
        if (e.fileId == fileId) return &e;
    return nullptr;
}

bool NamedByDisplayNames(const std::string& path)
{
    const ResNamePairs* names = S().displayNames.get();
    if (!names) return true;
    for (const auto& [p, label] : *names)
        if (p == path) return true;
    return false;
}

const std::string* DisplayNameOf(const std::string& path)
{
    const ResNamePairs* names = S().displayNames.get();
    if (!names) return nullptr;
    for (const auto& [p, label] : *names)
        if (p == path) return &label;
    return nullptr;
}

// The languages a resource's definition has texts in, in the database's order.
void AddTextLanguages(std::vector<int32_t>& set, const ResInfo* info)
{
    for (const auto& [id, texts] : info->langs)
        if (!texts.empty() && std::find(set.begin(), set.end(), id) == set.end()) set.push_back(id);
}

void TellDamaged()
{
    SheetState& s = S();
    if (!s.db) return;
    for (const auto& [fileId, fault] : s.db->readFaults) {
        const char* path = GetResFileName(s.db, fileId);
        // Remembered by path, not by id: each reload makes a new database and comes here again,
        // and the path is what stays the same.
        if (!path || ToldDamaged().count(path)) continue;
        ToldDamaged().insert(path);
        Notice(
            "EditResPopupTitle",
            FormatEditResText("ResFileDamaged", {path, std::to_string(fault.line), fault.message}),
            kNoticeIconWarning);
    }
}

// Every language name the database or the installation knows: their compiled copies may lie
// beside a file.
std::set<std::string> KnownLanguages()
{
    std::set<std::string> names;
    if (ResDb* db = S().db)
        for (const auto& [key, la] : db->langArchs) names.insert(la.language);
    names.insert(GetRsLanguage());
    char folder[kPathBufSize];
    mSafeSPrintf(folder, "%s/zrdat/language", GetHomeDir());
    if (strseq* found = ListDir(folder, "", nullptr, 0)) {
        // The names are copied into the set before the sequence is deleted; the set also merges
        // languages found in more than one place.
        for (int i = found->first; i <= found->last; ++i)
            if (found->cells[i]) names.insert(found->cells[i]);
        DeleteStrSeq(found);
    }
    return names;
}

void DropCompiledCopies(const char* path)
{
    // A compiled copy left beside a newly written source would still hold the old texts, so one is
    // looked for under each known language.
    for (const std::string& language : KnownLanguages()) {
        char rso[kPathBufSize];
        MakeRsoPath(rso, path, language.c_str());
        if (FileExists(rso)) RemoveFile(rso);
    }
}

void SaveFailed(const char* path)
{
    EditResNotice("Save", FormatEditResText("ResSaveError", {path}), kNoticeIconStop);
}

void StartImport(ResDb* imported)
{
    // The imported database goes to the dialog with the arguments and is not freed here. The
    // sheet's own database and the copyTextsLang pairs are passed as plain pointers into the
    // state, so they have to outlive the dialog's use of them. The return function is registered
    // before the dialog opens.
    SheetState& s = S();
    PopupCallArgs* edit = FindPopupCallArgs("ZR", "EditRes");
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArg(args, "newAr", imported);
    PutPopupArg(args, "orgAr", s.db);
    PutPopupArgStr(args, "toFile", GetResSheetFileName().c_str());
    PutPopupArg(args, "applyFn", edit ? GetPopupArg(edit, "reloadAfterImport") : nullptr);
    PutPopupArg(args, "unLockFn", edit ? GetPopupArg(edit, "unLockFn") : nullptr);
    PutPopupArg(args, "copyTextsLang", s.copyTextsLang.get());
    PutPopupArgInt(args, "show", 1);
    PutPopupArg(args, "modifiedDiffInfoActionLang", nullptr);
    PutPopupCaller("ZR", "ImportDiff", &ImportDiffReturned, args);
    OpenImportDiff();
    RunPopupCallback("ZR", "ImportDiff");
}

void Unlock()
{
    // Called on each path of an import that ends before the difference dialog; otherwise
    // StartImport passes the same function on to the dialog.
    PopupCallArgs* edit = FindPopupCallArgs("ZR", "EditRes");
    auto unlock = edit ? reinterpret_cast<void (*)()>(GetPopupArg(edit, "unLockFn")) : nullptr;
    if (unlock) unlock();
}

void Import(const char* path, const char* from, const char* to)
{
    SheetState& s = S();
    if (!s.db || !s.fileId || !path || !*path) {
        Unlock();
        return;
    }
    const std::string current = GetResSheetFileName();
    // Tested before the file is read, as nothing could be merged into a target that may not be
    // changed.
    if (!IsResSheetFileEditable(s.fileId)) {
        Notice("ImportDiff", FormatEditResText("ResFileReadOnly", {current}), kNoticeIconWarning);
        Unlock();
        return;
    }
    ResDb* imported = nullptr;
    {
        // The inner block ends the wait cursor before a notice or the dialog appears.
        WaitCursor wait;
        imported = from ? NewResDbForDiffInLanguage(s.db, path, current.c_str(), from, to, 1)
                        : NewResDbForDiff(s.db, path, current.c_str(), 1);
    }
    // A file that did not read cleanly may hold anything: nothing of it is merged.
    const ResReadFault* fault =
        imported->readFaults.empty() ? nullptr : &imported->readFaults.begin()->second;
    if (fault || !imported->diffsComputed) {
        // The text has to be complete before the database is freed, because fault points into its
        // readFaults.
        const std::string text =
            fault ? FormatEditResText("ImportFileDamaged",
                                      {path, std::to_string(fault->line), fault->message})
                  : FormatEditResText("ImportFileNotRead", {path});
        FreeResDb(imported);
        Notice("ImportDiff", text, kNoticeIconWarning);
        Unlock();
        return;
    }
    StartImport(imported);
}

}  // namespace

// ---- Text conversions ----

std::string FormatEditResText(const char* key, const std::vector<std::string>& args)
{
    const std::string text = GetRs("ZR", key);
    std::string out;
    size_t used = 0;
    bool plain = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" at the end of the text reads 0 here and so leads to the fallback, like an unknown
        // conversion.
        const char next = i + 1 < text.size() ? text[i + 1] : 0;
        ++i;
        if (next == '%') {
            out += '%';
        } else if ((next == 's' || next == 'd') && used < args.size()) {
            out += args[used++];
        } else {
            plain = false;
            break;
        }
    }
    // Arguments left over count as a mismatch too. The fallback shows the raw text with all
    // arguments behind it, so no detail is lost: "File %s, line %d" with just "a.res" becomes
    // "File %s, line %d a.res".
    if (plain && used == args.size()) return out;
    out = text;
    for (const std::string& arg : args) out += " " + arg;
    return out;
}

const char* EditResNotice(const char* captionKey, const std::string& text, int32_t icon,
                          int32_t defaultButton, const char* label1, const char* label2,
                          const char* label3)
{
    return DoNoticeCaption("ZR", GetRs("ZR", captionKey), text.c_str(), icon, defaultButton, label1,
                           label2, label3);
}

std::string EscapeResNewlines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // The limit applies to the input. The result can be longer, as each line break becomes two
    // characters.
    for (char c : text.substr(0, kResSheetTextSize - 1)) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string EscapeResQuotes(const std::string& text)
{
    std::string out;
    // True when the character before is a backslash that is not itself escaped. A quote after one
    // backslash is left alone, while a quote after two gets its own, since those two form a pair.
    bool escaped = false;
    for (char c : text.substr(0, kResSheetTextSize - 1)) {
        if (c == '"' && !escaped) out += '\\';
        out += c;
        escaped = c == '\\' && !escaped;
    }
    // A single backslash at the end would escape whatever follows the stored text, such as a
    // closing quote; doubling it makes it stand for itself.
    if (escaped) out += '\\';
    return out;
}

// ---- State ----

ResDb* GetResSheetData() { return S().db; }

void SetResSheetFile(int32_t fileId) { S().fileId = fileId; }
int32_t GetResSheetFile() { return S().fileId; }

std::string GetResSheetFileName()
{
    const char* name = GetResFileName(S().db, S().fileId);
    return name ? name : "";
}

const std::vector<ResFileEntry>& GetResSheetFiles() { return S().files; }
const ResNamePairs* GetResSheetDisplayNames() { return S().displayNames.get(); }
const ResNamePairs* GetResSheetCopyTextsLang() { return S().copyTextsLang.get(); }

std::string ResSheetLanguageDisplayName(const char* language)
{
    // A language without a pair is shown under its own name, and null gives an empty string.
    if (const ResNamePairs* names = S().copyTextsLang.get())
        for (const auto& [name, display] : *names)
            if (name == (language ? language : "")) return display;
    return language ? language : "";
}

const std::vector<int32_t>* GetResSheetListedLangs() { return S().listedLangs.get(); }
const std::vector<int32_t>* GetResSheetOtherLangs() { return S().otherLangs.get(); }

void AddResSheetListedLang(const char* language)
{
    SheetState& s = S();
    // Without a list there is no division into listed and other languages to keep up.
    if (!s.listedLangs) return;
    const int32_t id = LangArchId(s.db, language, "");
    if (std::find(s.listedLangs->begin(), s.listedLangs->end(), id) == s.listedLangs->end())
        s.listedLangs->push_back(id);
    // An id is in one of the two lists at most, so listing it takes it out of the others.
    if (s.otherLangs)
        s.otherLangs->erase(std::remove(s.otherLangs->begin(), s.otherLangs->end(), id),
                            s.otherLangs->end());
}

void SetNewLanguageHook(ResNewLanguageFn hook) { S().newLangFk = hook; }

int32_t CallNewLanguageHook(const char* language)
{
    // 0 also stands for "no hook set".
    return S().newLangFk ? S().newLangFk(language) : 0;
}

int32_t GetResSheetUserAccess() { return S().userAccess; }
int32_t IsResSheetNonEditLang(int32_t languageId) { return S().nonEditLangs.count(languageId); }

const std::vector<std::string>& GetResSheetLanguages() { return S().languages; }
int32_t GetResSheetLangCount() { return int32_t(S().languages.size()); }
int32_t GetResSheetLineCount() { return S().db ? GetFileLineCount(S().db, S().fileId) : 0; }
int32_t GetResSheetSortColumn() { return S().sortColumn; }

int32_t GetResSheetSortDirection(int32_t column)
{
    const std::vector<int32_t>& d = S().directions;
    // Ascending is the answer for an unknown column and before the first sort, when the vector is
    // still empty.
    return column >= 0 && column < int32_t(d.size()) ? d[size_t(column)] : 1;
}

const std::string& GetResSheetColumnLabel(int32_t column)
{
    static const std::string none;
    return column >= 0 && column < kResSheetColumns ? S().labels[column] : none;
}

int32_t GetResSheetContextColumn() { return S().contextColumn; }
void SetResSheetContextColumn(int32_t column) { S().contextColumn = column; }

int32_t IsResSheetFileOffered(int32_t fileId)
{
    const char* path = GetResFileName(S().db, fileId);
    if (!path) return 0;
    const int32_t flags = GetResFileFlags(path);
    // A file without flags is open to all; otherwise one shared bit is enough. Flags 6 with access
    // 2 share bit 2 and pass, with access 1 they share none. Developer mode passes regardless.
    return flags == 0 || (flags & S().userAccess) != 0 || IsDeveloper() ? 1 : 0;
}

int32_t IsResSheetFileEditable(int32_t fileId)
{
    // Stricter than being offered: a file with a read fault can be looked at but not changed,
    // since writing it back could lose what was not read.
    return IsResSheetFileOffered(fileId) && !GetResReadFault(S().db, fileId) ? 1 : 0;
}

int32_t MarkResSheetFileModified(int32_t fileId)
{
    if (!IsResSheetFileEditable(fileId)) return 0;
    // The entry's flag decides what a save writes, the overall flag what IsResSheetModified
    // answers.
    if (ResFileEntry* entry = EntryOf(fileId)) entry->modified = 1;
    S().modified = 1;
    return 1;
}

// ---- Rows and cells ----

std::vector<ResSheetRow> ResSheetRowsInFileOrder(int32_t fileId)
{
    std::vector<ResSheetRow> rows {ResSheetRow {0, 0, 0}};
    SheetState& s = S();
    if (!s.db) return rows;
    // The map keeps the ordinals ascending, as the sorted "%05d" names are.
    const int32_t count = int32_t(s.languages.size());
    int32_t n = 0;
    for (int32_t line : SortedIdLineNos(s.db, fileId)) {
        ++n;
        for (int32_t j = 0; j < count; ++j) rows.push_back(ResSheetRow {line, j, n});
    }
    return rows;
}

void BuildResSheetRows(ResDb* db, int32_t fileId)
{
    SheetState& s = S();
    // Another database than the sheet's own leaves just the heading row.
    s.rows = db == s.db ? ResSheetRowsInFileOrder(fileId)
                        : std::vector<ResSheetRow> {ResSheetRow {0, 0, 0}};
}

int32_t CountResSheetRows()
{
    if (S().rows.empty()) S().rows.push_back(ResSheetRow {0, 0, 0});
    return int32_t(S().rows.size());
}

void GetResSheetRow(int32_t row, int32_t* line, int32_t* languageIndex, int32_t* ordinal)
{
    const ResSheetRow r = RowAt(row);
    if (line) *line = r.line;
    if (languageIndex) *languageIndex = r.languageIndex;
    if (ordinal) *ordinal = r.ordinal;
}

void FindResSheetRow(const ResSheetRow& row, int32_t* index, int32_t forward, int32_t from)
{
    const std::vector<ResSheetRow>& rows = S().rows;
    const int32_t n = int32_t(rows.size());
    // The ordinal is left out: line and language position already identify a row.
    auto same = [&](int32_t i) {
        return rows[size_t(i)].line == row.line &&
               rows[size_t(i)].languageIndex == row.languageIndex;
    };
    // The row at from is itself never tested, in either direction, so a repeated search moves on.
    // *index is untouched when nothing matches; callers have to preset it.
    if (forward) {
        for (int32_t i = std::max(from + 1, 0); i < n; ++i)
            if (same(i)) {
                *index = i;
                return;
            }
    } else {
        for (int32_t i = std::min(from - 1, n - 1); i >= 0; --i)
            if (same(i)) {
                *index = i;
                return;
            }
    }
}

std::string ResSheetLanguageLabel(int32_t languageIndex)
{
    const LangArch* la = LanguageAt(languageIndex);
    return la ? LanguageLabel(*la) : std::string();
}

const char* ResSheetLineId(int32_t fileId, int32_t line)
{
    return GetLineKey(Lines(fileId), line, 0);
}

int32_t IsResSheetRepeatRow(const ResSheetRow& row) { return HiddenRepeat(row) ? 1 : 0; }

int32_t ResSheetLanguageId(int32_t languageIndex)
{
    const LangArch* la = LanguageAt(languageIndex);
    return la ? la->id : -1;
}

int32_t GetResSheetOwnText(int32_t fileId, int32_t line, int32_t languageId, std::string* own,
                           std::string* resolved)
{
    // Cleared first, so a refused or failed call leaves empty strings rather than the caller's old
    // values.
    if (own) own->clear();
    if (resolved) resolved->clear();
    ResData* data = nullptr;
    ResInfo* info = DefinitionAt(fileId, line, &data);
    if (!info || languageId < 0) return 0;
    if (!resolved) {
        // The own text alone needs no expansion: a sort by it stays quick.
        auto it = info->langs.find(languageId);
        if (it != info->langs.end() && !it->second.empty()) {
            if (own) *own = it->second.rbegin()->second;
            return 1;
        }
        // No text of its own: own stays empty, and the result is the answer of the inheritance
        // lookup.
        int32_t parent = languageId;
        return FollowLangInherit(S().db, languageId, &parent);
    }
    std::vector<char> out(kResSheetExpandSize);
    StrHash* used = NewHash(16);
    int32_t entry = 0, expanded = 0;
    const char* raw = "";
    const int32_t answered =
        GetResValueExpanded(S().db, data, &info->langs, languageId, &entry, &raw, out.data(),
                            kResSheetExpandSize, &expanded, used);
    // Deleted before the result is tested, so that the early return does not leak it.
    DeleteStrHash(used);
    if (!answered) return 0;
    if (own) *own = raw;
    *resolved = out.data();
    return 1;
}

int32_t StoreResSheetText(int32_t fileId, int32_t line, int32_t languageId, const char* text)
{
    ResInfo* info = DefinitionAt(fileId, line);
    // The text is stored as passed; escaping quotes is up to the caller, as SetResSheetText does.
    // This changes the database in memory, and the file on disk follows with a save.
    if (!info || languageId < 0 || !text || !IsResSheetFileEditable(fileId) ||
        IsResSheetNonEditLang(languageId))
        return 0;
    if (!SetResValue(&info->langs, languageId, text)) return 0;
    MarkResSheetFileModified(fileId);
    return 1;
}

ResSheetCell GetResSheetCell(int32_t column, int32_t row)
{
    SheetState& s = S();
    ResSheetCell cell;
    // Answered before the database is touched, so headings are there even when no file is loaded.
    if (row == 0) {
        cell.text = GetRs("ZR", GetResSheetColumnLabel(column).c_str());
        cell.header = 1;
        return cell;
    }
    const ResSheetRow r = RowAt(row);
    if (column == 0) {
        // Columns 0 to 2 describe the resource, not the language. Sorted by one of them, a
        // resource's rows stand together and the first one is enough; sorted by another column the
        // rows may be apart, so each shows them.
        if (HiddenRepeat(r)) {
            cell.hidden = 1;
        } else {
            cell.text = std::to_string(r.ordinal);
            cell.header = 1;
            cell.align = 2;
        }
        return cell;
    }
    const std::map<int32_t, LineRef>* lines = Lines(s.fileId);
    if (!s.db || !lines) return cell;
    switch (column) {
    case 1:
        if (HiddenRepeat(r)) {
            cell.hidden = 1;
        } else if (const char* id = GetLineKey(lines, r.line, 0)) {
            cell.text = id;
        }
        return cell;
    case 2:
        if (HiddenRepeat(r)) {
            cell.hidden = 1;
        } else {
            ResData* data = GetLineResData(lines, r.line);
            if (data && data->refBy && !data->refBy->empty()) {
                cell.text = GetRs("ZR", "Yes");
                cell.align = 2;
            }
        }
        return cell;
    case 3:
        if (const LangArch* la = LanguageAt(r.languageIndex)) cell.text = LanguageLabel(*la);
        return cell;
    case 4:
    case 5: {
        const int32_t id = ResSheetLanguageId(r.languageIndex);
        std::string own, resolved;
        // Column 4 asks for no resolved text and so avoids the macro expansion that column 5
        // needs.
        if (!GetResSheetOwnText(s.fileId, r.line, id, &own, column == 5 ? &resolved : nullptr))
            return cell;
        if (column == 4) {
            cell.text = EscapeResNewlines(own);
            cell.readOnly = IsResSheetNonEditLang(id) || !IsResSheetFileEditable(s.fileId);
        } else {
            cell.text = EscapeResNewlines(resolved);
        }
        return cell;
    }
    case 6:
        cell.hidden = 1;
        return cell;
    default:
        return cell;
    }
}

void SortResSheet(int32_t column)
{
    SheetState& s = S();
    if (column == 2 || column < 0 || column > 5) return;
    // Sorting starts at column 0 ascending, so a first call for column 0 turns it to descending.
    // Calls for 3, 3 and 1 give ascending, descending, ascending.
    if (s.directions.empty()) s.directions.assign(6, 1);
    if (column != s.sortColumn) {
        s.sortColumn = column;
        s.directions[size_t(column)] = 1;
    } else {
        s.directions[size_t(column)] = !s.directions[size_t(column)];
    }
    // All six headings are renewed, because the column sorted before has to lose its arrow.
    for (int32_t c = 0; c < 6; ++c) {
        char key[30];
        if (c == s.sortColumn)
            mSafeSPrintf(key,
                         s.directions[size_t(c)] ? "EditResCol%dLabelDown" : "EditResCol%dLabelUp",
                         int(c));
        else
            mSafeSPrintf(key, "EditResCol%dLabel", int(c));
        s.labels[c] = GetRs("ZR", key);
    }
    RebuildResSheetRows();
}

void RebuildResSheetRows()
{
    SheetState& s = S();
    if (s.languages.empty()) return;
    WaitCursor wait;
    // Selection and row are read before the rows are replaced, since the number alone would then
    // mean another row.
    const int32_t selected = ResSheetSelectedRow();
    const ResSheetRow remembered = RowAt(selected);
    std::vector<std::pair<std::string, ResSheetRow>> pairs;
    const std::map<int32_t, LineRef>* lines = Lines(s.fileId);
    std::vector<int32_t> ids;
    for (size_t j = 0; j < s.languages.size(); ++j) ids.push_back(ResSheetLanguageId(int32_t(j)));
    int32_t ordinal = 1;
    if (s.db && lines) {
        pairs.reserve(lines->size() * ids.size());
        for (const auto& [line, ref] : *lines) {
            // Lines without a definition get no row and use up no ordinal.
            if (!ResGetResInfoFromResData(s.db, s.fileId, line, ref.data, 0)) continue;
            for (int32_t j = 0; j < int32_t(ids.size()); ++j) {
                const ResSheetRow row {line, j, ordinal};
                std::string key;
                std::string own, resolved;
                switch (s.sortColumn) {
                case 0: {
                    char text[40];
                    // The zeros make comparing as text agree with comparing as numbers: "000042_0"
                    // comes before "000100_0", whereas "42" would come after "100".
                    std::snprintf(text, sizeof text, "%06d_%d", int(line), int(j));
                    key = text;
                    break;
                }
                case 1:
                    key = Format("_%d_%d", GetLineKey(lines, line, 0), line, j);
                    break;
                case 3:
                    key = Format("_%d_%d", LanguageLabel(*LanguageAt(j)), line, j);
                    break;
                case 4:
                case 5:
                    // A row without an answer takes the key of the row before it, and the stable
                    // sort then keeps it directly behind that one. As the very first pair it has
                    // an empty key.
                    if (GetResSheetOwnText(s.fileId, line, ids[size_t(j)], &own,
                                           s.sortColumn == 5 ? &resolved : nullptr))
                        key = Format("_%d_%d", s.sortColumn == 4 ? own : resolved, line, j);
                    else if (!pairs.empty())
                        key = pairs.back().first;
                    break;
                default:
                    break;
                }
                pairs.emplace_back(std::move(key), row);
            }
            ++ordinal;
        }
    }
    const bool ascending = GetResSheetSortDirection(s.sortColumn) != 0;
    // Descending tests for greater instead of negating less, which would call equal keys ordered
    // and break the rule std::sort functions rely on. Equal keys thus keep their file order in
    // both directions.
    std::stable_sort(pairs.begin(), pairs.end(), [ascending](const auto& a, const auto& b) {
        const int c = std::strcmp(a.first.c_str(), b.first.c_str());
        return ascending ? c < 0 : c > 0;
    });
    s.rows.clear();
    s.rows.reserve(pairs.size() + 1);
    s.rows.push_back(ResSheetRow {0, 0, 0});
    for (const auto& pair : pairs) s.rows.push_back(pair.second);
    // The row selected before stays selected at its new place; with none, none is selected.
    if (selected <= 0) return;
    // Stays -1 when the remembered row no longer exists, and then no selection is set. The search
    // starts behind the heading.
    int32_t index = -1;
    FindResSheetRow(remembered, &index, 1, 0);
    if (index > 0) ResSheetSetSelected(s.contextColumn, index);
}

int32_t SetResSheetText(int32_t, int32_t row, const char* text)
{
    const ResSheetRow r = RowAt(row);
    if (row <= 0 || !text) return 0;
    // An unknown language gives -1, which StoreResSheetText refuses.
    const int32_t id = ResSheetLanguageId(r.languageIndex);
    const int32_t stored = StoreResSheetText(S().fileId, r.line, id, EscapeResQuotes(text).c_str());
    // The selection is cleared whether or not the text was stored; the result alone tells which.
    ResSheetSetSelected(0, -1);
    return stored;
}

void SetResSheetLanguages(const std::vector<std::string>& languageKeys)
{
    S().languages = languageKeys;
    // Rows refer to positions in the replaced list, so they are rebuilt at once.
    BuildResSheetRows(S().db, S().fileId);
}

void ExpandResSheetText(char* out, int32_t size, const char* text, int32_t row)
{
    SheetState& s = S();
    // out is not written on any of the early returns, so the caller has to have put something
    // valid into it.
    if (!out || size <= 0 || !text || !s.db || s.languages.empty()) return;
    const ResSheetRow r = RowAt(row);
    ResData* data = GetLineResData(Lines(s.fileId), r.line);
    if (!data) return;
    StrHash* used = NewHash(16);
    // Macros are expanded for the package of the row's resource and for the row's language.
    ExpandResMacros(s.db, data->pkg.c_str(), text, ResSheetLanguageId(r.languageIndex), out, size,
                    used);
    DeleteStrHash(used);
}

std::string GetResSheetToolTip(int32_t column, int32_t row)
{
    const ResSheetRow r = RowAt(row);
    if (column != 2 || row <= 0 || r.languageIndex != 0) return "";
    ResData* data = GetLineResData(Lines(S().fileId), r.line);
    if (!data || !data->refBy || data->refBy->empty()) return "";
    std::string text;
    for (const auto& [key, where] : *data->refBy) {
        const std::string part = text.empty()
                                     ? std::string(GetRs("ZR", "EditResRefByLabel")) + "\n " + key
                                     : ",\n " + key;
        // Whole references are added while the text stays below the limit; a name is never cut in
        // the middle.
        if (text.size() + part.size() >= size_t(kResSheetTooltipSize)) break;
        text += part;
    }
    return text;
}

// ---- Opening, building and closing ----

void ReadEditResArgs()
{
    WaitCursor wait;
    // Comes first because the language ids below are looked up in the new database, and it happens
    // even when the popup has no arguments.
    ReloadResSheetData();
    SheetState& s = S();
    PopupCallArgs* args = FindPopupCallArgs("ZR", "EditRes");
    if (!args) return;
    // Copies the strings, so the state does not depend on how long the arguments live. A null list
    // stays null, which means something else than an empty one.
    auto pairs = [](void* value) -> std::unique_ptr<ResNamePairs> {
        const auto* list = static_cast<const strpseq*>(value);
        if (!list) return nullptr;
        auto out = std::make_unique<ResNamePairs>();
        for (int i = 0; i < CountSeq(list); ++i) {
            const StrPair* pair = GetStrPSeq(list, i);
            out->emplace_back(pair->key ? pair->key : "",
                              pair->value ? static_cast<const char*>(pair->value) : "");
        }
        return out;
    };
    // An argument that is absent keeps the earlier list, while one present with null removes it.
    if (HasPopupArg(args, "displayNames"))
        s.displayNames = pairs(GetPopupArg(args, "displayNames"));
    // Emptied even without a new list, as the old ids belong to the former database.
    s.nonEditLangs.clear();
    if (const auto* names = static_cast<const strseq*>(GetPopupArg(args, "nonEditLangs")))
        for (int i = names->first; i <= names->last; ++i)
            if (names->cells[i]) s.nonEditLangs.insert(LangArchId(s.db, names->cells[i], ""));
    if (void* hook = GetPopupArg(args, "newLangFk"))
        s.newLangFk = reinterpret_cast<ResNewLanguageFn>(hook);
    if (const auto* access = static_cast<const int32_t*>(GetPopupArg(args, "userAccess")))
        s.userAccess = *access;
    if (HasPopupArg(args, "copyTextsLang"))
        s.copyTextsLang = pairs(GetPopupArg(args, "copyTextsLang"));
}

void ReloadResSheetData()
{
    SheetState& s = S();
    FreeResDb(s.db);
    // Cleared before loading, so the state does not point at freed memory if the load throws.
    s.db = nullptr;
    s.db = NewResDbFromLoadedFiles();
    s.fileId = 0;
    s.files.clear();
    // Unsaved changes go with the old database; whoever wants to keep them has to save before
    // calling this.
    s.modified = 0;
    TellDamaged();
}

void ResetResSheet()
{
    SheetState& s = S();
    FreeResDb(s.db);
    // The hook is the one member carried over the reset, so it need not be set again.
    const ResNewLanguageFn hook = s.newLangFk;
    s = SheetState();
    s.newLangFk = hook;
    for (int32_t c = 0; c < kResSheetColumns; ++c) {
        char key[30];
        mSafeSPrintf(key, "EditResCol%dLabel", int(c));
        s.labels[c] = c < 6 ? GetRs("ZR", key) : key;
    }
}

// Takes effect in the next FillResFileDropDown, which clears it again.
void SetResSheetFirstFill() { S().firstFill = 1; }

void BuildResSheetFileList()
{
    SheetState& s = S();
    std::vector<ResFileEntry> files;
    if (s.db)
        for (const auto& [id, path] : s.db->fileNames) {
            // The new list is built apart because the old one is still searched here, to carry
            // each file's modified flag over.
            const ResFileEntry* old = EntryOf(id);
            files.push_back(ResFileEntry {path, id, old ? old->modified : 0});
        }
    std::sort(files.begin(), files.end(), [](const ResFileEntry& a, const ResFileEntry& b) {
        return std::strcmp(a.path.c_str(), b.path.c_str()) < 0;
    });
    s.files = std::move(files);
}

std::vector<int32_t> GetResSheetOfferedFiles()
{
    std::vector<int32_t> offered;
    // Follows the order of the file list, which is sorted by path, and is empty until that list
    // was built.
    for (const ResFileEntry& e : S().files)
        if (IsResSheetFileOffered(e.fileId) && NamedByDisplayNames(e.path))
            offered.push_back(e.fileId);
    return offered;
}

void FillResFileDropDown(ZrWidget dropDown)
{
    SheetState& s = S();
    if (!s.db) {
        // Nothing can be chosen without a database. The widget itself may be null: the lists are
        // then still computed.
        if (dropDown) ZrEnableWidget(dropDown, 0);
        return;
    }
    WaitCursor wait;
    BuildResSheetFileList();
    const bool first = s.firstFill != 0;
    if (first) {
        if (s.displayNames) s.listedLangs = std::make_unique<std::vector<int32_t>>();
        s.otherLangs = std::make_unique<std::vector<int32_t>>();
    }
    if (dropDown) ZrClearDropDownListBox(dropDown);
    for (int32_t fileId : GetResSheetOfferedFiles()) {
        // Not null here, as the offered ids come from the same file list.
        const ResFileEntry* entry = EntryOf(fileId);
        char name[20];
        mSafeSPrintf(name, "%d", int(fileId));
        const std::string* label = DisplayNameOf(entry->path);
        if (dropDown)
            ZrAppendDropDownListBox(dropDown, label ? label->c_str() : entry->path.c_str(), name);
    }
    if (first) {
        for (const ResFileEntry& e : s.files) {
            // Listed means that the user may have the file and that the display names contain it.
            const bool listed = s.listedLangs && IsResSheetFileOffered(e.fileId) &&
                                DisplayNameOf(e.path) != nullptr;
            const std::map<int32_t, LineRef>* lines = Lines(e.fileId);
            if (!lines) continue;
            for (const auto& [line, ref] : *lines) {
                const ResInfo* info = ResGetResInfoFromResData(s.db, e.fileId, line, ref.data, 0);
                if (!info) continue;
                if (listed) AddTextLanguages(*s.listedLangs, info);
                // Collects the languages of all files at first; the listed ones are taken out
                // afterwards. With 1 and 2 listed and 1, 2 and 5 found in all, 5 remains.
                AddTextLanguages(*s.otherLangs, info);
            }
        }
        if (s.listedLangs) {
            for (int32_t id : *s.listedLangs)
                s.otherLangs->erase(std::remove(s.otherLangs->begin(), s.otherLangs->end(), id),
                                    s.otherLangs->end());
        } else {
            // Without display names no file counts as unlisted, so null says that there is no such
            // division.
            s.otherLangs.reset();
        }
    }
    s.firstFill = 0;
    if (!dropDown) return;
    ZrAutoSizeDropDownListBox(dropDown, 10);
    if (s.fileId) {
        char name[20];
        // The id written as a number is the name each item was added under, so the current file is
        // found again whatever label it shows.
        mSafeSPrintf(name, "%d", int(s.fileId));
        ZrSelectDropDownListBoxStr2(dropDown, name);
    } else {
        ZrSelectDropDownListBox(dropDown, 0);
    }
    ZrApplySelectCB(dropDown);
    ZrEnableWidget(dropDown, 1);
}

// ---- Saving ----

int32_t WriteResSheetFile(ResDb* db, int32_t fileId, const char* path)
{
    if (!db || !path || !GetFileLines(db, fileId)) return 0;
    const std::string target = ExpandFullPath(path);
    // Written in the target's own folder and moved over at the end, so the old file stays whole
    // until the new one is complete.
    const std::string temp = target + ".new";
    FILE* out = FOpenStd(temp.c_str(), "wb");
    if (!out) return 0;
    bool written = false;
    try {
        written = WriteResFileFromDb(db, fileId, out, "") != 0 && !ferror(out);
    } catch (...) {
        // Closed before it is removed, as Windows does not normally delete a file that is still
        // open.
        FClose(out);
        RemoveFile(temp.c_str());
        throw;
    }
    // The order matters: closing flushes the last bytes, so its failure counts as a failed write,
    // and the target is replaced after both tests passed. On any failure the temporary file goes
    // and the compiled copies stay.
    if (FClose(out) != 0 || !written || !ZrReplaceFile(temp.c_str(), target.c_str())) {
        RemoveFile(temp.c_str());
        return 0;
    }
    DropCompiledCopies(target.c_str());
    return 1;
}

int32_t SaveResSheetFiles()
{
    SheetState& s = S();
    if (!s.db) return 0;
    WaitCursor wait;
    int32_t all = 1;
    for (ResFileEntry& e : s.files) {
        if (!e.modified) continue;
        // Such a file keeps its flag and makes the result 0, but the others are still written.
        if (!NamedByDisplayNames(e.path) || !IsResSheetFileEditable(e.fileId)) {
            all = 0;
            continue;
        }
        if (WriteResSheetFile(s.db, e.fileId, e.path.c_str())) {
            // Cleared file by file, so a second attempt writes just those that failed.
            e.modified = 0;
        } else {
            all = 0;
            SaveFailed(e.path.c_str());
        }
    }
    return all;
}

int32_t SaveAllResSheet()
{
    const int32_t all = SaveResSheetFiles();
    // A partial save leaves the sheet modified.
    if (all) S().modified = 0;
    return all;
}

int32_t IsResSheetModified() { return S().modified; }

int32_t SaveResSheetFile(int32_t fileId, int32_t force)
{
    SheetState& s = S();
    const char* name = GetResFileName(s.db, fileId);
    if (!name) return 0;
    const std::string path = name;
    // force overrides the user's access rights but not a read fault. The file is written whether
    // or not it is marked as modified.
    if (GetResReadFault(s.db, fileId) || (!force && !IsResSheetFileEditable(fileId))) {
        SaveFailed(path.c_str());
        return 0;
    }
    if (!WriteResSheetFile(s.db, fileId, path.c_str())) {
        SaveFailed(path.c_str());
        return 0;
    }
    if (ResFileEntry* entry = EntryOf(fileId)) entry->modified = 0;
    return 1;
}

int32_t FindResSheetFile(const char* path)
{
    // Brings both paths to one form, so "C:\Zr\A.res" and "c:/zr/a.res" match. The cast is needed
    // because tolower is undefined for negative char values.
    auto normal = [](const std::string& p) {
        std::string out;
        for (char c : p) out += c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    ResDb* db = S().db;
    if (!db || !path) return 0;
    const std::string wanted = normal(ExpandFullPath(path));
    for (const auto& [id, name] : db->fileNames)
        if (normal(ExpandFullPath(name.c_str())) == wanted) return id;
    return 0;
}

// ---- Import ----

void ImportIntoResSheet(const char* path) { Import(path, nullptr, nullptr); }

void ImportIntoResSheetAs(const char* path, const char* fromLanguage, const char* toLanguage)
{
    // Stopped here because Import takes a null source language to mean a plain import of all
    // languages.
    if (!fromLanguage || !toLanguage) {
        Unlock();
        return;
    }
    Import(path, fromLanguage, toLanguage);
}

// ---- The window's functions ----

int32_t ResSheetSelectedRow()
{
    auto selected = reinterpret_cast<SelectedRowFn>(SearchFn("selectedY"));
    // Without the search popup's function there is no selection, and -1 makes RebuildResSheetRows
    // leave it alone.
    return selected ? selected() : -1;
}

void ResSheetSetSelected(int32_t column, int32_t row)
{
    // Does nothing while the function is not registered, so rows can be built and texts stored
    // without the window.
    if (auto set = reinterpret_cast<SetSelectedFn>(SearchFn("setSheetSelected"))) set(column, row);
}
