// The door, door frame and gate pages of the superdraw property window, driven through their
// widgets on doors of a hidden drawing: the tabs each kind shows, what the fields show and write,
// the kind list that switches the frame page at once and replaces a single-leaf door on Apply,
// the clamped leaf angles and gate openings, refusals with nothing written, and the side buttons
// that turn the doors of the apply-to range as one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "std/common/stdsyms.h"
#include "std/superdraw/props/props.h"
#include "std/superdraw/window/door.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/support/notice_answer.h"

namespace doorpages {
namespace {

constexpr double kPi = 3.141592653589793;
// Doors store their leaf angles in radians while the page shows degrees, so expected values are
// built with this factor: 30 * kDegree is about 0.5236 and the field reads "30.00".
constexpr double kDegree = kPi / 180;

// Opens the property window over a hidden drawing for each test and drives it the way a user
// would. The usual path is Door to insert, Pick to select and fill the pages, Type or ChooseItem
// to change widgets, then Apply. The stored properties are read back with R and I, the widgets
// with Text, Dist and Choice. Picking again refills the pages from the door, so it separates what
// was typed from what was stored.
class SpdDoorPages : public SpdWindow {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture supplies main_, the widget tree must exist before a
        // widget is put in it, and the main window is registered before the property window opens.
        SpdWindow::SetUp();
        ZrInitWidgetTree();
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        ShowSpdProperties();
    }
    void TearDown() override
    {
        // The property window goes first, while the main window is still registered. The widget
        // tree is left last, after the base fixture has been torn down.
        DestroySpdProperties();
        ZrRemoveWidget("ZR", "Main", "Window");
        SpdWindow::TearDown();
        ZrExitWidgetTree();
    }
    static ZrWidget P(const char* name) { return SpdPropWidget(name); }
    // A negative depth puts the door's body on the other side of its origin line, so tests pass
    // -0.3 to check that the side survives an edit. A failed insert is recorded as a test failure
    // but the test goes on with the null.
    static Snapper* Door(const char* kind, PointValue p, double rot, double width, double depth)
    {
        Snapper* d = superdraw::InsertDoor(kind, p, rot, width, depth, nullptr);
        EXPECT_NE(d, nullptr) << kind;
        return d;
    }
    // The snap stands for the handle the user picked the door by, and it decides which end stays
    // put when the width changes. The default, the right handle, keeps the origin. A null snap
    // skips the search and selects the door with no handle.
    static void Pick(Snapper* s, EnumSym snap = &zn::right)
    {
        Snap* found = nullptr;
        for (Snap* k = snap ? GetObjSnaps(s) : nullptr; k; k = k->next)
            if (GetSnapName(k) == snap) found = k;
        SetSelectObj(s, found);
        // The pages are filled explicitly after the selection. Filling also starts the fields
        // without change marks, so a later Apply writes only what is typed from here on.
        FillSpdProperties(s);
    }
    // Setting the text is only half of an edit: the change callback must run too, since it marks
    // the field as changed and turns typed text into what the field then shows.
    static void Type(const char* field, const std::string& text)
    {
        ZrSetTextFieldInput(P(field), text.c_str());
        ZrApplyTextFieldChangeCB(P(field));
    }
    // A list item picked by the user: its select notification runs.
    static void ChooseItem(const char* list, const char* item)
    {
        ZrSelectDropDownListBoxStr2(P(list), item);
        ZrApplySelectCB(P(list));
    }
    static std::string Text(const char* field) { return ZrTextFieldInput(P(field)); }
    static double Dist(const char* field) { return ZrDistFieldInput(P(field)); }
    // No selection in the list comes back as an empty string, so a kind that the list lacks can be
    // compared like the others.
    static std::string Choice(const char* list)
    {
        const char* s = ZrGetDropDownListBoxSelection2(P(list));
        return s ? s : "";
    }
    // Applies the window to the chosen range and returns the text of the notice that came up, or
    // an empty string when there was none. The answerer has to be in place before
    // ApplySpdProperties runs, so that a refusal notice gets its OK.
    static std::string Apply(int32_t* result, const char* area = "SelectObj")
    {
        ZrSelectDropDownListBoxStr2(P("AreaListDropDown"), area);
        NoticeAnswerer answer("OK");
        *result = ApplySpdProperties();
        return answer.Stop() ? answer.Text() : "";
    }
    // For edits that must go through: a notice of any sort fails the test. The result is 1 for an
    // accepted Apply and 0 for a refused one.
    static int32_t Apply(const char* area = "SelectObj")
    {
        int32_t result = 0;
        EXPECT_EQ(Apply(&result, area), "");
        return result;
    }
    // A property the object lacks reads as 0, so comparing before and after also works for kinds
    // without it, such as the slide opening of a standard door.
    static double R(const Snapper* s, property* p) { return GetRealPropOrZero(s, p); }
    // An absent property gives -1, which keeps it apart from a stored 0.
    static int32_t I(const Snapper* s, EnumSym p)
    {
        return HasProp(s, p) ? static_cast<int32_t>(GetProp(s, p)) : -1;
    }
    // Tabs come in the order of the page table, and the expected lists are compared in that order.
    // The general tab is left out.
    static std::vector<std::string> Tabs()
    {
        std::vector<std::string> shown;
        for (const SpdPropertyPage& p : GetSpdPropertyPages())
            if (IsSpdPageShown(p.tabName) && std::string(p.tabName) != "GeneralTab")
                shown.push_back(p.tabName);
        return shown;
    }
    // Runs the button's callback directly, with no Apply in between: the side buttons act at once
    // on the range chosen in the area list. The enabled state is not looked at here, so tests
    // check it separately with Enabled.
    static void Press(const char* button, const char* area = "SelectObj")
    {
        ZrSelectDropDownListBoxStr2(P("AreaListDropDown"), area);
        ZrGetButtonInfo(P(button))->callback(P(button));
    }
    static bool Enabled(const char* name) { return ZrIsWidgetEnabled(P(name)) != 0; }
};

TEST_F(SpdDoorPages, EachDoorAndGateShowsItsTabs)
{
    struct Case {
        const char* kind;
        int32_t doorType;  // a double door's leaves, -1 none set
        std::vector<std::string> tabs;
    };
    // A double door has no frame page of its own; the DoorType code of its leaves picks one. Here
    // 2 gives the mirror glass page and 1 the doorway page, and the kind change test expects 3 for
    // MirrorDoor.
    const Case cases[] = {
        {"StandardDoor", -1, {"StraightDoorTab", "StandardDoorTab"}},
        {"OpenRectDoor", -1, {"StraightDoorTab", "OpenRectDoorTab"}},
        {"MirrorDoor", -1, {"StraightDoorTab", "MirrorDoorTab"}},
        {"MirrorGlassDoor", -1, {"StraightDoorTab", "MirrorGlassDoorTab"}},
        {"GlassDoor", -1, {"StraightDoorTab", "GlassDoorTab"}},
        {"DoubleDoor", 2, {"StraightDoorTab", "MirrorGlassDoorTab"}},
        {"DoubleDoor", 1, {"StraightDoorTab", "OpenRectDoorTab"}},
        {"RollGate", -1, {"GateTab"}},
        {"SlideDoor", -1, {"GateTab"}},
    };
    for (const Case& c : cases) {
        Snapper* d = Door(c.kind, MakePoint(2, 2), 0, 1.2, 0.3);
        // Must be set before the door is picked, because the pages to show are chosen from it when
        // the window is filled.
        if (c.doorType >= 0) PutProp(d, &StdCommonProp::DoorType, c.doorType);
        Pick(d);
        EXPECT_EQ(Tabs(), c.tabs) << c.kind << " " << c.doorType;
        // Filling marks nothing changed: an Apply to a range copies no untouched value.
        for (const char* list : {"StraightDoorTypeDropDown", "StraightDoorHandleTypeDropDown"})
            EXPECT_EQ(IsSpdWidgetChanged(list), 0) << c.kind << " " << list;
        EXPECT_FALSE(Enabled("ApplyButton")) << c.kind;
        DeleteSpdObject(d);
    }
}

TEST_F(SpdDoorPages, TheDoorPageShowsTheDoorAndWritesOnlyWhatWasTyped)
{
    Snapper* d = Door("StandardDoor", MakePoint(2, 2), 0, 0.9, -0.3);
    PutRealProp(d, &spd::DoorAngle, 30 * kDegree);
    PutProp(d, &spd::DoorHandleType, 2);
    Pick(d, &zn::right);
    EXPECT_NEAR(Dist("StraightDoorWidthDF"), 0.9, 1e-9);
    EXPECT_NEAR(Dist("StraightDoorDepthDF"), 0.3, 1e-9) << "the size, not the side";
    EXPECT_EQ(Text("StraightDoorAngleTF"), "30.00");
    EXPECT_EQ(Choice("StraightDoorTypeDropDown"), "StandardDoor");
    EXPECT_EQ(Choice("StraightDoorHandleTypeDropDown"), "DoorNob");
    EXPECT_FALSE(Enabled("StraightDoorAngle2TF")) << "one leaf";
    EXPECT_TRUE(Enabled("StraightDoorChangeSideButton"));
    // Only the size is typed, so the sign has to come from the door: 0.4 over a stored -0.3
    // becomes -0.4, not 0.4.
    Type("StraightDoorDepthDF", "0.4");
    ChooseItem("StraightDoorHandleTypeDropDown", "NoDoorHandle");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(d, &zcs::depth), -0.4, 1e-9) << "the side kept";
    EXPECT_NEAR(d->p.x, 2, 1e-9);
    EXPECT_NEAR(d->p.y, 2, 1e-9) << "the origin kept by the right handle";
    EXPECT_NEAR(R(d, &zcs::width), 0.9, 1e-9) << "untouched";
    EXPECT_NEAR(R(d, &spd::DoorAngle), 30 * kDegree, 1e-9) << "untouched";
    // The list works by item name and the door stores a number: 2 was shown as "DoorNob" above,
    // and "NoDoorHandle" is stored as 3.
    EXPECT_EQ(I(d, &spd::DoorHandleType), 3);
    // The next door shown has its own size, a doorway too.
    Snapper* open = Door("OpenRectDoor", MakePoint(5, 2), 0, 1.4, 0.25);
    // No Apply here: picking another door alone must replace the values of the previous one in
    // every field.
    Pick(open);
    EXPECT_NEAR(Dist("StraightDoorWidthDF"), 1.4, 1e-9);
    EXPECT_NEAR(Dist("StraightDoorDepthDF"), 0.25, 1e-9);
    for (const char* name : {"StraightDoorAngleTF", "StraightDoorHandleTypeDropDown",
                             "StraightDoorChangeSideButton", "StraightDoorChangeHingeSideButton"})
        EXPECT_FALSE(Enabled(name)) << "a doorway has no leaf: " << name;
}

