// The copy of a resource file as another language.
#include "kernel/ui/popup/editres/copyfileaslang.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/dialog.h"
#include "kernel/ui/popup/editres/langtree.h"
#include "kernel/ui/popup/editres/ressheet.h"

ZR_SOURCE_NAME("kernel/ui/popup/editres/copyfileaslang");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "CopyFileAsLang";

ZrWidget Find(const char* name) { return EditResDialogWidget(kPopup, name); }
void Put(const char* name, ZrWidget widget) { PutEditResDialogWidget(kPopup, name, widget); }

void FileChosen(ZrWidget, const char*, const char* name)
{
    const int32_t fileId = name ? std::atoi(name) : 0;
    SetResSheetFile(fileId);
    BuildResSheetRows(GetResSheetData(), fileId);
    // The editor's window shows the file the copy goes to.
    PopupCallArgs* search = FindPopupCallArgs(kPkg, "EditResSearch");
    if (ZrWidget dd = search ? static_cast<ZrWidget>(GetPopupArg(search, "ddWidget")) : nullptr)
        ZrSelectDropDownListBoxStr2(dd, name);
}

void FromChosen(ZrWidget, const char*, const char* name)
{
    if (ZrWidget to = Find("ToLangDD")) ZrSelectDropDownListBoxStr2(to, name);
}

int BrowsePressed(ZrWidget)
{
    const char* typed = ZrTextFieldInput(Find("FromCountryTF"));
    char file[kFileDialogPathSize] = "";
    char folder[kPathBufSize] = "";
    if (typed && *typed && CanReadFile(typed)) {
        ModifyFileName(file, typed, "t");
        ModifyFileName(folder, typed, "h");
    } else {
        mSafeStrCpy(folder, ExpandFullPath("$ZR_SF_PERSONAL"));
    }
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, EditResText("FilterRes"), const_cast<char*>("*.res"));
    AppendStrPSeq(filters, EditResText("FilterAll"), const_cast<char*>("*.*"));
    int index = 0;
    ZrWidget owner = ZrGetWidgetExact(kPkg, "EditRes", "Window");
    char* chosen = ChooseFileToRead(file, owner, filters, &index, folder, nullptr);
    DeleteStrPSeq(filters);
    if (!chosen || !*chosen) return 0;
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    char full[kPathBufSize];
    mSafeStrCpy(full, ExpandFullPath(chosen));
    ZrSetTextFieldInput(Find("FromCountryTF"), full);
    if (pushed) ZrPopCursor();
    return 0;
}

void ApplyCopy()
{
    const char* typed = ZrTextFieldInput(Find("FromCountryTF"));
    char source[kPathBufSize];
    mSafeStrCpy(source, ExpandFullPath(typed ? typed : ""));
    const char* from = ZrGetDropDownListBoxSelection2(Find("FromLangDD"));
    const char* to = ZrGetDropDownListBoxSelection2(Find("ToLangDD"));
    const std::string fromName = from ? from : "", toName = to ? to : "";
    ImportIntoResSheetAs(source, fromName.c_str(), toName.c_str());
}

// Apply keeps the dialog, Ok closes it.
int CopyPressed(ZrWidget button)
{
    ApplyCopy();
    return button == Find("OkBTN") ? 1 : 0;
}

int CancelPressed(ZrWidget) { return 1; }

void FillLanguages(ZrWidget list)
{
    ZrClearDropDownListBox(list);
    if (const ResNamePairs* names = GetResSheetCopyTextsLang()) {
        for (const auto& [language, display] : *names)
            ZrAppendDropDownListBox(list, display.c_str(), language.c_str());
        return;
    }
    for (const auto& [labelKey, language] : GetLanguageChoices())
        ZrAppendDropDownListBox(list, GetRs(kPkg, labelKey.c_str()), language.c_str());
}

