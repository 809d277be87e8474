// The new-language dialog: the language, its folder and inheritance file, the marker text and
// the popup.
#include "kernel/ui/popup/editres/newlanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/resmacro.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/dialog.h"
#include "kernel/ui/popup/editres/langtree.h"
#include "kernel/ui/popup/editres/ressheet.h"
#include "kernel/ui/popup/editrespopup.h"

// Adds a language to the editor's database and to the files behind it, from a popup that takes a
// typed or an existing name, a parent and an optional source of texts. Apply collects the fields
// for AddNewLanguage, which checks the names, adds the language, copies texts, writes the
// inheritance file, marks common.res and saves. The order matters, because the later steps look
// the language up by name in the database. Only a result of 0 leads to a reload of the user
// interface.
ZR_SOURCE_NAME("kernel/ui/popup/editres/newlanguage");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "AddNewLanguage";

ZrWidget Find(const char* name) { return EditResDialogWidget(kPopup, name); }
void Put(const char* name, ZrWidget widget) { PutEditResDialogWidget(kPopup, name, widget); }

std::string gParent;  // from show to close

void Notice(const std::string& text) { EditResNotice("AddNewLanguage", text, kNoticeIconInfo); }

std::string LanguageFolder(const char* language)
{
    return std::string(GetHomeDir()) + "/zrdat/language/" + language;
}