TEST_F(SpdDoorPages, LeafAnglesAreClampedAndTheSecondLeafIsStoredFromTheOtherSide)
{
    struct Case {
        const char* typed;
        double degrees;
    };
    // One value below the range, one above and one inside. Typed angles are held to 0 to 175
    // degrees, so "-1" gives 0 and "175.5" gives 175, without a notice.
    for (const Case& c : {Case {"-1", 0}, Case {"175.5", 175}, Case {"45", 45}}) {
        Snapper* d = Door("DoubleDoor", MakePoint(2, 2), 0, 1.6, 0.2);
        // The second leaf's angle is measured from the opposite direction, so an opening of 70
        // degrees is stored as 180 - 70 = 110 degrees, and the field has to show 70.00.
        PutRealProp(d, &spd::DoorAngle2, kPi - 70 * kDegree);
        Pick(d);
        EXPECT_TRUE(Enabled("StraightDoorAngle2TF"));
        EXPECT_EQ(Text("StraightDoorAngle2TF"), "70.00");
        Type("StraightDoorAngleTF", c.typed);
        Type("StraightDoorAngle2TF", c.typed);
        EXPECT_EQ(Apply(), 1) << c.typed;
        EXPECT_NEAR(R(d, &spd::DoorAngle), c.degrees * kDegree, 1e-9) << c.typed;
        // Clamping comes before the conversion: "175.5" becomes 175 and is stored as 5 degrees,
        // "45" is stored as 135 degrees.
        EXPECT_NEAR(R(d, &spd::DoorAngle2), kPi - c.degrees * kDegree, 1e-9) << c.typed;
        // Refills the fields from the door, so the texts below show the stored angle converted
        // back and not what was typed.
        Pick(d);
        char shown[16];
        std::snprintf(shown, sizeof shown, "%.2f", c.degrees);
        EXPECT_EQ(Text("StraightDoorAngleTF"), shown);
        EXPECT_EQ(Text("StraightDoorAngle2TF"), shown);
        DeleteSpdObject(d);
    }
}

