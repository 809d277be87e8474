// The selection classes: the slots each class sets, choosing entries in the toolbox and the
// animator that follows in the drawing, refusal of toolbox placement, tool tips, the map
// iteration of the random test driver, the frame rule and the height select's cell.
#include "kernel/class/select/select.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/ui/uiflags.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/files_fixture.h"

namespace {

// Answer of the placement slot for the tests' placed class: 1 allows it, 0 refuses. SetUp restores
// 1, so a refusing test does not affect the next.
int32_t gAllowPlacement = 1;
intptr_t PlacementAllowed(Snapper*, char*) { return gAllowPlacement; }

struct Frame {
    int32_t shown = 0, sunken = 0;
    int32_t draws = 0;
};
// Frame state kept by object in place of real drawing. GetFrame answers 0 for an object without an
// entry and leaves its outputs untouched, while PutFrame and DrawNow create the entry through
// operator[].
std::map<Snapper*, Frame> gFrames;
int32_t GetFrame(Snapper* e, int32_t* shown, int32_t* sunken)
{
    auto it = gFrames.find(e);
    if (it == gFrames.end()) return 0;
    *shown = it->second.shown;
    *sunken = it->second.sunken;
    return 1;
}
// Writes the two flags only, so the count of draws survives a change of frame.
void PutFrame(Snapper* e, int32_t shown, int32_t sunken)
{
    gFrames[e].shown = shown;
    gFrames[e].sunken = sunken;
}
void DrawNow(Snapper* e) { gFrames[e].draws++; }

// The cell that the two choice hooks report; the height select test sets it before each call.
int32_t gChoiceX = 0, gChoiceY = 0;
int32_t ChoiceX(Snapper*) { return gChoiceX; }
int32_t ChoiceY(Snapper*) { return gChoiceY; }

class SelectTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // An App Paths entry of its own: a report's look-up of the program's path variables
        // then finds one and adds no report of its own, whichever test reports first.
        ASSERT_TRUE(files_test::UseHomeIn(dir(), "C:\\zrtest\\zrselecttest.exe"));
        // The class layer has to exist before the basic and single select classes are asked for as
        // parents below.
        InitClassLayer();
        gAllowPlacement = 1;
        gFrames.clear();
        gChoiceX = gChoiceY = 0;
        placed_ = MakeClass("Shelf", GetBasicClass());
        // Slots are stored under one common function type, so the cast is unchecked:
        // PlacementAllowed has to keep the signature with which the slot is called.
        ClassSlots(placed_)[kSelToolboxActive] = reinterpret_cast<SnapperMethod>(&PlacementAllowed);
        // Sets no slots of its own here, so pressing such an entry runs what it inherits from the
        // single select class.
        entryClass_ =
            NewSnapperClass(kPkg, "_ShelfSelect", GetSingleSelectClass(), nullptr, nullptr);
    }
    void TearDown() override
    {
        // Runs before the base fixture takes the drawing down.
        ResetSelectState();
        CurDrawingTest::TearDown();
        files_test::LeaveHome();
    }
    // An entry shown in the toolbox view that places the class on the layer.
    Snapper* Entry(SnapperClass* klass, const char* placed, int32_t layer, double x = 0.5)
    {
        Snapper* entry = Make(klass, x, 0.5, 0, 4);
        InsertAndShow(GetCurToolboxView(), entry, MakePoint(x, 0.5), 0);
        PutStrProp(entry, &zsp::selectPkg, kPkg);
        PutStrProp(entry, &zsp::selectClassName, placed);
        // The layer on which the animator made from this entry is expected, which lets a test tell
        // two entries of the same placed class apart.
        PutProp(entry, &zsp::selectLayer, layer);
        PutStrProp(entry, &zsp::selectInfo, "Place a shelf");
        // Entries start active; the frame test sets this to 0 for the entry that must not react to
        // hovering.
        PutProp(entry, &zsp::selectActive, 1);
        return entry;
    }
    // Calls the select slot of the entry's own class directly with the entry's own position, so no
    // mouse event or hit test is involved.
    static void Press(Snapper* entry)
    {
        reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(static_cast<SnapperClass*>(
            static_cast<ClassRecord*>(entry->klass)))[kSelSelect])(entry, entry->p);
    }
    // Looks the slot up in the object's class, inherited ones included. Fn is taken on trust and
    // must match the real signature of that slot.
    template <class Fn> static Fn Slot(Snapper* obj, int32_t slot)
    {
        return reinterpret_cast<Fn>(
            ClassSlots(static_cast<SnapperClass*>(static_cast<ClassRecord*>(obj->klass)))[slot]);
    }
    // The two ends of a selection lie in different windows: the animator hangs on the current
    // window's cursor, while the chosen entry is marked in the toolbox window.
    static Snapper* Cursor() { return GetCursorObj(GetCurWindow()); }
    static Snapper* Selected() { return GetWindowSelectObj(GetCurToolboxWindow()); }

    SnapperClass* placed_ = nullptr;
    SnapperClass* entryClass_ = nullptr;
};

