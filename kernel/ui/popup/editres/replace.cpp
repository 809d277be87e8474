// The Replace dialog.
#include "kernel/ui/popup/editres/replace.h"

#include <algorithm>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/ressheet.h"
#include "kernel/ui/popup/editres/search.h"
#include "kernel/ui/popup/editres/sheetsearch.h"

// Builds the Replace popup and turns its buttons into calls on the sheet's replace functions. The
// widgets are kept in no variable here: Build registers each under a name with Put, and the
// handlers look it up again with Find, so the fields and options are read at the moment of the
// press. Opening and reloading meet in Build, which has to run before a handler or a show can find
// its widgets.
ZR_SOURCE_NAME("kernel/ui/popup/editres/replace");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Replace";

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }

std::string Field(const char* name)
{
    // A null input becomes an empty string, since a std::string must not be made from a null
    // pointer.
    const char* text = ZrTextFieldInput(Find(name));
    return text ? text : "";
}

void NotReplaced() { EditResNotice("Replace", Text("StringWasNotReplaced"), kNoticeIconInfo); }

int ReplacePressed(ZrWidget)
{
    // Read anew at each press, under the same two names that Build gives BuildSearchOptions; the
    // two pairs have to stay equal.
    const SearchOptions o = ReadSearchOptions(kPopup, "Replace");
    if (!ReplaceInResSheet(Field("FindTF").c_str(), Field("ReplaceTF").c_str(), o.down,
                           o.fromBeginning, o.allFiles, 0))
        NotReplaced();
    return 0;
}

int ReplaceAllPressed(ZrWidget)
{
    const SearchOptions o = ReadSearchOptions(kPopup, "Replace");
    const std::string find = Field("FindTF");
    // An empty find string has nothing to replace.
    if (find.empty()) {
        NotReplaced();
        return 0;
    }
    // A result of 0 or less ends without a notice; a result of 3 shows "3 " followed by the
    // counted text.
    const int32_t n = ReplaceAllInResSheet(find.c_str(), Field("ReplaceTF").c_str(), o.down,
                                           o.fromBeginning, o.allFiles);
    if (n > 0)
        EditResNotice("Replace", std::to_string(n) + " " + Text("OccurrencesReplaced"),
                      kNoticeIconInfo);
    return 0;
}

int ClosePressed(ZrWidget) { return 1; }

void Shown(ZrWidget) { ZrSetWidgetFocus(Find("FindTF")); }

// Declared ahead because Build registers Reopen while Reopen itself calls Build.
void Reopen(double x, double y, float, float);

void Build()
{
    if (!GetRSPkgParent("ZRReplace")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    // 300 by 200 is a starting size; the automatic sizing at the end of Build replaces it.
    ZrWidget window = CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 1, nullptr,
                                  nullptr, 300, 200, Text("Replace"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 300, 200, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget findMsg = CreateMessage(control, 10, 10, Text("FindWhat"), nullptr);
    Put("FindMSG", findMsg);
    ZrWidget replaceMsg =
        CreateMessage(control, 10, ZrGetWidgetDown(findMsg) + 12, Text("ReplaceLabel"), nullptr);
    Put("ReplaceMSG", replaceMsg);
    // Both fields start at one x, right of the wider label, whatever the language's texts measure:
    // labels ending at 70 and 95 give 101.
    const int x = std::max(ZrGetWidgetRight(findMsg), ZrGetWidgetRight(replaceMsg)) + 6;
    Put("FindTF", CreateTxtField(control, nullptr, nullptr, nullptr, x, ZrGetWidgetY(findMsg), 0,
                                 40, "", 0, 0, nullptr, 1));
    Put("ReplaceTF", CreateTxtField(control, nullptr, nullptr, nullptr, x, ZrGetWidgetY(replaceMsg),
                                    0, 40, "", 0, 0, nullptr, 1));
    // The options start below the taller of label and field, so "ReplaceTF" has to be registered
    // before this line.
    const int y = std::max(ZrGetWidgetDown(replaceMsg), ZrGetWidgetDown(Find("ReplaceTF"))) + 12;
    // Has to come before the lookup of "ReplaceStringContainer", a name that no Put in Build
    // registers.
    const int right = BuildSearchOptions(kPopup, "Replace", control, 10, y);
    ZrWidget strings = Find("ReplaceStringContainer");
    ZrWidget replace = CreateButton(control, &ReplacePressed, right + 6, ZrGetWidgetY(strings),
                                    Text("Replace"), 1, 0, nullptr);
    Put("ReplaceBTN", replace);
    ZrWidget all = CreateButton(control, &ReplaceAllPressed, ZrGetWidgetRight(replace) + 6,
                                ZrGetWidgetY(strings), Text("ReplaceAll"), 0, 0, nullptr);
    Put("ReplaceAllBTN", all);
    // The position is provisional: the button's own width and height are needed to align it, and
    // they exist after its creation.
    ZrWidget close =
        CreateButton(control, &ClosePressed, 10, 10, Text("CloseLabel"), 0, 1, nullptr);
    Put("CloseBTN", close);
    // Right edge under that of Replace all, bottom edge level with the container's: with Replace
    // all ending at 400 and a width of 60, x is 340.
    ZrSetWidgetPos(close, ZrGetWidgetRight(all) - ZrGetWidgetWidth(close),
                   ZrGetWidgetDown(strings) - ZrGetWidgetHeight(close));
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void Reopen(double x, double y, float, float)
{
    Build();
    // Placed before it is shown, so that the rebuilt window does not appear elsewhere first.
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

}  // namespace

void OpenReplaceDialog()
{
    // An existing window is shown again rather than built a second time under the same names.
    if (!Find("Window")) Build();
    ZrPopupShow(Find("Window"));
}