// Without a snap (a door picked inside) the origin stays; a double door's leaves follow.
TEST_F(SpdDoorPages, AWidthKeepsTheFarEndForTheLeftHandleAndTheOriginElse)
{
    struct Case {
        const char* kind;
        EnumSym snap;
        double x;  // the origin after a width of 1.5 from 1.0
    };
    // At rotation 0 the door runs from x = 2 to x = 3. Held by the left handle, the end at 3 stays
    // and the origin moves to 3 - 1.5 = 1.5; otherwise the origin stays at 2 and the far end moves
    // to 3.5.
    const Case cases[] = {{"StandardDoor", &zn::left, 1.5},
                          {"StandardDoor", &zn::right, 2.0},
                          {"MirrorDoor", nullptr, 2.0},
                          {"RollGate", &zn::left, 1.5},
                          {"SlideDoor", &zn::right, 2.0}};
    for (const Case& c : cases) {
        Snapper* d = Door(c.kind, MakePoint(2, 3), 0, 1, 0.3);
        Pick(d, c.snap);
        // Doors and gates have separate width fields, so the field to type into is taken from the
        // page that the picked object shows.
        const bool gate = IsSpdPageShown("GateTab") != 0;
        Type(gate ? "GateWidthDF" : "StraightDoorWidthDF", "1.5");
        EXPECT_EQ(Apply(), 1);
        EXPECT_NEAR(R(d, &zcs::width), 1.5, 1e-9) << c.kind;
        EXPECT_NEAR(d->p.x, c.x, 1e-9) << c.kind;
        EXPECT_NEAR(d->p.y, 3, 1e-9) << c.kind;
        DeleteSpdObject(d);
    }
    Snapper* dd = Door("DoubleDoor", MakePoint(2, 3), 0, 1.6, 0.2);
    // The leaves share a new width in their old proportion. 1.0 and 0.6 make 1.6; a width of 2.0
    // is 1.25 times that, giving 1.25 and 0.75.
    PutRealProp(dd, &spd::Width1, 1.0);
    PutRealProp(dd, &spd::Width2, 0.6);
    Pick(dd);
    Type("StraightDoorWidthDF", "2.0");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(dd, &spd::Width1), 1.25, 1e-9);
    EXPECT_NEAR(R(dd, &spd::Width2), 0.75, 1e-9);
}