// Writes the text beside the file and moves it over in one checked step.
bool ReplaceFileWith(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".new";
    // Binary mode keeps each line end a single byte.
    FILE* out = FOpenStd(temp.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // FClose stands first in the condition, so the file is closed even after a short write. The
    // move is tried only when all bytes were written and the close succeeded; after any failure
    // the temporary file is removed.
    if (FClose(out) != 0 || !written || !ZrReplaceFile(temp.c_str(), path.c_str())) {
        RemoveFile(temp.c_str());
        return false;
    }
    return true;
}

// The files a copy of texts goes to: those the opener lists, or every file the editor may write.
std::vector<int32_t> CopyTargets()
{
    std::vector<int32_t> files;
    // Without a list of names no file is ruled out by name; the editable test holds in both cases.
    const ResNamePairs* names = GetResSheetDisplayNames();
    for (const ResFileEntry& e : GetResSheetFiles()) {
        bool listed = !names;
        if (names)
            for (const auto& [path, label] : *names) listed = listed || path == e.path;
        if (listed && IsResSheetFileEditable(e.fileId)) files.push_back(e.fileId);
    }
    return files;
}

// How many resources of the file have a text in the language.
int32_t CountTexts(ResDb* db, int32_t fileId, int32_t languageId)
{
    int32_t n = 0;
    // A file without a line table counts as 0. A resource adds at most 1, however many texts it
    // has in the language.
    if (const std::map<int32_t, LineRef>* lines = GetFileLines(db, fileId))
        for (const auto& [line, ref] : *lines)
            if (ResInfo* info = ResGetResInfoFromResData(db, fileId, line, ref.data, 0))
                n += int32_t(info->langs.count(languageId));
    return n;
}

void CopyTexts(ResDb* db, int32_t fromId, const char* name)
{
    char source[100];
    // The id is turned into a name and looked up again without a variant; if there is no such
    // entry, nothing is copied.
    LangArchDisplayName(db, fromId, source, sizeof source);
    const LangArch* from = GetLangArch(db, source, "");
    if (!from) return;
    for (int32_t fileId : CopyTargets()) {
        const std::string path = GetResFileName(db, fileId);
        const int32_t toId = LangArchId(db, name, "");
        // Compared with the count after the copy: 3 before and 40 after mark the file as modified,
        // equal counts leave it unmarked.
        const int32_t before = CountTexts(db, fileId, toId);
        if (CopyResLanguage(db, from->language.c_str(), from->arch.c_str(), name, "", fileId) !=
            0) {
            // A file that fails is reported and skipped; the remaining files still get their
            // texts.
            Notice(FormatEditResText("CopyError", {source, name, path}));
            continue;
        }
        // Copied texts live only in the editor's database until the file is written.
        if (CountTexts(db, fileId, toId) != before) MarkResSheetFileModified(fileId);
    }
}

// ---- The popup ----

void NameChanged(ZrWidget, const void* value)
{
    const char* text = static_cast<const char*>(value);
    // Apply prefers a typed name to a chosen one, so the list can be used only while the field is
    // empty.
    ZrEnableWidget(Find("ExistingDD"), !text || !*text ? 1 : 0);
}

void Layout()
{
    ZrWidget parentLabel = Find("ParentLangMSG"), parent = Find("ParentMSG");
    ZrWidget copyMsg = Find("CopyMSG"), copy = Find("CopyDD");
    ZrWidget nameMsg = Find("NewLangLabelMSG"), name = Find("NewLangTF");
    ZrWidget existingMsg = Find("ExistingMSG"), existing = Find("ExistingDD");
    ZrWidget apply = Find("ApplyBTN"), cancel = Find("CancelBTN"), ok = Find("OkBTN");
    // Build adds the buttons last, so without an OK button the window is not complete and there is
    // nothing to lay out.
    if (!ok) return;
    ZrSetWidgetPos(parentLabel, 10, 10);
    ZrSetWidgetPos(parent, ZrGetWidgetRight(parentLabel) + 6, 10);
    ZrSetWidgetPos(copyMsg, 10, ZrGetWidgetDown(parentLabel) + 12 + 1);
    ZrSetWidgetPos(copy, ZrGetWidgetRight(copyMsg) + 6, ZrGetWidgetY(copyMsg));
    ZrSetWidgetPos(nameMsg, 10, ZrGetWidgetDown(copy) + 20);
    ZrSetWidgetPos(name, 10, ZrGetWidgetDown(nameMsg) + 12);
    const int x = ZrGetWidgetRight(copy) + 12;
    ZrSetWidgetPos(existingMsg, x, ZrGetWidgetY(nameMsg));
    ZrSetWidgetPos(existing, x, ZrGetWidgetDown(existingMsg) + 12);
    // A hidden list still has a position and a size, which must not widen or lengthen the window.
    const bool shown = ZrIsWidgetVisible(existing) != 0;
    int right = ZrGetWidgetRight(name);
    if (shown) right = std::max({right, ZrGetWidgetRight(existingMsg), ZrGetWidgetRight(existing)});
    const int y = std::max(ZrGetWidgetDown(name), shown ? ZrGetWidgetDown(existing) : 0) + 12;
    // Placed from the right edge leftwards, since each button takes its position from the one
    // before it.
    ZrSetWidgetPos(apply, right - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    ZrAutoSizeWidget(Find("AddLangContainer"), 5);
    ZrAutoSizeWidget(Find("Control"), 6);
    ZrAutoSizePopup(Find("Window"));
}

void FillLists()
{
    ResDb* db = GetResSheetData();
    ZrWidget copy = Find("CopyDD"), existing = Find("ExistingDD");
    ZrClearDropDownListBox(copy);
    // The last argument is the entry's own name, which Apply reads back: "None", or a language id
    // as decimal text.
    ZrAppendDropDownListBox(copy, EditResText("None"), "None");
    if (db) {
        // The editor's own list of languages is preferred; the program's offered languages stand
        // in only when that list is null.
        if (const std::vector<int32_t>* listed = GetResSheetListedLangs()) {
            for (int32_t id : *listed) {
                char label[100], name[20];
                LangArchDisplayName(db, id, label, sizeof label);
                mSafeSPrintf(name, "%d", int(id));
                ZrAppendDropDownListBox(copy, label, name);
            }
        } else {
            for (const auto& [labelKey, language] : GetLanguageChoices()) {
                char name[20];
                mSafeSPrintf(name, "%d", int(LangArchId(db, language.c_str(), "")));
                ZrAppendDropDownListBox(copy, GetRs(kPkg, labelKey.c_str()), name);
            }
        }
    }
    ZrAutoSizeDropDownListBox(copy, 10);
    ZrSelectDropDownListBox(copy, 0);
    ZrClearDropDownListBox(existing);
    // With a null list the choice is hidden, and Apply then takes no name from it.
    const std::vector<int32_t>* others = GetResSheetOtherLangs();
    if (others) {
        for (int32_t id : *others) {
            char label[100], name[20];
            LangArchDisplayName(db, id, label, sizeof label);
            mSafeSPrintf(name, "%d", int(id));
            ZrAppendDropDownListBox(existing, label, name);
        }
        ZrAutoSizeDropDownListBox(existing, 10);
        ZrSelectDropDownListBox(existing, 0);
        ZrShowWidget(existing);
        ZrShowWidget(Find("ExistingMSG"));
    } else {
        ZrHideWidget(existing);
        ZrHideWidget(Find("ExistingMSG"));
    }
    Layout();
}

void Shown(ZrWidget)
{
    ZrSetTextFieldInput(Find("NewLangTF"), "");
    FillLists();
    // The parent comes from a function passed in the arguments of another call, "EditResNewLang";
    // without that call or function gParent becomes empty.
    PopupCallArgs* args = FindPopupCallArgs(kPkg, "EditResNewLang");
    auto parent =
        args ? reinterpret_cast<std::string (*)()>(GetPopupArg(args, "parentLang")) : nullptr;
    gParent = parent ? parent() : "";
    ZrSetMessageLabelStr(Find("ParentMSG"), gParent.c_str());
    ZrSetMessageTextBold(Find("ParentMSG"), 0);
    ZrSetWidgetFocus(Find("NewLangTF"));
    ZrEnableWidget(Find("ExistingDD"), 1);
    // FillLists laid the window out before the parent's name was set; the message may have a new
    // width now.
    Layout();
}

int Closing(ZrWidget)
{
    gParent.clear();
    return 1;
}

// Takes the parent as a parameter, because on OK the close has already emptied gParent. Returns
// the result of AddNewLanguage.
int32_t Apply(const std::string& parent)
{
    const char* typed = ZrTextFieldInput(Find("NewLangTF"));
    std::string name = typed ? typed : "";
    // 1 goes with a typed name, 0 with one chosen from the existing languages; AddResLanguage gets
    // the value unchanged.
    int32_t create = 1;
    if (name.empty()) {
        const char* chosen = ZrGetDropDownListBoxSelection(Find("ExistingDD"));
        name = chosen && ZrIsWidgetVisible(Find("ExistingDD")) ? chosen : "";
        create = 0;
    }
    // Reads the entry's name, whereas the call above reads what is used as the language name.
    // "None" or no selection becomes -1, which copies nothing; "12" becomes language id 12.
    const char* copy = ZrGetDropDownListBoxSelection2(Find("CopyDD"));
    const int32_t copyFrom = copy && std::strcmp(copy, "None") != 0 ? std::atoi(copy) : -1;
    const int32_t result = AddNewLanguage(name.c_str(), create, parent.c_str(), copyFrom);
    if (result == 0) {
        KeepEditResView(name.c_str());
        ReloadUserInterface();
    }
    return result;
}

int ApplyPressed(ZrWidget)
{
    Apply(gParent);
    return 0;
}

int OkPressed(ZrWidget)
{
    // Closed first: the rebuild after an added language would bring it back. The fields are
    // read before the close lets the parent go.
    const std::string parent = gParent;
    ZrPopupHide(Find("Window"));
    Apply(parent);
    return 0;
}

int CancelPressed(ZrWidget) { return 1; }

void Build()
{
    ZrWidget control = BeginEditResDialog<&Find, &Build>(kPopup, &Shown, &Closing, 300, 200,
                                                         "AddNewLanguagePopupTitle");
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 280, 180, "");
    Put("AddLangContainer", box);
    Put("ParentLangMSG", CreateMessage(box, 10, 10, EditResText("InheritsLang"), nullptr));
    Put("ParentMSG", CreateMessage(box, 100, 10, "", nullptr));
    Put("CopyMSG", CreateMessage(box, 10, 40, EditResText("CopyLang"), nullptr));
    Put("CopyDD", CreateDropDownListBox(box, nullptr, 100, 40, 100, 300));
    Put("NewLangLabelMSG", CreateMessage(box, 10, 80, EditResText("NewLangLabel"), nullptr));
    ZrWidget field =
        CreateTxtField(box, nullptr, &NameChanged, nullptr, 10, 100, 0, 25, "", 0, 0, nullptr, 1);
    // Room for more than a name may hold: a longer one is refused with the limit named, not cut.
    ZrSetTextFieldMaxChars(field, int(4 * kLanguageNameMax));
    Put("NewLangTF", field);
    Put("ExistingMSG", CreateMessage(box, 150, 80, EditResText("ChooseExisting"), nullptr));
    Put("ExistingDD", CreateDropDownListBox(box, nullptr, 150, 100, 200, 300));
    AddEditResDialogButtons(kPopup, box, 140, &ApplyPressed, &CancelPressed, &OkPressed);
    Layout();
}

}  // namespace

