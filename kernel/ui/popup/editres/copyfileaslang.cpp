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
#include "kernel/ui/popup/editres/langtree.h"
#include "kernel/ui/popup/editres/ressheet.h"

ZR_SOURCE_NAME("kernel/ui/popup/editres/copyfileaslang");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "CopyFileAsLang";

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }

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
    AppendStrPSeq(filters, Text("FilterRes"), const_cast<char*>("*.res"));
    AppendStrPSeq(filters, Text("FilterAll"), const_cast<char*>("*.*"));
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

int ApplyPressed(ZrWidget)
{
    ApplyCopy();
    return 0;
}

int OkPressed(ZrWidget)
{
    ApplyCopy();
    return 1;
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

void Reopen(double x, double y, float, float);

void Build()
{
    if (!GetRSPkgParent("ZRCopyFileAsLang")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 1, nullptr, nullptr, 400,
                    200, Text("CopyFileAsLangLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 400, 200, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 380, 180, "");
    Put("Container", box);
    Put("FilesMSG", CreateMessage(box, 10, 12, Text("ToFile"), nullptr));
    Put("FilesDD", CreateDropDownListBox(box, &FileChosen, 100, 10, 200, 300));
    Put("FromCountryMSG", CreateMessage(box, 10, 40, Text("FromFile"), nullptr));
    Put("FromCountryTF",
        CreateTxtField(box, nullptr, nullptr, nullptr, 100, 40, 0, 30, "", 0, 0, nullptr, 1));
    Put("BrowseBTN", CreateButton(box, &BrowsePressed, 300, 40, Text("Browse"), 0, 0, nullptr));
    Put("FromLangMSG", CreateMessage(box, 10, 70, Text("FromLanguage"), nullptr));
    Put("FromLangDD", CreateDropDownListBox(box, &FromChosen, 100, 70, 200, 300));
    Put("ToLangMSG", CreateMessage(box, 310, 70, Text("ToLanguage"), nullptr));
    Put("ToLangDD", CreateDropDownListBox(box, nullptr, 400, 70, 200, 300));
    Put("ApplyBTN", CreateButton(box, &ApplyPressed, 10, 110, Text("Apply"), 0, 0, nullptr));
    Put("CancelBTN", CreateButton(box, &CancelPressed, 10, 110, Text("Cancel"), 0, 1, nullptr));
    Put("OkBTN", CreateButton(box, &OkPressed, 10, 110, Text("Ok"), 1, 0, nullptr));
    Layout();
}

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

}  // namespace

void OpenCopyFileAsLang()
{
    if (!Find("Window")) Build();
    ZrPopupShow(Find("Window"));
}