TEST_F(SpdDoorPages, ChoosingAKindShowsItsFramePageAtOnce)
{
    Snapper* d = Door("StandardDoor", MakePoint(2, 2), 0, 0.9, 0.3);
    // Each property gets a value of its own, so that a field filled from the wrong one shows up on
    // the pages that appear later.
    PutRealProp(d, &spd::DoorDepth, 0.045);
    PutRealProp(d, &spd::InnerFrameThickness, 0.03);
    PutRealProp(d, &spd::OuterFrameThickness, 0.07);
    PutProp(d, &spd::DoorStep, 1);
    PutRealProp(d, &zcs::height, 2.1);
    Pick(d);
    // Puts the door page in front so the check further down can tell that swapping frame pages
    // leaves the user on the tab where the kind was chosen.
    ZrSelectTabControlTabStr(P("TabCtrl"), "StraightDoorTab");
    EXPECT_EQ(IsSpdPageShown("StandardDoorTab"), 1);
    // A height typed before the choice stays typed: only the pages that come are filled.
    Type("SpdBasicHeightDF", "2.4");
    ChooseItem("StraightDoorTypeDropDown", "MirrorDoor");
    EXPECT_NEAR(Dist("SpdBasicHeightDF"), 2.4, 1e-9);
    EXPECT_EQ(IsSpdPageShown("StandardDoorTab"), 0);
    ASSERT_EQ(IsSpdPageShown("MirrorDoorTab"), 1);
    // The new page is filled from the selected door, which is still a StandardDoor, so its
    // thicknesses carry over to the page of the chosen kind.
    EXPECT_NEAR(Dist("MirrorDoorThickDF"), 0.045, 1e-9);
    EXPECT_NEAR(Dist("MirrorDoorIFThickDF"), 0.03, 1e-9);
    EXPECT_NEAR(Dist("MirrorDoorOFThickDF"), 0.07, 1e-9);
    EXPECT_TRUE(ZrIsCheckBoxWidgetSelected2(P("MirrorDoorStep"), "DoorStep"));
    EXPECT_TRUE(Enabled("StraightDoorAngleTF"));
    // The leaf widgets follow the kind in the list and not the door itself: they were enabled for
    // MirrorDoor and go grey for a doorway, although nothing has been applied.
    ChooseItem("StraightDoorTypeDropDown", "OpenRectDoor");
    ASSERT_EQ(IsSpdPageShown("OpenRectDoorTab"), 1);
    EXPECT_EQ(IsSpdPageShown("MirrorDoorTab"), 0);
    // The doorway page has a single thickness. It shows the outer frame's 0.07, not the leaf's
    // 0.045.
    EXPECT_NEAR(Dist("OpenRectDoorThickDF"), 0.07, 1e-9) << "the outer frame";
    for (const char* name :
         {"StraightDoorAngleTF", "StraightDoorHandleTypeDropDown", "StraightDoorChangeSideButton"})
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_EQ(std::string(ZrGetTabControlSelection2(P("TabCtrl"))), "StraightDoorTab");
    EXPECT_NEAR(Dist("SpdBasicHeightDF"), 2.4, 1e-9);
    EXPECT_TRUE(Enabled("ApplyButton"));
    // Nothing written before Apply.
    EXPECT_EQ(ObjClass(d), Spd("StandardDoor"));
}

