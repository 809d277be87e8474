// The context menus and double clicks of walls, round walls, windows and doors: the entries each
// kind appends, greyed while their dialog is not there and opening it once it is (with the
// answer of the popup's callback); a double click opens the properties, but not on a wall or
// opening being dragged.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/customsym.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wall/wallmenu.h"
#include "std/wall/wallsyms.h"
#include "tests/support/view_fixture.h"

namespace {

// Counts how often the two dialogs are opened, using small functions handed to SetWallDialogs in
// place of real dialogs. The tests reach the context menu and double click handlers through the
// object's class slots, so each kind answers with its own. Counters, dialogs and the popup
// callback live outside the fixture, so SetUp zeroes the counters and TearDown takes the others
// back.
int gShownProperties = 0;
int gShownLists = 0;
void ShowProperties() { gShownProperties++; }
void ShowLists() { gShownLists++; }
// A recognisable answer: 7 coming back from OpenWallPropertiesFromMenu shows that the callback's
// result is passed on.
intptr_t PropertiesAnswer(PopupCallArgs*) { return 7; }

class WallMenus : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        view_ = MakeView(800, 600, 50);
        gShownProperties = gShownLists = 0;
        Reports().clear();
    }
    void TearDown() override
    {
        // A test that stops early may leave an object being dragged; the drag ends before the base
        // fixture tears down.
        EndAnyAnimation();
        // Without these two resets the next test in the same process would start with this one's
        // dialogs and callback.
        SetWallDialogs({});
        PutPopupCallback("StdCommonWall", "Wall", nullptr);
        ViewTest::TearDown();
    }
    Snapper* New(const char* kind)
    {
        Snapper* o =
            Show(view_, static_cast<SnapperClass*>(GetClass("StdCommonWall", kind)), 1, 1, 0, 7);
        ReshapeObj(o);
        return o;
    }
    // The entries the object's context menu appends: their names and whether each is enabled.
    static std::vector<std::pair<std::string, int>> Menu(Snapper* o,
                                                         std::vector<ZrMenuItem*>* keep = nullptr)
    {
        // The sequence belongs to this function and is deleted below; the items in it need freeing
        // separately.
        pseq* items = NewPSeq(4);
        ObjSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(o, kStdGetContextMenu)(o, items, o->p);
        std::vector<std::pair<std::string, int>> seen;
        // The index of the last cell is included, so the loop runs up to and including it.
        for (int i = items->first; i <= items->last; i++) {
            auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
            seen.push_back({item->name, item->enabled});
            EXPECT_FALSE(item->label.empty()) << item->name;
            // With keep the caller takes over the items and must free each with ZrFreeMenuItem;
            // otherwise they are freed here, after name and state were copied.
            if (keep)
                keep->push_back(item);
            else
                ZrFreeMenuItem(item);
        }
        DeleteSeq(items);
        return seen;
    }
    View* view_ = nullptr;
};

using Entries = std::vector<std::pair<std::string, int>>;

TEST_F(WallMenus, EachKindAppendsItsEntriesGreyedUntilTheDialogsAreThere)
{
    // Names stand in menu order, since the comparison below is by position; openings have no lists
    // entry.
    const struct {
        const char* kind;
        std::vector<std::string> names;
    } kinds[] = {
        {"Wall", {"_separator", "PropertiesMenuItem", "ListsMenuItem"}},
        {"RoundWall", {"_separator", "PropertiesMenuItem", "ListsMenuItem"}},
        {"Window", {"_separator", "PropertiesLabel"}},
        {"Door", {"_separator", "PropertiesLabel"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        Snapper* o = New(k.kind);
        // The previous round left the dialogs set, so they are taken away before the greyed menu
        // is read.
        SetWallDialogs({});
        Entries greyed, enabled;
        for (const std::string& n : k.names) {
            // A separator counts as enabled either way. For a window the greyed list is _separator
            // 1, PropertiesLabel 0.
            greyed.push_back({n, n == "_separator" ? 1 : 0});
            enabled.push_back({n, 1});
        }
        EXPECT_EQ(Menu(o), greyed);
        SetWallDialogs({&ShowProperties, &ShowLists});
        // The same object now gives an enabled menu, so the state is decided each time the menu is
        // built.
        EXPECT_EQ(Menu(o), enabled);
    }
}

TEST_F(WallMenus, TheEntriesOpenTheirDialogs)
{
    Snapper* w = New("Wall");
    SetWallDialogs({&ShowProperties, &ShowLists});
    PutPopupCallback("StdCommonWall", "Wall", &PropertiesAnswer);
    EXPECT_EQ(OpenWallPropertiesFromMenu(), 7);
    EXPECT_EQ(gShownProperties, 1);
    std::vector<ZrMenuItem*> items;
    Menu(w, &items);
    // Stops the test before the indexing below if entries are absent; index 0 is the separator, 1
    // the properties, 2 the lists.
    ASSERT_EQ(items.size(), 3u);
    items[1]->callback();
    items[2]->callback();
    // One opening came from the direct call above and one from the menu entry.
    EXPECT_EQ(gShownProperties, 2);
    EXPECT_EQ(gShownLists, 1);
    for (ZrMenuItem* item : items) ZrFreeMenuItem(item);
    // Without the dialogs nothing opens.
    SetWallDialogs({});
    // The popup callback is still set, yet its 7 does not come back: without a dialog the answer
    // is 0.
    EXPECT_EQ(OpenWallPropertiesFromMenu(), 0);
    EXPECT_EQ(OpenWallListsFromMenu(), 0);
    EXPECT_EQ(gShownProperties, 2);
}

TEST_F(WallMenus, ADoubleClickOpensThePropertiesUnlessDragged)
{
    SetWallDialogs({&ShowProperties, &ShowLists});
    for (const char* kind : {"Wall", "RoundWall", "Window"}) {
        SCOPED_TRACE(kind);
        // Counted anew for each kind, so the expected 1 holds in every round.
        gShownProperties = 0;
        Snapper* o = New(kind);
        if (std::string(kind) == "Window") PutProp(o, &zp::State, 3);
        auto click2 = ObjSlot<void (*)(Snapper*, PointValue)>(o, kStdClick2);
        click2(o, o->p);
        EXPECT_EQ(gShownProperties, 1);
        // From here the object counts as dragged, so the second click must leave the count at 1.
        BeginAnimationAt(o, MakePoint(0, 0), o->rot, nullptr);
        click2(o, o->p);
        EXPECT_EQ(gShownProperties, 1) << "opened while dragged";
        // Ends the drag so that the next kind's first click finds none going on.
        EndAnyAnimation();
    }
}

}  // namespace
