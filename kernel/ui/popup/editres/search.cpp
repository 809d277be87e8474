// The Search dialog and the option groups it shares with the Replace dialog.
#include "kernel/ui/popup/editres/search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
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
#include "kernel/ui/popup/editres/sheetsearch.h"

// Builds the Search dialog on first opening and keeps its widgets registered by name, so handlers
// look them up instead of holding pointers. Pressing the find button reads the text field and the
// option groups afresh and hands them to the sheet search. The option groups are built and read by
// two functions that take a popup name and a prefix, which lets another dialog use them under its
// own names. Both calls must get the same pair, because the widget names are made from it.
ZR_SOURCE_NAME("kernel/ui/popup/editres/search");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Search";

// One box of two exclusive choices. The second string of an item is the name ReadSearchOptions
// compares against, so renaming one here means changing it there too; start must be one of these
// names.
struct Group {
    const char* suffix;
    const char* searchTitle;
    const char* replaceTitle;
    const char* items[2][2];  // (label key, name)
    const char* start;
};
const Group kGroups[] = {
    {"Direction", "SearchDirection", "SearchDirection", {{"Up", "Up"}, {"Down", "Down"}}, "Down"},
    {"InFile", "SearchIn", "ReplaceIn", {{"InFile", "File"}, {"AllResources", "All"}}, "File"},
    {"String",
     "SearchString",
     "SearchString",
     {{"FromBeginning", "Beginning"}, {"ForOccurrence", "Occurrence"}},
     "Beginning"},
};

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }

// Joins the parts of a registered widget name: "Search", "Direction" and "CHB" give
// "SearchDirectionCHB".
std::string Name(const char* prefix, const char* suffix, const char* kind)
{
    return std::string(prefix) + suffix + kind;
}

// Returns 0 so the dialog stays open for the next press, where ClosePressed returns 1 to close it.
int FindNextPressed(ZrWidget)
{
    const char* text = ZrTextFieldInput(Find("SearchTF"));
    const SearchOptions o = ReadSearchOptions(kPopup, "Search");
    if (!SearchResSheet(text ? text : "", o.down, o.fromBeginning, o.allFiles, 0, 0))
        EditResNotice("Search", Text("SearchStrNotFound"), kNoticeIconInfo);
    return 0;
}

int ClosePressed(ZrWidget) { return 1; }

// The searched column can differ between openings of the same window, so its label is filled here
// and not in Build. The new text changes the label's width, hence the resizing, control first
// because the window is fitted around it.
void Shown(ZrWidget)
{
    ZrSetMessageLabelStr(Find("SearchCol"), GetResSheetSearchColumn().c_str());
    ZrSetMessageTextBold(Find("SearchCol"), 0);
    ZrSetWidgetFocus(Find("SearchTF"));
    ZrAutoSizeWidget(Find("Control"), 6);
    ZrAutoSizePopup(Find("Window"));
}

// Declared ahead because Build registers it and it calls Build in turn.
void Reopen(double x, double y, float, float);

void Build()
{
    if (!GetRSPkgParent("ZRSearch")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window = CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 1, nullptr,
                                  nullptr, 300, 200, Text("Search"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 300, 200, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget in = CreateMessage(control, 10, 10, Text("SearchingIn"), nullptr);
    Put("SearchIn", in);
    Put("SearchCol", CreateMessage(control, ZrGetWidgetRight(in) + 6, 10, "", nullptr));
    ZrWidget field = CreateTxtField(control, nullptr, nullptr, nullptr, 10,
                                    ZrGetWidgetDown(in) + 12, 0, 40, "", 0, 0, nullptr, 1);
    Put("SearchTF", field);
    ZrWidget find = CreateButton(control, &FindNextPressed, ZrGetWidgetRight(field) + 6,
                                 ZrGetWidgetY(field), Text("FindNext"), 1, 0, nullptr);
    Put("SearchBTN", find);
    // Must come before the close button is placed, which looks up the "SearchStringContainer" made
    // by this call.
    const int right =
        BuildSearchOptions(kPopup, "Search", control, 10, ZrGetWidgetDown(field) + 12);
    ZrWidget close =
        CreateButton(control, &ClosePressed, 10, 10, Text("CloseLabel"), 0, 1, nullptr);
    Put("CloseBTN", close);
    // Aligns the button's right edge with the wider of the option row and the find button: with
    // edges at 420 and 380 and a button 60 wide, x is 360.
    ZrSetWidgetPos(close, std::max(right, ZrGetWidgetRight(find)) - ZrGetWidgetWidth(close),
                   ZrGetWidgetDown(Find("SearchStringContainer")) + 12);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// Builds anew without looking for an existing window, unlike OpenSearchDialog, and restores only
// the position; the size comes from the contents.
void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

}  // namespace

void OpenSearchDialog()
{
    if (!Find("Window")) Build();
    ZrPopupShow(Find("Window"));
}

// Lays the groups out left to right and returns the right edge of the last box, so the caller can
// align to it.
int BuildSearchOptions(const char* popup, const char* prefix, ZrWidget control, int x, int y)
{
    const bool search = std::strcmp(prefix, "Search") == 0;
    int right = x;
    for (const Group& g : kGroups) {
        // right still equals x only for the first box, which starts at x itself; later ones start
        // 6 past the previous edge.
        ZrWidget box = CreateContainer(control, nullptr, right == x ? x : right + 6, y, 100, 60,
                                       Text(search ? g.searchTitle : g.replaceTitle));
        ZrPutWidget(kPkg, popup, Name(prefix, g.suffix, "Container").c_str(), box);
        ZrWidget group = CreateCheckBox(box, nullptr, 10, 10, "", 1, 1, 0, nullptr);
        for (const auto& item : g.items) ZrAppendCheckBox(group, Text(item[0]), item[1]);
        ZrSelectCheckBoxWidget2(group, g.start, 0);
        ZrPutWidget(kPkg, popup, Name(prefix, g.suffix, "CHB").c_str(), group);
        ZrAutoSizeWidget(box, 5);
        right = ZrGetWidgetRight(box);
    }
    return right;
}

// A group that is not registered or has no selection matches no name and yields 0: upwards, by
// occurrence, current file only.
SearchOptions ReadSearchOptions(const char* popup, const char* prefix)
{
    auto selected = [&](const char* suffix) -> std::string {
        ZrWidget group = ZrGetWidgetExact(kPkg, popup, Name(prefix, suffix, "CHB").c_str());
        const char* name = group ? ZrCheckBoxWidgetSelected2(group) : nullptr;
        return name ? name : "";
    };
    return SearchOptions {selected("Direction") == "Down" ? 1 : 0,
                          selected("String") == "Beginning" ? 1 : 0,
                          selected("InFile") == "All" ? 1 : 0};
}