TEST_F(SpdDoorPages, AKindChangeReplacesTheDoorAndOneUndoBringsItBack)
{
    struct Case {
        const char* from;
        const char* to;
    };
    // Covers changes to and from a doorway and away from a glass door, which the kind list does
    // not offer as a target.
    const Case cases[] = {{"StandardDoor", "OpenRectDoor"},  {"StandardDoor", "MirrorDoor"},
                          {"MirrorDoor", "MirrorGlassDoor"}, {"MirrorGlassDoor", "StandardDoor"},
                          {"OpenRectDoor", "MirrorDoor"},    {"GlassDoor", "StandardDoor"}};
    for (const Case& c : cases) {
        Snapper* old = Door(c.from, MakePoint(3, 2), 0.5, 1.1, -0.25);
        PutRealProp(old, &zcs::height, 2.2);
        PutRealProp(old, &spd::DoorAngle, 40 * kDegree);
        Pick(old);
        // Inserting the door and setting its properties must not count, so that the single step
        // expected after Apply is the replacement itself.
        ClearUndoHistory();
        Type("StraightDoorWidthDF", "1.3");
        ChooseItem("StraightDoorTypeDropDown", c.to);
        // The new kind's frame edited with it: the new door takes it along.
        const std::string frame =
            std::string(c.to) + (std::string(c.to) == "OpenRectDoor" ? "ThickDF" : "OFThickDF");
        // Typed after the kind was chosen, because that choice fills the arriving page from the
        // door. The doorway's field is "OpenRectDoorThickDF", the others follow the pattern
        // "MirrorDoorOFThickDF".
        Type(frame.c_str(), "0.09");
        EXPECT_EQ(Apply(), 1) << c.to;
        const std::vector<Snapper*> made = Placed(c.to);
        ASSERT_EQ(made.size(), 1u) << c.from << " -> " << c.to;
        Snapper* now = made[0];
        // The replacement is a new object, so the selection has to move to it; the old pointer
        // serves only for the check that the door is gone.
        EXPECT_EQ(GetSelectObj(), now);
        EXPECT_FALSE(IsFullyAlive(old)) << c.from;
        EXPECT_TRUE(Placed(c.from).empty()) << c.from;
        EXPECT_NEAR(now->p.x, 3, 1e-9);
        EXPECT_NEAR(now->p.y, 2, 1e-9);
        EXPECT_NEAR(now->rot, 0.5, 1e-9);
        EXPECT_NEAR(R(now, &zcs::width), 1.3, 1e-9);
        EXPECT_NEAR(R(now, &zcs::depth), -0.25, 1e-9);
        EXPECT_NEAR(R(now, &zcs::height), 2.2, 1e-9) << "own properties kept";
        // The angle is expected on a doorway too, which has no leaf to turn, so a later change
        // back to a leafed kind still finds it.
        EXPECT_NEAR(R(now, &spd::DoorAngle), 40 * kDegree, 1e-9);
        EXPECT_NEAR(R(now, &spd::OuterFrameThickness), 0.09, 1e-9) << c.to;
        EXPECT_FALSE(HasOwnProp(now, &zcs::Surfaces)) << "the new kind's surfaces";
        EXPECT_EQ(GetUndoList().size(), 1u) << "one step";
        Undo();
        FlushUpdates();
        EXPECT_TRUE(Placed(c.to).empty()) << c.to;
        // The restored door is looked up by kind and not through the old pointer. Its width of 1.1
        // shows that the typed 1.3 was undone in the same step as the kind.
        const std::vector<Snapper*> back = Placed(c.from);
        ASSERT_EQ(back.size(), 1u) << c.from;
        EXPECT_NEAR(R(back[0], &zcs::width), 1.1, 1e-9);
        DeleteSpdObject(back[0]);
    }
    // Applied to the whole drawing: every single-leaf door once, a double door by its code, the
    // gate left alone; one step takes it all back.
    Snapper* first = Door("StandardDoor", MakePoint(1, 6), 0, 0.9, 0.2);
    Door("GlassDoor", MakePoint(3, 6), 0, 0.9, 0.2);
    Snapper* pair = Door("DoubleDoor", MakePoint(5, 6), 0, 1.6, 0.2);
    Snapper* gate = Door("RollGate", MakePoint(8, 6), 0, 2, 0.3);
    Pick(first);
    ClearUndoHistory();
    ChooseItem("StraightDoorTypeDropDown", "MirrorDoor");
    EXPECT_EQ(Apply("All"), 1);
    EXPECT_EQ(Placed("MirrorDoor").size(), 2u);
    EXPECT_TRUE(Placed("StandardDoor").empty());
    EXPECT_TRUE(Placed("GlassDoor").empty());
    EXPECT_EQ(I(pair, &StdCommonProp::DoorType), 3);
    EXPECT_EQ(Placed("RollGate"), std::vector<Snapper*> {gate});
    EXPECT_EQ(GetUndoList().size(), 1u);
    Undo();
    FlushUpdates();
    EXPECT_TRUE(Placed("MirrorDoor").empty());
    EXPECT_EQ(Placed("StandardDoor").size(), 1u);
    EXPECT_EQ(Placed("GlassDoor").size(), 1u);
    // Clears the drawing, so the double door inserted next is the only one that the comparison
    // below can find.
    for (const char* k : {"StandardDoor", "GlassDoor", "DoubleDoor", "RollGate"})
        for (Snapper* s : Placed(k)) DeleteSpdObject(s);
    // A double door keeps itself and takes the kind for its leaves.
    Snapper* dd = Door("DoubleDoor", MakePoint(3, 2), 0, 1.6, 0.2);
    Pick(dd);
    ChooseItem("StraightDoorTypeDropDown", "MirrorDoor");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(Placed("DoubleDoor"), std::vector<Snapper*> {dd});
    EXPECT_EQ(I(dd, &StdCommonProp::DoorType), 3);
    EXPECT_EQ(GetSelectObj(), dd);
}

