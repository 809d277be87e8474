// The new-language dialog: the language, its folder and inheritance file, the marker text and
// the popup.
#include "kernel/ui/popup/editres/newlanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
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
#include "kernel/basic/notice.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/resmacro.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/langtree.h"
#include "kernel/ui/popup/editres/ressheet.h"

ZR_SOURCE_NAME("kernel/ui/popup/editres/newlanguage");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "AddNewLanguage";
constexpr size_t kNameMax = 32;

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }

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
    FILE* out = FOpenStd(temp.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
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
    if (const std::map<int32_t, LineRef>* lines = GetFileLines(db, fileId))
        for (const auto& [line, ref] : *lines)
            if (ResInfo* info = ResGetResInfoFromResData(db, fileId, line, ref.data, 0))
                n += int32_t(info->langs.count(languageId));
    return n;
}

void CopyTexts(ResDb* db, int32_t fromId, const char* name)
{
    char source[100];
    LangArchDisplayName(db, fromId, source, sizeof source);
    const LangArch* from = GetLangArch(db, source, "");
    if (!from) return;
    for (int32_t fileId : CopyTargets()) {
        const std::string path = GetResFileName(db, fileId);
        const int32_t toId = LangArchId(db, name, "");
        const int32_t before = CountTexts(db, fileId, toId);
        if (CopyResLanguage(db, from->language.c_str(), from->arch.c_str(), name, "", fileId) !=
            0) {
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
    ZrEnableWidget(Find("ExistingDD"), !text || !*text ? 1 : 0);
}

void Layout()
{
    ZrWidget parentLabel = Find("ParentLangMSG"), parent = Find("ParentMSG");
    ZrWidget copyMsg = Find("CopyMSG"), copy = Find("CopyDD");
    ZrWidget nameMsg = Find("NewLangLabelMSG"), name = Find("NewLangTF");
    ZrWidget existingMsg = Find("ExistingMSG"), existing = Find("ExistingDD");
    ZrWidget apply = Find("ApplyBTN"), cancel = Find("CancelBTN"), ok = Find("OkBTN");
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
    const bool shown = ZrIsWidgetVisible(existing) != 0;
    int right = ZrGetWidgetRight(name);
    if (shown) right = std::max({right, ZrGetWidgetRight(existingMsg), ZrGetWidgetRight(existing)});
    const int y = std::max(ZrGetWidgetDown(name), shown ? ZrGetWidgetDown(existing) : 0) + 12;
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
    ZrAppendDropDownListBox(copy, Text("None"), "None");
    if (db) {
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
    PopupCallArgs* args = FindPopupCallArgs(kPkg, "EditResNewLang");
    auto parent =
        args ? reinterpret_cast<std::string (*)()>(GetPopupArg(args, "parentLang")) : nullptr;
    gParent = parent ? parent() : "";
    ZrSetMessageLabelStr(Find("ParentMSG"), gParent.c_str());
    ZrSetMessageTextBold(Find("ParentMSG"), 0);
    ZrSetWidgetFocus(Find("NewLangTF"));
    ZrEnableWidget(Find("ExistingDD"), 1);
    Layout();
}

int Closing(ZrWidget)
{
    gParent.clear();
    return 1;
}

int32_t Apply(const std::string& parent)
{
    const char* typed = ZrTextFieldInput(Find("NewLangTF"));
    std::string name = typed ? typed : "";
    int32_t create = 1;
    if (name.empty()) {
        const char* chosen = ZrGetDropDownListBoxSelection(Find("ExistingDD"));
        name = chosen && ZrIsWidgetVisible(Find("ExistingDD")) ? chosen : "";
        create = 0;
    }
    const char* copy = ZrGetDropDownListBoxSelection2(Find("CopyDD"));
    const int32_t copyFrom = copy && std::strcmp(copy, "None") != 0 ? std::atoi(copy) : -1;
    const int32_t result = AddNewLanguage(name.c_str(), create, parent.c_str(), copyFrom);
    if (result == 0) ReloadUserInterface();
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

void Reopen(double x, double y, float, float);

void Build()
{
    if (!GetRSPkgParent("ZRAddNewLanguage")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, &Closing, 1, nullptr, nullptr, 300,
                    200, Text("AddNewLanguagePopupTitle"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 300, 200, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 280, 180, "");
    Put("AddLangContainer", box);
    Put("ParentLangMSG", CreateMessage(box, 10, 10, Text("InheritsLang"), nullptr));
    Put("ParentMSG", CreateMessage(box, 100, 10, "", nullptr));
    Put("CopyMSG", CreateMessage(box, 10, 40, Text("CopyLang"), nullptr));
    Put("CopyDD", CreateDropDownListBox(box, nullptr, 100, 40, 100, 300));
    Put("NewLangLabelMSG", CreateMessage(box, 10, 80, Text("NewLangLabel"), nullptr));
    ZrWidget field =
        CreateTxtField(box, nullptr, &NameChanged, nullptr, 10, 100, 0, 25, "", 0, 0, nullptr, 1);
    ZrSetTextFieldMaxChars(field, int(kNameMax));
    Put("NewLangTF", field);
    Put("ExistingMSG", CreateMessage(box, 150, 80, Text("ChooseExisting"), nullptr));
    Put("ExistingDD", CreateDropDownListBox(box, nullptr, 150, 100, 200, 300));
    Put("ApplyBTN", CreateButton(box, &ApplyPressed, 10, 140, Text("Apply"), 0, 0, nullptr));
    Put("CancelBTN", CreateButton(box, &CancelPressed, 10, 140, Text("Cancel"), 0, 1, nullptr));
    Put("OkBTN", CreateButton(box, &OkPressed, 10, 140, Text("Ok"), 1, 0, nullptr));
    Layout();
}

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

}  // namespace

void OpenAddNewLanguage()
{
    if (!Find("Window")) Build();
    ZrPopupShow(Find("Window"));
}

int32_t IsNewLanguageName(const char* name)
{
    const size_t n = name ? std::strlen(name) : 0;
    if (n == 0 || n > kNameMax || !std::isalpha(static_cast<unsigned char>(name[0]))) return 0;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80 || (!std::isalnum(c) && c != '_' && c != '-')) return 0;
    }
    return 1;
}

int32_t AddNewLanguage(const char* name, int32_t create, const char* parent, int32_t copyFrom)
{
    ResDb* db = GetResSheetData();
    if (!IsNewLanguageName(name) || !IsNewLanguageName(parent)) {
        Notice(FormatEditResText("LanguageNameInvalid", {name ? name : ""}));
        return -1;
    }
    const int32_t result = AddResLanguage(db, name, "", parent, "", create);
    switch (result) {
    case 0:
        break;
    case 1:
        Notice(Text("LangInheritDoesNotExist"));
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

int32_t WriteLanguageInheritance(const char* language, const char* parent)
{
    if (!IsNewLanguageName(language) || !IsNewLanguageName(parent)) return 0;
    const std::string folder = LanguageFolder(language);
    const std::string file = folder + "/inheritlang.res";
    int32_t done = 1;
    if (IsDirectory(folder.c_str()) == -1) {
        if (!MakeDirs(folder.c_str())) return 0;
        const std::string from = LanguageFolder(parent);
        if (IsDirectory(from.c_str()) == 1 && !CopyDirectory(from.c_str(), folder.c_str(), 1))
            done = 0;
    }
    // The parent's own file came with its folder: the language's is written afresh.
    RemoveFile(file.c_str());
    if (std::strcmp(parent, "default") == 0) return done;
    strseq* words = NewStrSeq(4);
    ReadInheritLang(parent, words);
    std::string text = std::string(parent) + "\n";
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
        if ((marker = ResGetResInfoFromResData(db, fileId, line, ref.data, 0))) break;
    }
    if (!marker) return 0;
    SetResValue(&marker->langs, GetOrAddLangArch(db, language, "")->id, " ");
    InitResDb(db);
    return SaveResSheetFile(fileId, 1);
}