TEST_F(SelectTest, EachClassSetsItsOwnSlots)
{
    using Names = std::set<std::string>;
    // Lists only what a class defines itself, not what it inherits. HeightSelectClass, for
    // example, names selectAnimator alone and takes the rest from SizeSelectClass. As sets, the
    // names compare in any order.
    struct Case {
        const char* name;
        const char* parent;
        Names own;
    } cases[] = {
        {"BasicSelectClass",
         "BasicClass",
         {"drag", "dragRelease", "dragExit", "select", "deselected", "release", "selectAnimator",
          "repeatSelection", "selectInitMap", "selectNextMap", "selectMouseEnter",
          "selectMouseExit"}},
        {"SingleSelectClass",
         "BasicSelectClass",
         {"select", "repeatSelection", "autoSelect", "deselected", "selectMouseEnter",
          "selectMouseExit", "toolTip", "selectInitMap", "selectNextMap"}},
        {"SizeSelectClass",
         "BasicSelectClass",
         {"select", "repeatSelection", "dragRelease", "dragExit", "release", "deselected",
          "selectMouseEnter", "selectMouseExit", "selectInitMap", "selectNextMap", "toolTip"}},
        {"HeightSelectClass", "SizeSelectClass", {"selectAnimator"}},
    };
    for (const Case& c : cases) {
        ClassRecord* klass = GetClass("ZR", c.name);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_STREQ(static_cast<ClassRecord*>(klass->parent)->name, c.parent);
        std::vector<std::string> own = GetDefinedSlotNames(klass);
        EXPECT_EQ(Names(own.begin(), own.end()), c.own) << c.name;
    }
    EXPECT_EQ(GetClass("ZR", "SingleSelectClass"), GetSingleSelectClass());
}

TEST_F(SelectTest, PressingEntriesHandsFreshAnimatorsToTheDrawing)
{
    Snapper* a = Entry(entryClass_, "Shelf", 5, 0.5);
    Snapper* b = Entry(entryClass_, "Shelf", 4, 1.5);
    struct Case {
        Snapper* press;
        // The second row presses the same entry again, which must still give a new animator; the
        // later rows switch to layer 4 and back to 5, so a layer left over from the previous press
        // would show.
        int32_t layer;
    } cases[] = {{a, 5}, {a, 5}, {b, 4}, {a, 5}};
    Snapper* previous = nullptr;
    for (const Case& c : cases) {
        Press(c.press);
        Snapper* animator = Cursor();
        ASSERT_NE(animator, nullptr);
        EXPECT_NE(animator, previous);  // the old one was released
        EXPECT_EQ(animator->klass, placed_);
        EXPECT_EQ(GetObjLayer(animator), c.layer);
        // An animator on the cursor is not placed yet, so its dropped property is 0.
        EXPECT_EQ(GetPropOrNil(animator, &zcp::dropped), 0);
        EXPECT_EQ(Selected(), c.press);
        EXPECT_STREQ(GetStatusText(), "Place a shelf");
        previous = animator;
    }
    // The drop of the animator asks for the next one.
    RepeatToolboxSelection();
    // No entry is pressed here: the repeat works from the selection that the last row left on the
    // first entry.
    EXPECT_NE(Cursor(), previous);
    EXPECT_NE(Cursor(), nullptr);
}