TEST_F(SpdDoorPages, TheFramePagesWriteTheStepAndThicknessesOnlyWhenTouched)
{
    Snapper* d = Door("GlassDoor", MakePoint(2, 2), 0, 0.9, 0.3);
    PutProp(d, &spd::DoorStep, 1);
    PutRealProp(d, &spd::InnerFrameThickness, 0.03);
    Pick(d);
    ASSERT_EQ(IsSpdPageShown("GlassDoorTab"), 1);
    EXPECT_EQ(Choice("StraightDoorTypeDropDown"), "") << "no glass door in the list";
    // Leaves the inner thickness and the step box untouched. Both were given values above, so an
    // Apply that wrote the whole page could be noticed.
    Type("GlassDoorOFThickDF", "0.08");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(d, &spd::OuterFrameThickness), 0.08, 1e-9);
    EXPECT_NEAR(R(d, &spd::InnerFrameThickness), 0.03, 1e-9);
    EXPECT_EQ(I(d, &spd::DoorStep), 1) << "the untouched box";
    Pick(d);
    ZrSetNonXCheckBoxWidget(P("GlassDoorStep"), "DoorStep", 0);
    // The box is set by program, so its changed callback is called by hand to mark it. Without the
    // mark Apply would leave the step alone, as the check above shows.
    SpdWidgetChangedPlainCB(P("GlassDoorStep"), "", "DoorStep");
    EXPECT_EQ(Apply(), 1);
    // A cleared box is stored as 0; a property that had been removed would read as -1.
    EXPECT_EQ(I(d, &spd::DoorStep), 0);
}

TEST_F(SpdDoorPages, UnreadableValuesAreRefusedWithNothingWritten)
{
    struct Case {
        const char* kind;
        const char* good;  // a field typed right
        const char* bad;   // another typed wrong
        const char* text;
        const char* tab;
    };
    // Each row pairs a readable field with an unreadable one. The first two have them on different
    // pages, one each way round, so all pages must be checked before the first value is written.
    // The last column is the tab that must be in front after the refusal, the one with the bad
    // field.
    const Case cases[] = {
        {"StandardDoor", "StandardDoorOFThickDF", "StraightDoorDepthDF", "abc", "StraightDoorTab"},
        {"StandardDoor", "StraightDoorWidthDF", "StandardDoorThickDF", "x", "StandardDoorTab"},
        {"StandardDoor", "StraightDoorWidthDF", "StraightDoorAngleTF", "wide", "StraightDoorTab"},
        {"OpenRectDoor", "StraightDoorWidthDF", "OpenRectDoorThickDF", "abc", "OpenRectDoorTab"},
        {"RollGate", "GateWidthDF", "GateDepthDF", "abc", "GateTab"},
        // The sliding leaf's thickness is checked before the rest is written.
        {"SlideDoor", "GateOpeningNF", "GateStandardDoorThickDF", "abc", "GateTab"},
    };
    for (const Case& c : cases) {
        Snapper* d = Door(c.kind, MakePoint(2, 2), 0, 1, 0.3);
        // Taken before typing, since kinds have different defaults. Properties a kind lacks read
        // as 0 both times.
        Pick(d);
        const double width = R(d, &zcs::width), outer = R(d, &spd::OuterFrameThickness),
                     opening = R(d, &spd::SlideDoorOpening);
        ClearUndoHistory();
        // The opening field takes percent and the others lengths. Both texts differ from the
        // object's present value, so a partial write would be caught below.
        Type(c.good, std::string(c.good) == "GateOpeningNF" ? "70" : "0.7");
        Type(c.bad, c.text);
        int32_t result = 1;
        const std::string notice = Apply(&result);
        EXPECT_EQ(result, 0) << c.bad;
        EXPECT_NE(notice.find("cannot be read"), std::string::npos) << c.bad << ": " << notice;
        EXPECT_EQ(std::string(ZrGetTabControlSelection2(P("TabCtrl"))), c.tab) << c.bad;
        EXPECT_NEAR(R(d, &zcs::width), width, 1e-12) << c.bad;
        EXPECT_NEAR(R(d, &spd::OuterFrameThickness), outer, 1e-12) << c.bad;
        EXPECT_NEAR(R(d, &spd::SlideDoorOpening), opening, 1e-12) << c.bad;
        // A refused Apply leaves no undo step behind, not even an empty one.
        EXPECT_TRUE(GetUndoList().empty()) << c.bad;
        DeleteSpdObject(d);
    }
}