// The same test serves new names, parents and the words read from an inheritance file.
int32_t IsNewLanguageName(const char* name) { return CheckLanguageName(name) == kLanguageNameOk; }

// Returns 0 when the language was added, -1 when a name is refused, else the code of
// AddResLanguage. The user is told of each outcome here, so callers need no message of their own.
int32_t AddNewLanguage(const char* name, int32_t create, const char* parent, int32_t copyFrom)
{
    ResDb* db = GetResSheetData();
    const LanguageNameFault fault = CheckLanguageName(name);
    // Both names are checked before anything changes, since they go into the database and later
    // into folder paths.
    if (fault != kLanguageNameOk || !IsNewLanguageName(parent)) {
        const std::string shown = name ? name : "";
        if (fault == kLanguageNameTooLong)
            Notice(FormatEditResText("LanguageNameTooLong",
                                     {shown, std::to_string(int(kLanguageNameMax))}));
        else
            Notice(FormatEditResText(fault == kLanguageNameDevice ? "LanguageNameDevice"
                                                                  : "LanguageNameInvalid",
                                     {shown}));
        return -1;
    }
    const int32_t result = AddResLanguage(db, name, "", parent, "", create);
    switch (result) {
    case 0:
        break;
    case 1:
        Notice(EditResText("LangInheritDoesNotExist"));
        return result;
    case 2:
        Notice(FormatEditResText("LanguageAlreadyExists", {name}));
        return result;
    case 3:
        Notice(FormatEditResText("LangDoesNotExist", {name}));
        return result;
    default:
        Notice(FormatEditResText("ParentLangDoesNotExist", {parent}));
        return result;
    }
    AddResSheetListedLang(name);
    // Runs only once the language exists, because CopyTexts finds its id by name. A negative
    // copyFrom means no copy.
    if (copyFrom >= 0) CopyTexts(db, copyFrom, name);
    WriteLanguageInheritance(name, parent);
    CallNewLanguageHook(name);
    MarkLanguageInCommonRes(name);
    // The rebuild that follows makes a new database from the files: what is only in this one
    // is written first.
    SaveAllResSheet();
    // Told once the files are written.
    Notice(FormatEditResText("LanguageAdded", {name}));
    return 0;
}

