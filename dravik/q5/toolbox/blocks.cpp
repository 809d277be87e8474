// The building blocks the series' pages are laid out from: page start, dividers, fixed and
// table-driven choices, select entries of linked classes with their pairings, hidden choices and
// the developer label.
#include <string>
#include <vector>

#include "dravik/main/dravikmain.h"
#include "dravik/main/series.h"
#include "dravik/q5/init.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/place.h"
#include "kernel/custom/select/single.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbfield.h"

namespace {

// Lays out toolbox pages from top to bottom at a shared toolbox cursor. StartQ5Page has to come
// first: it starts the page's package, loads its tables and returns the Q5Page that most of the
// other helpers take. Dividers, choices and entries are then added in the order they should
// appear, and are registered under the page's package and a name by which they can be found later.
// Entries appear only for classes the registry can deliver, so the helpers that pair entries check
// that both exist.
constexpr const char kSeries[] = "DravikQ5";

// Null when there is no current toolbox window.
PixWindowRec* ToolboxPx()
{
    CanvasWindow* w = GetCurToolboxWindow();
    return w ? w->pixWin : nullptr;
}

int Whole(double v) { return static_cast<int>(v); }

// The class's package made and started, as its entries need it.
void StartClassPkg(const char* classPkg)
{
    // The series and DravikMain have an init function of their own that must run before InitPkg;
    // any other package goes straight to InitPkg.
    if (std::string(classPkg) == kSeries)
        DravikInitQ5Pkg();
    else if (std::string(classPkg) == "DravikMain")
        DravikInitMainPkg();
    InitPkg(classPkg);
}

}  // namespace

// Scales a size by the toolbox unit and rounds it: 10 at a unit of 1.25 gives 12.5 before
// rounding.
int32_t Q5Units(double n) { return RoundToInt(n * GetToolboxUnit()); }

void RefreshQ5Page(const char* pkg) { RefreshToolbox(pkg); }

// With readDividerWidth false, dividerW stays 0, and the caller has to set it before using
// Q5Divider, as the arrangement page does for its extra articles.
Q5Page StartQ5Page(const char* pkg, bool readDividerWidth)
{
    Q5Page page {pkg, nullptr, 0};
    // The page's tables and texts: a page built before its package was loaded starts it here.
    InitPkg(pkg);
    if (readDividerWidth) page.dividerW = GetRsReal(pkg, "DividerW");
    page.control = ZrGetWidget(pkg, "Main", "ToolboxControl");
    LoadPkgDbsOnce(pkg);
    StartToolboxLayout();
    return page;
}

void Q5Divider(const Q5Page& page, const char* widget, const char* textKey)
{
    CreateToolboxDivider(page.control, page.pkg, widget, 1, Whole(GetToolboxCursorX()),
                         Whole(GetToolboxCursorY() - 1), Whole(page.dividerW),
                         GetRs(page.pkg, textKey), ToolboxFont(1, 0), 11);
}

// Copies the literal list into a vector and hands it to the overload below, which does the work.
HChoice* Q5FixedChoice(const Q5Page& page, const char* name, const char* captionKey,
                       std::initializer_list<Q5ChoiceItem> items, const char* dflt, double spacing,
                       Q5ChoiceFn callback, bool newRow)
{
    return Q5FixedChoice(page, name, captionKey, std::vector<Q5ChoiceItem>(items), dflt, spacing,
                         callback, newRow);
}

HChoice* Q5FixedChoice(const Q5Page& page, const char* name, const char* captionKey,
                       const std::vector<Q5ChoiceItem>& items, const char* dflt, double spacing,
                       Q5ChoiceFn callback, bool newRow)
{
    if (newRow) NewToolboxRow();
    HChoice* choice = CreateHChoice(ToolboxPx(), GetRs(page.pkg, captionKey), ToolboxFont(0, 0),
                                    Q5Units(10), 0, 0, callback, nullptr);
    PutToolboxChoice(page.pkg, name, choice);
    for (const Q5ChoiceItem& item : items)
        AppendHChoice(choice, GetRs(page.pkg, item.labelKey), item.name);
    // The default is matched by item name, not by the label shown, and without a redraw because
    // the choice has not been placed yet.
    SelectHChoiceNameNoRedraw(choice, dflt);
    PlaceToolboxChoice(choice, page.pkg, name, spacing);
    return choice;
}