TEST_F(SpdDoorPages, TheGatePageShowsAndSetsTheOpeningInPercent)
{
    Snapper* roll = Door("RollGate", MakePoint(2, 2), 0, 3, -0.5);
    // 0.125 is 12.5 percent and the field holds whole numbers, so it shows 13.
    PutRealProp(roll, &spd::GateOpening, 0.125);
    Pick(roll);
    EXPECT_EQ(ZrNumericFieldInput(P("GateOpeningNF")), 13);
    EXPECT_NEAR(Dist("GateDepthDF"), 0.5, 1e-9);
    for (const char* name : {"GateStandardDoorThickDF", "SlideDoorChangeSideButton",
                             "SlideDoorChangeOpeningSideButton"})
        EXPECT_FALSE(Enabled(name)) << "a roll gate has no sliding leaf: " << name;
    struct Case {
        const char* typed;
        double stored;
    };
    // Not a whole number: the field shows 0 at once, and 0 is what it stores.
    for (const Case& c :
         {Case {"150", 1.0}, Case {"50", 0.5}, Case {"abc", 0}, Case {"13", 0.13}}) {
        Pick(roll);
        Type("GateOpeningNF", c.typed);
        EXPECT_EQ(Apply(), 1) << c.typed;
        EXPECT_NEAR(R(roll, &spd::GateOpening), c.stored, 1e-12) << c.typed;
        Pick(roll);
        EXPECT_EQ(ZrNumericFieldInput(P("GateOpeningNF")), std::lround(c.stored * 100)) << c.typed;
    }
    Pick(roll, &zn::right);
    Type("GateDepthDF", "0.6");
    EXPECT_EQ(Apply(), 1);
    EXPECT_NEAR(R(roll, &zcs::depth), -0.6, 1e-9);
    Snapper* slide = Door("SlideDoor", MakePoint(2, 6), 0, 2, 0.2);
    Pick(slide);
    EXPECT_TRUE(Enabled("GateStandardDoorThickDF"));
    EXPECT_TRUE(Enabled("SlideDoorChangeSideButton"));
    Type("GateOpeningNF", "40");
    Type("GateStandardDoorThickDF", "0.05");
    EXPECT_EQ(Apply(), 1);
    // The same field writes a different property for each kind: SlideDoorOpening for a sliding
    // door, GateOpening for a roll gate.
    EXPECT_NEAR(R(slide, &spd::SlideDoorOpening), 0.4, 1e-12);
    EXPECT_NEAR(R(slide, &spd::DoorDepth), 0.05, 1e-12);
    EXPECT_NEAR(R(roll, &spd::GateOpening), 0.13, 1e-12) << "the other gate untouched";
    // Over the drawing with only the opening typed: both gates take it, each keeps its size.
    Pick(roll);
    Type("GateOpeningNF", "25");
    // The gates differ in width, depth and kind, so copying any unmarked field from the selected
    // one would show in the checks below.
    EXPECT_EQ(Apply("All"), 1);
    EXPECT_NEAR(R(roll, &spd::GateOpening), 0.25, 1e-12);
    EXPECT_NEAR(R(slide, &spd::SlideDoorOpening), 0.25, 1e-12);
    EXPECT_NEAR(R(roll, &zcs::width), 3, 1e-9);
    EXPECT_NEAR(R(roll, &zcs::depth), -0.6, 1e-9);
    EXPECT_NEAR(R(slide, &zcs::width), 2, 1e-9);
    EXPECT_NEAR(R(slide, &zcs::depth), 0.2, 1e-9);
    EXPECT_NEAR(R(slide, &spd::DoorDepth), 0.05, 1e-12);
}

TEST_F(SpdDoorPages, TheSideButtonsTurnTheRangeAtOnceAsOneUndoStep)
{
    Snapper* a = Door("StandardDoor", MakePoint(1, 1), 0, 1, 0.3);
    Snapper* b = Door("MirrorDoor", MakePoint(4, 1), kPi / 2, 0.8, 0.2);
    Snapper* roll = Door("RollGate", MakePoint(7, 1), 0, 2, 0.3);
    Snapper* slide = Door("SlideDoor", MakePoint(1, 6), 0, 2, 0.2);
    Pick(a);
    // A pending edit that the side buttons must neither apply nor discard.
    Type("StraightDoorWidthDF", "1.2");
    ClearUndoHistory();
    Press("StraightDoorChangeSideButton", "All");
    EXPECT_NEAR(R(a, &zcs::depth), -0.3, 1e-9);
    // The body covered y = 1 to 1.3. Turning the depth to -0.3 moves the origin to 1.3, so it
    // still covers the same strip of wall.
    EXPECT_NEAR(a->p.y, 1.3, 1e-9) << "the opening stays";
    EXPECT_NEAR(R(b, &zcs::depth), -0.2, 1e-9);
    EXPECT_NEAR(R(roll, &zcs::depth), 0.3, 1e-9) << "no door";
    EXPECT_EQ(GetUndoList().size(), 1u);
    EXPECT_EQ(IsSpdWidgetChanged("StraightDoorWidthDF"), 1) << "the marks stay";
    EXPECT_EQ(Text("StraightDoorWidthDF").find("1.2") != std::string::npos, true);
    // The hinge to the other end of the selected door only; twice gives it back.
    Press("StraightDoorChangeHingeSideButton");
    // The origin moves by the stored width, 1 + 1 = 2, and the door turns by half a circle. With
    // the typed 1.2 applied it would be 2.2.
    EXPECT_NEAR(a->p.x, 2, 1e-9);
    EXPECT_NEAR(a->rot, kPi, 1e-9);
    EXPECT_NEAR(b->rot, kPi / 2, 1e-9);
    Press("StraightDoorChangeHingeSideButton");
    EXPECT_NEAR(a->p.x, 1, 1e-9);
    // One step for the press over the whole drawing and one for each hinge press, however many
    // doors a press turned.
    ASSERT_EQ(GetUndoList().size(), 3u);
    Undo();
    Undo();
    Undo();
    FlushUpdates();
    const std::vector<Snapper*> mirrors = Placed("MirrorDoor");
    ASSERT_EQ(mirrors.size(), 1u);
    EXPECT_NEAR(R(mirrors[0], &zcs::depth), 0.2, 1e-9) << "every turned door recorded";
    // The sliding door's buttons leave the roll gate alone.
    Pick(slide);
    Press("SlideDoorChangeSideButton", "All");
    EXPECT_NEAR(R(slide, &zcs::depth), -0.2, 1e-9);
    // The same rule as for doors: 6 + 0.2 = 6.2 with the depth now -0.2 keeps the body where it
    // was.
    EXPECT_NEAR(slide->p.y, 6.2, 1e-9);
    const std::vector<Snapper*> rolls = Placed("RollGate");
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_NEAR(R(rolls[0], &zcs::depth), 0.3, 1e-9);
    Press("SlideDoorChangeOpeningSideButton");
    // The origin goes to the other end of the leaf's width of 2, from x = 1 to x = 3.
    EXPECT_NEAR(slide->p.x, 3, 1e-9);
    EXPECT_NEAR(slide->rot, kPi, 1e-9);
}

