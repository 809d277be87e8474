// Search and replace over the resource sheet, the jump to a key and the sheet's context menu.
#include "kernel/ui/popup/editres/sheetsearch.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/basic/error.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/replace.h"
#include "kernel/ui/popup/editres/search.h"

// Finds rows of the resource sheet by text, replaces text in them, jumps to a key's definition and
// fills the sheet's context menu. Search and replace share one path: the rows' texts are gathered
// with their row numbers and scanned from the selected row up or down, then on through the offered
// files that follow, if asked. A hit is a file id and a row index, and its file is made current
// before the index is used on screen. The menu code stores the clicked column, which the search
// reads later. The window's widgets and functions are looked up by name, so the on-screen steps do
// nothing while none are registered.
ZR_SOURCE_NAME("kernel/ui/popup/editres/sheetsearch");

namespace {

// These must match the functions the window registers: they travel as void pointers, so the
// compiler does not notice a changed signature.
typedef int32_t (*SelectedRowFn)();
typedef void (*SelectCellFn)(ZrWidget sheet, int column, int row);

// Looked up at each call and not held, so the registration of a rebuilt window is picked up. Null
// when there is no such entry; the callers test for that.
void* Fn(const char* name)
{
    PopupCallArgs* args = FindPopupCallArgs("ZR", "EditResSearch");
    return args ? GetPopupArg(args, name) : nullptr;
}

ZrWidget Widget(const char* name) { return static_cast<ZrWidget>(Fn(name)); }

bool HasSelectedRowFn() { return Fn("selectedY") != nullptr; }

void SelectCell(int column, int row)
{
    if (auto select = reinterpret_cast<SelectCellFn>(Fn("resourceDataSelect")))
        select(nullptr, column, row);
}

void ShowRow(int32_t index)
{
    ZrWidget sheet = Widget("sheetWidget");
    if (!sheet) return;
    ZrRepaintSheet(sheet);
    // Starts the view one row above the wanted one: index 8 puts row 7 first, index 1 gives 0.
    if (HasSelectedRowFn()) ZrSetSheetViewStart(sheet, 0, std::max(0, index - 1));
}

void SelectFileInDropDown(int32_t fileId)
{
    ZrWidget dd = Widget("ddWidget");
    if (!dd) return;
    char name[100];
    // The list's entries go by the file id in decimal digits, the same text the window's list
    // callback turns back with atoi.
    mSafeSPrintf(name, "%d", int(fileId));
    ZrSelectDropDownListBoxStr2(dd, name);
}

struct WaitCursor {
    int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    ~WaitCursor()
    {
        // A push that reported 0 has nothing to take back.
        if (pushed) ZrPopCursor();
    }
};

std::string Lower(const std::string& text)
{
    std::string out(text);
    // Works byte by byte, so lengths and offsets stay those of the original; ReplaceNextOccurrence
    // relies on that. The cast keeps bytes above 127 from reaching tolower as negative values,
    // which it does not accept.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWithNoCase(const std::string& text, const std::string& part)
{
    return text.size() >= part.size() && Lower(text.substr(0, part.size())) == Lower(part);
}

bool Matches(const std::string& text, const std::string& part, bool fromBeginning)
{
    return fromBeginning ? StartsWithNoCase(text, part)
                         : ContainsNoCase(text.c_str(), part.c_str()) != 0;
}

// The index of the first matching row after `from` (forward) or the last before it
// (backward), or -1.
int32_t FindIn(const std::vector<ResSheetSearchText>& texts, const std::string& part, bool down,
               bool fromBeginning, int32_t from)
{
    // The comparison is strict, so the starting row itself is skipped: from 5, the walk down may
    // return 6 or later and the walk up 4 or earlier. A start of -1 lets the walk down begin at
    // row 1. The texts must be in ascending index order, but the indexes may have gaps.
    if (down) {
        for (const ResSheetSearchText& t : texts)
            if (t.index > from && Matches(t.text, part, fromBeginning)) return t.index;
    } else {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            if (it->index < from && Matches(it->text, part, fromBeginning)) return it->index;
    }
    return -1;
}

// The files after the current one in the walk's direction, among those the list offers.
std::vector<int32_t> FollowingFiles(bool down)
{
    std::vector<int32_t> files = GetResSheetOfferedFiles();
    if (!down) std::reverse(files.begin(), files.end());
    auto at = std::find(files.begin(), files.end(), GetResSheetFile());
    // The current file can be missing from the list, since GoToResKey may open one that is not
    // offered; then there is nothing to go on to. With 3, 7 and 9 offered and 7 current, down
    // gives 9 and up gives 3. The walk does not wrap round.
    if (at == files.end()) return {};
    return std::vector<int32_t>(at + 1, files.end());
}

// Makes the file current with its rows in file order.
void SwitchTo(int32_t fileId)
{
    // File order is needed here because an index found in a file that was not current counts in
    // that order.
    SetResSheetFile(fileId);
    BuildResSheetRows(GetResSheetData(), fileId);
    SelectFileInDropDown(fileId);
}

// The index counts in display order for the current file and in file order for another one; row 0
// is the header in both.
struct Found {
    int32_t fileId;
    int32_t index;
};

// The next row (in this file from the selection, then in the following files from their start
// or end) whose text of the column matches; the current file stays until something is found.
std::optional<Found> FindNext(const std::string& part, bool down, bool fromBeginning, bool allFiles,
                              bool editableOnly, int32_t column, bool withSuffix)
{
    const int32_t current = GetResSheetFile();
    std::vector<ResSheetRow> rows;
    // The current file's rows are copied as displayed, so a sorted sheet is searched in the order
    // the user sees.
    for (int32_t i = 0; i < CountResSheetRows(); ++i) {
        ResSheetRow r {};
        GetResSheetRow(i, &r.line, &r.languageIndex, &r.ordinal);
        rows.push_back(r);
    }
    auto texts = GatherResSheetSearchTexts(current, rows, column, editableOnly, withSuffix);
    int32_t selected = ResSheetSelectedRow();
    // Upward without a selection starts behind the last row, so that this row is looked at too:
    // with 41 rows the start is 41 and row 40 is tried first.
    if (!down && selected < 0) selected = int32_t(rows.size());
    const int32_t index = FindIn(texts, part, down, fromBeginning, selected);
    if (index > 0) return Found {current, index};
    if (!allFiles) return std::nullopt;
    for (int32_t fileId : FollowingFiles(down)) {
        if (GetFileLineCount(GetResSheetData(), fileId) == 0) return std::nullopt;
        std::vector<ResSheetRow> fileRows = ResSheetRowsInFileOrder(fileId);
        auto fileTexts =
            GatherResSheetSearchTexts(fileId, fileRows, column, editableOnly, withSuffix);
        // The selection means nothing in another file: down starts after the header, up behind the
        // last row.
        const int32_t at =
            FindIn(fileTexts, part, down, fromBeginning, down ? 0 : int32_t(fileRows.size()));
        if (at > 0) return Found {fileId, at};
    }
    return std::nullopt;
}

ResSheetRow RowOf(int32_t index)
{
    ResSheetRow r {};
    GetResSheetRow(index, &r.line, &r.languageIndex, &r.ordinal);
    return r;
}

// Brings the found row on screen: its file made current first.
ResSheetRow Show(const Found& found, int32_t column)
{
    // The switch comes first because the selection and RowOf work on the rows of the current file.
    // A hit in the current file leaves its rows as they are, so a sorted view stays sorted.
    if (found.fileId != GetResSheetFile()) SwitchTo(found.fileId);
    SelectCell(column, found.index);
    ShowRow(found.index);
    return RowOf(found.index);
}

// Every occurrence in the row's own text replaced (only the first with fromBeginning, each after
// the user agreed unless noPrompt); 1 when its text changed. Cancelled: the user said no.
int32_t ReplaceInRow(int32_t fileId, const ResSheetRow& row, const std::string& find,
                     const std::string& replacement, bool fromBeginning, bool noPrompt,
                     bool* refused)
{
    const int32_t languageId = ResSheetLanguageId(row.languageIndex);
    std::string text;
    if (!GetResSheetOwnText(fileId, row.line, languageId, &text, nullptr)) return 0;
    int32_t changed = 0;
    // The position moves past each replacement, so inserted text is not searched again. Replacing
    // a by bb in a-a-a gives bb-a-a (position 2), bb-bb-a (5) and bb-bb-bb (8), where the loop
    // ends. For the same reason replacing a by aa ends too.
    size_t position = 0;
    for (bool more = true; more;) {
        // Asked before each replacement. An answer other than Yes stops here, and the replacements
        // made so far stay stored.
        if (!noPrompt && std::strcmp(EditResNotice("Replace", GetRs("ZR", "DoYouWantToReplace"),
                                                   kNoticeIconQuestion, 1, "Yes", "No", "Cancel"),
                                     "Yes") != 0) {
            if (refused) *refused = true;
            break;
        }
        std::string next;
        more = ReplaceNextOccurrence(&next, text, find, replacement, &position) != 0;
        // A step that leaves the text as it was ends the loop before anything is stored.
        if (next == text) break;
        text = next;
        // Quotes are escaped in the stored copy alone; the working text stays unescaped, or the
        // position would no longer fit it.
        if (StoreResSheetText(fileId, row.line, languageId, EscapeResQuotes(text).c_str()))
            changed = 1;
        if (ZrWidget sheet = Widget("sheetWidget")) ZrRepaintSheet(sheet);
        // The row matched at its beginning, so the first occurrence is the one at offset 0.
        if (fromBeginning) break;
    }
    return changed;
}

void FocusSheet()
{
    if (ZrWidget sheet = Widget("sheetWidget")) ZrSetWidgetFocus(sheet);
}

void GoToItem(const char*, const char* key) { GoToResKey(key); }

void OpenSearch()
{
    OpenSearchDialog();
    RunPopupCallback("ZR", "Search");
}

void OpenReplace()
{
    OpenReplaceDialog();
    RunPopupCallback("ZR", "Replace");
}

}  // namespace

std::vector<ResSheetSearchText> GatherResSheetSearchTexts(int32_t fileId,
                                                          const std::vector<ResSheetRow>& rows,
                                                          int32_t column, int32_t editableOnly,
                                                          int32_t withSuffix)
{
    std::vector<ResSheetSearchText> texts;
    texts.reserve(rows.size());
    for (size_t i = 1; i < rows.size(); ++i) {
        const ResSheetRow& row = rows[i];
        const int32_t languageId = ResSheetLanguageId(row.languageIndex);
        // Rows left out make gaps, which is why a text carries its row index: without row 2, rows
        // 1 to 3 give the indexes 1 and 3.
        if (editableOnly && IsResSheetNonEditLang(languageId)) continue;
        std::string text;
        bool answered = true;
        switch (column) {
        case 1:
            if (IsResSheetRepeatRow(row)) {
                // A row marked as a repeat gives no id, so a search by id does not stop at it.
                answered = false;
            } else if (const char* id = ResSheetLineId(fileId, row.line)) {
                text = id;
            }
            break;
        case 3:
            text = ResSheetLanguageLabel(row.languageIndex);
            break;
        case 4:
            // This must be the same text that ReplaceInRow reads, or a match here could have no
            // occurrence there.
            answered = GetResSheetOwnText(fileId, row.line, languageId, &text, nullptr) != 0;
            break;
        case 5: {
            std::string own;
            answered = GetResSheetOwnText(fileId, row.line, languageId, &own, &text) != 0;
            break;
        }
        default:
            answered = false;
            break;
        }
        if (answered && withSuffix) {
            char suffix[40];
            std::snprintf(suffix, sizeof suffix, "_%d_%d", int(row.line), int(row.languageIndex));
            text += suffix;
        }
        texts.push_back(ResSheetSearchText {std::move(text), row, int32_t(i)});
    }
    return texts;
}

int32_t ContainsNoCase(const char* text, const char* part)
{
    // A null on either side is no match, while an empty part is contained in any text.
    if (!text || !part) return 0;
    return Lower(text).find(Lower(part)) != std::string::npos ? 1 : 0;
}

std::optional<ResSheetRow> SearchResSheet(const char* text, int32_t down, int32_t fromBeginning,
                                          int32_t allFiles, int32_t, int32_t editableOnly)
{
    if (GetResSheetLangCount() == 0 || !GetResSheetData() ||
        !GetFileLines(GetResSheetData(), GetResSheetFile()))
        return std::nullopt;
    WaitCursor wait;
    // Every search text ends in its row's "_line_language".
    const std::string part = text && *text ? text : "_";
    // With nothing typed the part is an underscore: a contains search then stops at the next row
    // that has an answer, a search from the beginning at one whose text is empty or itself starts
    // with an underscore.
    const int32_t column = GetResSheetContextColumn();
    std::optional<Found> found = FindNext(part, down != 0, fromBeginning != 0, allFiles != 0,
                                          editableOnly != 0, column, true);
    if (!found) return std::nullopt;
    return Show(*found, column);
}

int32_t ReplaceNextOccurrence(std::string* out, const std::string& text, const std::string& find,
                              const std::string& replacement, size_t* position)
{
    // Input and result are both cut to one byte less than kResSheetTextSize.
    const std::string source = text.substr(0, kResSheetTextSize - 1);
    const std::string lowered = Lower(source), part = Lower(find);
    // The position can lie behind the end after a result was cut; substr and find are not tried
    // then.
    if (part.empty() || *position > source.size()) {
        *out = source;
        return 0;
    }
    // Found in the lowered copy, used in the original: in "Open File, file", replacing file by doc
    // from position 0 finds offset 5, gives "Open doc, file" and sets the position to 8. Another
    // match follows at 10, so the result is 1.
    const size_t at = lowered.find(part, *position);
    if (at == std::string::npos) {
        *out = source;
        return 0;
    }
    *out = (source.substr(0, at) + replacement + source.substr(at + find.size()))
               .substr(0, kResSheetTextSize - 1);
    *position = at + replacement.size();
    return Lower(*out).find(part, *position) != std::string::npos ? 1 : 0;
}

int32_t ReplaceInResSheet(const char* find, const char* replacement, int32_t down,
                          int32_t fromBeginning, int32_t allFiles, int32_t noPrompt)
{
    if (!find || !*find || GetResSheetLangCount() == 0 || !GetResSheetData() ||
        !GetFileLines(GetResSheetData(), GetResSheetFile()))
        return 0;
    std::optional<Found> found;
    {
        // The scope takes the wait cursor away before ReplaceInRow may ask its question.
        WaitCursor wait;
        // Gathered without the suffix, so that a find string such as _1 cannot match a row's
        // numbers, which are not part of the stored text.
        found = FindNext(find, down != 0, fromBeginning != 0, allFiles != 0, true, 4, false);
    }
    if (!found) return 0;
    const ResSheetRow row = Show(*found, 4);
    const int32_t result = ReplaceInRow(found->fileId, row, find, replacement ? replacement : "",
                                        fromBeginning != 0, noPrompt != 0, nullptr);
    // Selected once more so that the edit fields show the text after the replacement; Show had
    // filled them with the one before.
    SelectCell(4, found->index);
    ResSheetSetSelected(0, ResSheetSelectedRow());
    FocusSheet();
    return result;
}

int32_t ReplaceAllInResSheet(const char* find, const char* replacement, int32_t down,
                             int32_t fromBeginning, int32_t allFiles)
{
    if (!find || !*find || GetResSheetLangCount() == 0 || !GetResSheetData() ||
        !GetFileLines(GetResSheetData(), GetResSheetFile()))
        return 0;
    WaitCursor wait;
    const std::string part = find, by = replacement ? replacement : "";
    int32_t count = 0;
    std::optional<Found> last;
    // Each file's texts are gathered once; the rows after the selection, then the following
    // files whole.
    auto replaceIn = [&](int32_t fileId, const std::vector<ResSheetRow>& rows, int32_t from) {
        auto texts = GatherResSheetSearchTexts(fileId, rows, 4, 1, 0);
        for (int32_t at = FindIn(texts, part, down != 0, fromBeginning != 0, from); at > 0;
             at = FindIn(texts, part, down != 0, fromBeginning != 0, at)) {
            // The text is stored by file id and row, so the file need not be on screen. A row
            // counts once, however many occurrences it had. It is not visited twice, because the
            // next scan starts strictly beyond it.
            if (ReplaceInRow(fileId, rows[size_t(at)], part, by, fromBeginning != 0, true,
                             nullptr)) {
                ++count;
                last = Found {fileId, at};
            }
        }
    };
    std::vector<ResSheetRow> rows;
    for (int32_t i = 0; i < CountResSheetRows(); ++i) rows.push_back(RowOf(i));
    int32_t selected = ResSheetSelectedRow();
    if (!down && selected < 0) selected = int32_t(rows.size());
    // Rows up to the selected one are left alone when going down: with row 5 selected, the work
    // starts at row 6.
    replaceIn(GetResSheetFile(), rows, selected);
    if (allFiles)
        for (int32_t fileId : FollowingFiles(down != 0)) {
            if (GetFileLineCount(GetResSheetData(), fileId) == 0) break;
            std::vector<ResSheetRow> fileRows = ResSheetRowsInFileOrder(fileId);
            replaceIn(fileId, fileRows, down ? 0 : int32_t(fileRows.size()));
        }
    // The sheet moves only now, to the row changed last; without a change the current file and the
    // selection stay.
    if (last) {
        Show(*last, 4);
        FocusSheet();
    } else if (ZrWidget sheet = Widget("sheetWidget")) {
        ZrRepaintSheet(sheet);
    }
    return count;
}

std::string GetResSheetSearchColumn()
{
    return GetRs("ZR", GetResSheetColumnLabel(GetResSheetContextColumn()).c_str());
}

void GoToResKey(const char* key)
{
    ResDb* db = GetResSheetData();
    int32_t fileId = 0, line = 0;
    std::string notice;
    if (!db || !key || !GetResDefinition(db, key, &fileId, &line)) {
        notice = FormatEditResText("GoToStrNotFound", {key ? key : ""});
    } else {
        const char* path = GetResFileName(db, fileId);
        // A refusal needs all of the conditions below: with flags 4 and user access 2, a file not
        // on the list is refused, while flags 0, 6 or 0x40000004 let the jump go on.
        const int32_t flags = path ? GetResFileFlags(path) : 0;
        // Bit 30 lets the jump reach a file the list does not offer; it is then read-only.
        if (flags != 0 && !(flags & 0x40000000) && !(flags & GetResSheetUserAccess()) &&
            !IsResSheetFileOffered(fileId)) {
            notice = FormatEditResText("GoToStrNotAllowedToEdit", {key});
        } else {
            WaitCursor wait;
            // The rows must be those of the target file before the line can be looked up among
            // them.
            SwitchTo(fileId);
            int32_t index = -1;
            FindResSheetRow(ResSheetRow {line, 0, 0}, &index, 1, 0);
            // Neither -1 nor the header may be passed on: the window ignores a negative row and
            // takes row 0 as a request to sort.
            if (index > 0) {
                SelectCell(1, index);
                ShowRow(index);
            } else if (ZrWidget sheet = Widget("sheetWidget")) {
                ZrRepaintSheet(sheet);
            }
            return;
        }
    }
    EditResNotice("GoTo", notice, kNoticeIconInfo);
}

void FillResSheetContextMenu(ZrWidget, pseq* items, int column, int row)
{
    if (!items) return;
    // Stored before the early returns, because the Search dialog's code asks for this column
    // later.
    SetResSheetContextColumn(column);
    if (column == 0 || column == 6 || column < 0) return;
    if (column == 2) {
        if (row <= 0) return;
        ResSheetRow r = RowOf(row);
        ResDb* db = GetResSheetData();
        ResData* data = GetLineResData(GetFileLines(db, GetResSheetFile()), r.line);
        // A line that no key refers to gets no items; otherwise there is one item per referring
        // key, leading to that key's definition.
        if (!data || !data->refBy) return;
        for (const auto& [key, where] : *data->refBy) {
            char label[700];
            mSafeSPrintf(label, "%s %s", GetRs("ZR", "GoTo"), key.c_str());
            ZrMenuItem* item = ZrNewContextMenuItem(nullptr, key.c_str(), label, "", "", 1, 0, 0,
                                                    key.c_str(), nullptr);
            item->argumentCallback = &GoToItem;
            AppendPSeq(items, item);
        }
        return;
    }
    AppendPSeq(items, ZrNewMenuItem(nullptr, "Search", GetRs("ZR", "Search"), "", "", 1, 0, 0,
                                    &OpenSearch, nullptr));
    // A replacement edits the own text in column 4, so the other searchable columns offer Search
    // alone.
    if (column == 4)
        AppendPSeq(items, ZrNewMenuItem(nullptr, "Replace", GetRs("ZR", "Replace"), "", "", 1, 0, 0,
                                        &OpenReplace, nullptr));
}