// Fills a colour choice from a table of the series. A row without a sub-table becomes a fixed
// colour, or a group under Other when isOther is set; a row with one becomes a group holding the
// rows of that sub-table. Rows are read in key order, and if several are marked isDefault, the
// last one read wins, whether it stands in the main table or in a sub-table.
CChoice* Q5TableChoice(const Q5Page& page, const char* name, const char* captionKey,
                       const char* table, double spacing, Q5ColourChoiceFn callback)
{
    NewToolboxRow();
    // The callback is given once the default is in: the page is not complete yet.
    CChoice* choice =
        CreateToolboxCChoice(ToolboxPx(), GetRs(page.pkg, captionKey), ToolboxFont(0, 0),
                             Q5Units(10), 0, 0, nullptr, nullptr, 0, 1);
    PutToolboxChoice(page.pkg, name, choice);
    choice->width = 200;
    std::string dflt, dfltLabel;
    if (const char* holder = FindTablePkg(kSeries, table)) {
        for (const std::string& key : DravikSortedTupleKeys(holder, table)) {
            const char* code = GetTupleSTR(holder, table, key.c_str(), "code");
            const char* sub = GetTupleSTR(holder, table, key.c_str(), "table");
            // A row without a code has nothing to be labelled or selected by, so it is passed
            // over, even if it names a sub-table.
            if (!code) continue;
            const char* label = GetRs(kSeries, code);
            if (!sub || !*sub) {
                if (GetTupleINT(holder, table, key.c_str(), "isDefault"))
                    dflt = code, dfltLabel = label;
                if (GetTupleINT(holder, table, key.c_str(), "isOther"))
                    AddCChoiceOtherGroup(choice, label, code);
                else
                    AddCChoiceColour(choice, label, code);
                continue;
            }
            AddCChoiceOtherGroup(choice, label, sub);
            const char* subHolder = FindTablePkg(kSeries, sub);
            // The group has already been added, so a sub-table that cannot be found leaves it
            // empty, and the remaining rows are still read.
            if (!subHolder) continue;
            for (const std::string& row : DravikSortedTupleKeys(subHolder, sub)) {
                const char* item = GetTupleSTR(subHolder, sub, row.c_str(), "code");
                if (!item) continue;
                AddCChoiceOtherEntry(choice, sub, GetRs(kSeries, item), item);
                if (GetTupleINT(subHolder, sub, row.c_str(), "isDefault"))
                    dflt = item, dfltLabel = GetRs(kSeries, item);
            }
        }
    }
    AddCChoiceOther(choice);
    // A fixed item becomes the value itself, an entry of the Other list shows as "Other".
    if (!dflt.empty() && HasHChoiceItem(choice->colours, dflt.c_str()))
        SetCChoiceValue(choice, dfltLabel.c_str(), dflt.c_str(), "", "", nullptr, 0);
    else if (!dflt.empty())
        SelectCChoiceColour(choice, dflt.c_str());
    choice->changeFn = callback;
    PlaceToolboxCChoice(choice, page.pkg, name, spacing);
    return choice;
}

double Q5KeySpacing(const Q5Page& page) { return GetRsReal(page.pkg, "2"); }

int32_t Q5Offers(const Q5Page& page, const char* className, const char* classPkg)
{
    (void)page;
    // The lookup gives null for a class that is not linked, which is how a page leaves out what
    // the series cannot offer yet.
    return GetClass(classPkg, className) ? 1 : 0;
}

// Lets a page decide whether a divider is worth drawing before it adds the entries beneath; an
// empty list gives 0.
int32_t Q5OffersAny(const Q5Page& page, std::initializer_list<const char*> classNames)
{
    for (const char* name : classNames)
        if (Q5Offers(page, name)) return 1;
    return 0;
}

// The class is checked before its package is started, so an entry that is not offered has no side
// effects. The result tells the caller whether anything was added.
int32_t Q5Entry(const Q5Page& page, const char* className, int32_t layer, const char* classPkg)
{
    if (!Q5Offers(page, className, classPkg)) return 0;
    StartClassPkg(classPkg);
    DefSelectFromOtherPkg(page.pkg, classPkg, className, layer, 1, 0, GetSingleSelectClass());
    return 1;
}

// For classes that bring their own select function; a null function counts as not offered.
int32_t Q5EntryBy(const Q5Page& page, const char* className, Q5SelectFn select)
{
    if (!select || !Q5Offers(page, className)) return 0;
    StartClassPkg("DravikQ5");
    select(page.pkg, 1, 0);
    return 1;
}

// Call it after both entries have been added. Either may have been left out because its class is
// not linked, and then nothing is done.
void Q5SameHeight(const Q5Page& page, const char* reference, const char* target)
{
    if (GetToolboxSelectObj(page.pkg, reference) && GetToolboxSelectObj(page.pkg, target))
        SameHeightSingleSelect(page.pkg, reference, target);
}

void Q5SameWidth(const Q5Page& page, const char* reference, const char* target)
{
    if (GetToolboxSelectObj(page.pkg, reference) && GetToolboxSelectObj(page.pkg, target))
        SameWidthSingleSelect(page.pkg, reference, target);
}

// Moves the cursor 10000 down, so whatever is placed next lies out of sight below the page yet
// still exists and can be looked up.
void Q5ParkBelowPage() { MoveToolboxCursorY(10000); }

void Q5Hide(TbWidget* widget, int redraw) { SetTbWidgetWanted(widget, 0, 0, redraw); }

void Q5DeveloperLabel(const Q5Page& page)
{
    if (!IsDeveloper()) return;
    NewToolboxRow();
    // The package name serves as the label's text and also as the name it is registered under.
    Label* label = CreateFontLabel(ToolboxPx(), page.pkg, Q5Units(12), 0, 0, 0, 0);
    PlaceToolboxItem(label, page.pkg, page.pkg, 10);
    MoveToolboxCursorY(10);
}