TEST_F(SelectTest, ARefusedPlacementCancelsTheSelection)
{
    Snapper* a = Entry(entryClass_, "Shelf", 5);
    gAllowPlacement = 0;
    Press(a);
    // A refusal has two effects: no animator reaches the cursor, and the toolbox does not keep the
    // entry selected.
    EXPECT_EQ(Cursor(), nullptr);
    EXPECT_EQ(Selected(), nullptr);
    // The auto-insert path hands any object over without asking.
    Snapper* obj = Make(placed_);
    Slot<void (*)(Snapper*, Snapper*, const char*)>(a, kSelAnimator)(nullptr, obj, "");
    EXPECT_EQ(Cursor(), nullptr);  // not auto-inserting: still refused
}

TEST_F(SelectTest, ToolTipsPreferTheInactiveText)
{
    Snapper* a = Entry(entryClass_, "Shelf", 5);
    auto tip = Slot<void (*)(Snapper*, PointValue, char*)>(a, kSelToolTip);
    // Ten characters longer than the whole buffer. The expected text is kToolTipBuffer - 1
    // characters, which leaves the last byte for the terminator, and the cut is reported.
    std::string longText(kToolTipBuffer + 10, 'x');
    struct Case {
        const char* info2;
        std::string expected;
        bool reported;
    } cases[] = {{nullptr, "Place a shelf", false},
                 {"Not in this room", "Not in this room", false},
                 {longText.c_str(), longText.substr(0, kToolTipBuffer - 1), true}};
    for (const Case& c : cases) {
        Reports().clear();
        // The text stays on the entry once set, so the row without one has to come first to see
        // the fallback to selectInfo.
        if (c.info2) PutStrProp(a, &zsp::selectInfo2, c.info2);
        std::vector<char> text(kToolTipBuffer, '\0');
        tip(a, a->p, text.data());
        EXPECT_EQ(std::string(text.data()), c.expected);
        EXPECT_EQ(!Reports().empty(), c.reported);
    }
}

TEST_F(SelectTest, OneMapPerInitAcrossEntries)
{
    Snapper* a = Entry(entryClass_, "Shelf", 5, 0.5);
    Snapper* b = Entry(entryClass_, "Shelf", 4, 1.5);
    auto init = Slot<void (*)(Snapper*)>(a, kSelInitMap);
    auto next = Slot<intptr_t (*)(Snapper*)>(a, kSelNextMap);
    // Arms one map for all entries together. Initialised through the first entry, it is spent by
    // the second, whose layer 4 the cursor then shows; the next request answers 0.
    init(a);
    EXPECT_EQ(next(b), 1);
    EXPECT_NE(Cursor(), nullptr);
    EXPECT_EQ(GetObjLayer(Cursor()), 4);
    EXPECT_EQ(next(b), 0);
    // An entry that left its view offers nothing, and the pending word is spent.
    Snapper* lone = Make(entryClass_);
    init(a);
    EXPECT_EQ(next(lone), 0);
    EXPECT_EQ(next(a), 0);
}

TEST_F(SelectTest, TheBaseClassLeavesRepeatToSubclasses)
{
    Snapper* e = Entry(GetBasicSelectClass(), "Shelf", 5);
    auto repeat = Slot<void (*)(Snapper*)>(e, kSelRepeat);
    // Two calls but one expected report: the same complaint is not repeated.
    repeat(e);
    repeat(e);
    // Joins the reports only to show them if the count is wrong.
    std::string told;
    for (const std::string& report : Reports()) told += report + "\n";
    ASSERT_EQ(Reports().size(), 1u) << told;
    EXPECT_NE(Reports()[0].find("subclass responsibility"), std::string::npos);
    EXPECT_EQ(Slot<intptr_t (*)(Snapper*)>(e, kSelNextMap)(e), 0);
}