// The open window follows Ctrl+Z and Ctrl+Y: it shows the width the door has again, after an
// Apply of the page and after a stretch by the door's handle.
TEST_F(SpdDoorPages, UndoAndRedoShowTheDoorsWidthInTheOpenWindow)
{
    Snapper* d = Door("StandardDoor", MakePoint(2, 2), 0, 0.9, -0.3);
    Pick(d);
    ClearUndoHistory();
    Type("StraightDoorWidthDF", "1.4");
    EXPECT_EQ(Apply(), 1);
    // Updates are flushed after each Apply, undo and redo before the window is read, here and
    // below.
    FlushUpdates();
    ASSERT_NEAR(Dist("StraightDoorWidthDF"), 1.4, 1e-9);
    // A click beside it lets the door go, as a user goes back to the drawing.
    Click(MakePoint(6, 6));
    Undo();
    FlushUpdates();
    ASSERT_EQ(Placed("StandardDoor").size(), 1u);
    ASSERT_NEAR(R(Placed("StandardDoor")[0], &zcs::width), 0.9, 1e-9);
    EXPECT_NEAR(Dist("StraightDoorWidthDF"), 0.9, 1e-9) << "Ctrl+Z";
    EXPECT_TRUE(Enabled("StraightDoorWidthDF")) << "the door selected again";
    Redo();
    FlushUpdates();
    ASSERT_NEAR(R(Placed("StandardDoor")[0], &zcs::width), 1.4, 1e-9);
    // The redo gives back the selection of the undo's time, none: the window is greyed.
    EXPECT_EQ(GetSelectObj(), nullptr);
    EXPECT_FALSE(Enabled("StraightDoorWidthDF")) << "Ctrl+Y without a selection";
    // Kept selected, the door's width follows both.
    Pick(Placed("StandardDoor")[0]);
    Undo();
    FlushUpdates();
    EXPECT_NEAR(Dist("StraightDoorWidthDF"), 0.9, 1e-9) << "Ctrl+Z, kept selected";
    Redo();
    FlushUpdates();
    EXPECT_NEAR(Dist("StraightDoorWidthDF"), 1.4, 1e-9) << "Ctrl+Y, kept selected";
    DeleteSpdObject(Placed("StandardDoor")[0]);
    // Stretched by its far handle, the window shows the new width; Ctrl+Z the old one.
    Snapper* dd = Door("DoubleDoor", MakePoint(1, 0), 0, 1.6, 0.2);
    ClearUndoHistory();
    // There is no Pick before the drag: the window has to show the door and its new width from the
    // drag alone.
    DragHandle(dd, MakePoint(1.3, 0.1), &zn::upRight, MakePoint(3.0, 0));
    FlushUpdates();
    const double stretched = R(dd, &zcs::width);
    // The width is read from the door instead of being fixed in advance. It must differ clearly
    // from 1.6, or the checks of stretch, undo and redo would pass without a stretch.
    ASSERT_GT(std::fabs(stretched - 1.6), 0.1) << "not stretched";
    EXPECT_NEAR(Dist("StraightDoorWidthDF"), stretched, 1e-6) << "after the stretch";
    Undo();
    FlushUpdates();
    ASSERT_EQ(Placed("DoubleDoor").size(), 1u);
    EXPECT_NEAR(Dist("StraightDoorWidthDF"), 1.6, 1e-9) << "Ctrl+Z of the stretch";
    Redo();
    FlushUpdates();
    EXPECT_NEAR(Dist("StraightDoorWidthDF"), stretched, 1e-6) << "Ctrl+Y of the stretch";
    DeleteSpdObject(Placed("DoubleDoor")[0]);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
}  // namespace doorpages