void Layout()
{
    ZrWidget filesMsg = Find("FilesMSG"), files = Find("FilesDD");
    ZrWidget fromFileMsg = Find("FromCountryMSG"), fromFile = Find("FromCountryTF");
    ZrWidget browse = Find("BrowseBTN"), fromMsg = Find("FromLangMSG"), from = Find("FromLangDD");
    ZrWidget toMsg = Find("ToLangMSG"), to = Find("ToLangDD");
    ZrWidget apply = Find("ApplyBTN"), cancel = Find("CancelBTN"), ok = Find("OkBTN");
    if (!ok) return;
    ZrSetWidgetPos(filesMsg, 10, 12);
    ZrSetWidgetPos(fromFileMsg, 10, ZrGetWidgetDown(filesMsg) + 12);
    ZrSetWidgetPos(fromMsg, 10, ZrGetWidgetDown(fromFileMsg) + 12 + 2);
    const int x = std::max({ZrGetWidgetRight(filesMsg), ZrGetWidgetRight(fromFileMsg),
                            ZrGetWidgetRight(fromMsg)}) +
                  6;
    ZrSetWidgetPos(files, x, ZrGetWidgetY(filesMsg));
    ZrSetWidgetPos(fromFile, x, ZrGetWidgetY(fromFileMsg));
    ZrSetWidgetPos(browse, ZrGetWidgetRight(fromFile) + 6, ZrGetWidgetY(fromFile));
    ZrSetWidgetPos(from, x, ZrGetWidgetY(fromMsg));
    ZrSetWidgetPos(toMsg, ZrGetWidgetRight(from) + 6, ZrGetWidgetY(from) + 2);
    ZrSetWidgetPos(to, ZrGetWidgetRight(toMsg) + 6, ZrGetWidgetY(from));
    const int y = ZrGetWidgetDown(to) + 12;
    ZrSetWidgetPos(apply, ZrGetWidgetRight(to) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    ZrAutoSizeWidget(Find("Container"), 5);
    ZrAutoSizeWidget(Find("Control"), 6);
    ZrAutoSizePopup(Find("Window"));
}

void Shown(ZrWidget)
{
    ZrWidget files = Find("FilesDD"), from = Find("FromLangDD"), to = Find("ToLangDD");
    ZrClearDropDownListBox(files);
    const ResNamePairs* names = GetResSheetDisplayNames();
    for (const ResFileEntry& e : GetResSheetFiles()) {
        const std::string* label = &e.path;
        bool listed = !names;
        if (names)
            for (const auto& [path, display] : *names)
                if (path == e.path) {
                    listed = true;
                    label = &display;
                }
        if (!listed || !IsResSheetFileEditable(e.fileId)) continue;
        char name[20];
        mSafeSPrintf(name, "%d", int(ResFileEntryId(e)));
        ZrAppendDropDownListBox(files, label->c_str(), name);
    }
    ZrAutoSizeDropDownListBox(files, 10);
    ZrSelectDropDownListBox(files, 0);
    ZrApplySelectCB(files);
    FillLanguages(from);
    FillLanguages(to);
    ZrSelectDropDownListBox(from, 0);
    ZrApplySelectCB(from);
    ZrSelectDropDownListBox(to, 0);
    ZrAutoSizeDropDownListBox(from, 10);
    ZrAutoSizeDropDownListBox(to, 10);
    Layout();
}

void Build()
{
    ZrWidget control =
        BeginEditResDialog<&Find, &Build>(kPopup, &Shown, nullptr, 400, 200, "CopyFileAsLangLabel");
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 380, 180, "");
    Put("Container", box);
    Put("FilesMSG", CreateMessage(box, 10, 12, EditResText("ToFile"), nullptr));
    Put("FilesDD", CreateDropDownListBox(box, &FileChosen, 100, 10, 200, 300));
    Put("FromCountryMSG", CreateMessage(box, 10, 40, EditResText("FromFile"), nullptr));
    Put("FromCountryTF",
        CreateTxtField(box, nullptr, nullptr, nullptr, 100, 40, 0, 30, "", 0, 0, nullptr, 1));
    Put("BrowseBTN",
        CreateButton(box, &BrowsePressed, 300, 40, EditResText("Browse"), 0, 0, nullptr));
    Put("FromLangMSG", CreateMessage(box, 10, 70, EditResText("FromLanguage"), nullptr));
    Put("FromLangDD", CreateDropDownListBox(box, &FromChosen, 100, 70, 200, 300));
    Put("ToLangMSG", CreateMessage(box, 310, 70, EditResText("ToLanguage"), nullptr));
    Put("ToLangDD", CreateDropDownListBox(box, nullptr, 400, 70, 200, 300));
    AddEditResDialogButtons(kPopup, box, 110, &CopyPressed, &CancelPressed, &CopyPressed);
    Layout();
}

}  // namespace

void OpenCopyFileAsLang() { ShowEditResDialog<&Find, &Build>(); }