// Returns 1 when everything was done; 0 when a name is refused, the folder cannot be made or
// filled, or the file cannot be written.
int32_t WriteLanguageInheritance(const char* language, const char* parent)
{
    if (!IsNewLanguageName(language) || !IsNewLanguageName(parent)) return 0;
    const std::string folder = LanguageFolder(language);
    const std::string file = folder + "/inheritlang.res";
    int32_t done = 1;
    // Only a folder made here is filled from the parent's; one that exists already keeps its files
    // apart from inheritlang.res. A failed copy turns the result to 0, but the inheritance file is
    // still dealt with.
    if (IsDirectory(folder.c_str()) == -1) {
        if (!MakeDirs(folder.c_str())) return 0;
        const std::string from = LanguageFolder(parent);
        if (IsDirectory(from.c_str()) == 1 && !CopyDirectory(from.c_str(), folder.c_str(), 1))
            done = 0;
    }
    // The parent's own file came with its folder: the language's is written afresh.
    RemoveFile(file.c_str());
    // A language directly below default gets no inheritance file, and one that was there has just
    // been removed.
    if (std::strcmp(parent, "default") == 0) return done;
    strseq* words = NewStrSeq(4);
    // The parent's own list is read to carry the chain on: below Swiss, whose file names German,
    // the new file holds Swiss and then German, one to a line.
    ReadInheritLang(parent, words);
    std::string text = std::string(parent) + "\n";
    // The cells run from first to last inclusive; null cells and words that fail the name check
    // are left out.
    for (int i = words->first; i <= words->last; ++i)
        if (words->cells[i] && IsNewLanguageName(words->cells[i]))
            text += std::string(words->cells[i]) + "\n";
    DeleteStrSeq(words);
    if (!ReplaceFileWith(file, text)) {
        EditResNotice("AddNewLanguage", FormatEditResText("ResSaveError", {file}), kNoticeIconStop);
        return 0;
    }
    return done;
}

// Gives a marker resource in common.res a text in the language and saves that file. Returns 0 when
// the name is refused or the database, the file, its lines or the marker is missing, else the
// result of the save.
int32_t MarkLanguageInCommonRes(const char* language)
{
    ResDb* db = GetResSheetData();
    if (!db || !IsNewLanguageName(language)) return 0;
    const std::string path = std::string(GetHomeDir()) + "/res/draw/common.res";
    const int32_t fileId = FindResSheetFile(path.c_str());
    if (!fileId) return 0;
    const std::map<int32_t, LineRef>* lines = GetFileLines(db, fileId);
    if (!lines) return 0;
    ResInfo* marker = nullptr;
    for (const auto& [line, ref] : *lines) {
        const char* id = GetLineKey(lines, line, 0);
        if (!id || std::strcmp(id, "EditResResourceToAddLanguage") != 0) continue;
        // The condition assigns marker: the first matching line that yields a resource ends the
        // search, and a matching line without one lets it go on.
        if ((marker = ResGetResInfoFromResData(db, fileId, line, ref.data, 0))) break;
    }
    if (!marker) return 0;
    // A single blank is enough to give the marker an entry for the language, which is created in
    // the database if it is not there yet.
    SetResValue(&marker->langs, GetOrAddLangArch(db, language, "")->id, " ");
    // The marker's texts were changed directly through its map, so the database is set up again
    // before the file is saved.
    InitResDb(db);
    return SaveResSheetFile(fileId, 1);
}

void OpenAddNewLanguage() { ShowEditResDialog<&Find, &Build>(); }