TEST_F(SelectTest, FramesFollowHoverAndSelection)
{
    // Sends frame reads, writes and redraws to gFrames; the third hook stays null.
    SetSelectFrameHooks({&GetFrame, &PutFrame, nullptr, &DrawNow});
    Snapper* a = Entry(entryClass_, "Shelf", 5);
    Snapper* idle = Entry(entryClass_, "Shelf", 5, 1.5);
    PutProp(idle, &zsp::selectActive, 0);
    // GetFrame answers 0 for an object without an entry, so both entries get an empty frame before
    // the first step.
    gFrames[a] = {};
    gFrames[idle] = {};
    auto enter = Slot<void (*)(Snapper*, PointValue)>(a, kSelMouseEnter);
    auto exit = Slot<void (*)(Snapper*, PointValue)>(a, kSelMouseExit);
    // Decides how an unselected entry looks at rest: with flat style on it has no frame, otherwise
    // a raised one, hence !flat in the rows.
    int32_t flat = GetToolboxFlatStyle();
    // The rows are one sequence and depend on their order. Leaving the first entry returns it to
    // rest before the press, but after the press the same exit keeps it at 1, 1. Hovering over the
    // inactive entry changes nothing, yet pressing it still sinks its frame.
    struct Case {
        const char* step;
        Snapper* entry;
        int32_t shown, sunken;
    } cases[] = {
        {"enter", a, 1, 0},    {"exit", a, !flat, 0}, {"press", a, 1, 1},
        {"exit", a, 1, 1},     {"enter", idle, 0, 0}, {"exit", idle, 0, 0},
        {"press", idle, 1, 1}, {"gone", a, !flat, 0},  // pressing another deselects the first
    };
    for (const Case& c : cases) {
        // "gone" matches none of the steps below, so that row only checks the first entry as the
        // press before it left it.
        std::string step = c.step;
        if (step == "enter") enter(c.entry, c.entry->p);
        if (step == "exit") exit(c.entry, c.entry->p);
        if (step == "press") Press(c.entry);
        EXPECT_EQ(gFrames[c.entry].shown, c.shown) << step;
        EXPECT_EQ(gFrames[c.entry].sunken, c.sunken) << step;
    }
    EXPECT_GT(gFrames[a].draws, 0);
}

TEST_F(SelectTest, HeightSelectWritesTheChosenCell)
{
    // The empty braces leave the other hooks unset; only the two choices are supplied.
    SizeSelectHooks hooks {};
    hooks.choiceX = &ChoiceX;
    hooks.choiceY = &ChoiceY;
    SetSizeSelectHooks(hooks);
    Snapper* e = Entry(GetHeightSelectClass(), "Shelf", 5);
    const int32_t cells[][2] = {{1, 1}, {3, 2}, {0, 0}};
    for (const auto& cell : cells) {
        gChoiceX = cell[0];
        gChoiceY = cell[1];
        // A new object for each cell, so values written for the previous one cannot pass for this
        // one.
        Snapper* obj = Make(placed_);
        Slot<void (*)(Snapper*, Snapper*, const char*)>(e, kSelAnimator)(e, obj, "cell");
        // The horizontal choice becomes the width and the vertical one the height: cell {3, 2}
        // gives selectWidth 3 and selectHeight 2.
        EXPECT_EQ(GetPropOrNil(obj, &zcp::selectWidth), cell[0]);
        EXPECT_EQ(GetPropOrNil(obj, &zcp::selectHeight), cell[1]);
        // The very object passed in ends up on the cursor, not a copy.
        EXPECT_EQ(Cursor(), obj);
    }
}

}  // namespace
