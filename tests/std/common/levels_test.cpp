// Building levels on real levels of the drawing window: sizing a new level by the pointer, its
// first drop, the heights of new storeys, storeys stacked by AddLevel, the context menu's rules,
// the information and label texts, the size handles with the building's other storeys following,
// a building snapped beside, contents carried by drags and nudges, the outline of the storey
// below, copying the line drawing upwards, and unique building names.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/level/contents.h"
#include "std/common/level/level.h"
#include "std/common/level/leveltext.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::vector<std::string> gNotices;

const char* CaptureNotice(const char*, const char* key, int32_t, int32_t, const char* label1,
                          const char*, const char*)
{
    gNotices.push_back(key ? key : "");
    return label1;
}

double gNow = 1000;
double FixedClock() { return gNow; }

// Properties hold reals in single precision; the records hold doubles.
constexpr double kTol = 1e-6;

class Levels : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        InitLevels();
        NoticeFunctions notices {};
        notices.resource = &CaptureNotice;
        SetNoticeFunctions(notices);
        gNotices.clear();
        standard_ = static_cast<SnapperClass*>(GetClass("StdCommon", "StandardLevel"));
        ASSERT_NE(standard_, nullptr);
        Graph* box = NewGraph();
        AddGRect(box, -0.2, -0.2, 0.4, 0.4, &gd::None);
        chair_ = NewSnapperClass(kPkg, "Chair", GetBasicClass(), box, nullptr);
        Reports().clear();
    }

    void TearDown() override
    {
        EndAnyAnimation();
        FreeLevelContents();
        SetNoticeFunctions(NoticeFunctions {});
        SetClockSource(nullptr);
        SetPrinting(0);
        RestoreCursorMode();
        CurDrawingTest::TearDown();
    }

    // A placed storey of the building at the height, with its label.
    Snapper* Level(const char* name, double elevation, double x, double y, double l = 4,
                   double w = 3, double height = 2.7)
    {
        Snapper* level = Place(standard_, x, y, 0, 1);
        LevelRecord* r = NewLevelRecord(name, l, w, elevation, height, 1, nullptr);
        PutStructProp(level, &zp::FloorLevel, reinterpret_cast<intptr_t>(r));
        FreeLevelRecord(r);
        ReshapeLevel(level);
        PutProp(level, &zcp::dropped, 1);
        AttachLevelText(level);
        return level;
    }

    Snapper* Chair(double x, double y)
    {
        Snapper* chair = Place(chair_, x, y);
        PutProp(chair, &zcp::dropped, 1);
        return chair;
    }

    static const LevelRecord* R(const Snapper* level) { return GetLevelRecord(level); }

    // The x of every chair in the view, smallest first.
    std::vector<double> Chairs() const
    {
        std::vector<double> xs;
        View* view = GetCurView();
        for (ViewEntry* e = view->objects->next; e; e = e->next)
            if (e->link && e->link->obj && IsFullyAlive(e->link->obj) &&
                ObjClass(e->link->obj) == chair_)
                xs.push_back(e->link->obj->p.x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    static Snapper* LabelOf(Snapper* level)
    {
        return GetAttachNameConnect(level, &StdCommonZname::InvisibleConnect);
    }

    void Select(Snapper* obj) { SetSelectObj(obj, nullptr); }

    // The level's context menu: the enabled and checked state of each item by name.
    struct MenuState {
        std::vector<std::string> names;
        std::vector<int> enabled, checked;
        int Enabled(const char* name) const
        {
            for (size_t i = 0; i < names.size(); i++)
                if (names[i] == name) return enabled[i];
            return -1;
        }
        int Checked(const char* name) const
        {
            for (size_t i = 0; i < names.size(); i++)
                if (names[i] == name) return checked[i];
            return -1;
        }
    };
    MenuState Menu(Snapper* level)
    {
        pseq* items = NewPSeq(16);
        ObjSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(level, kStdGetContextMenu)(level, items,
                                                                                      level->p);
        MenuState state;
        for (int i = items->first; i <= items->last; i++) {
            auto* item = static_cast<ZrMenuItem*>(GetPSeq(items, i));
            state.names.push_back(item->name);
            state.enabled.push_back(item->enabled);
            state.checked.push_back(item->checked);
            ZrFreeMenuItem(item);
        }
        DeleteSeq(items);
        return state;
    }

    // A drag of a handle in the stretch mode: press, steps, release.
    void StretchHandle(Snapper* level, zname* name, PointValue to)
    {
        Snap* handle = FindSnap(level, name);
        ASSERT_NE(handle, nullptr);
        PutCursorMode(kCursorModeStretch);
        auto begin = reinterpret_cast<void (*)(Snap*, PointValue)>(
            SnapClassSlots(handle->snapClass)[kSnapBeginStretch]);
        auto drag = reinterpret_cast<void (*)(Snap*, PointValue)>(
            SnapClassSlots(handle->snapClass)[kSnapStretch]);
        auto release = reinterpret_cast<void (*)(Snap*, PointValue)>(
            SnapClassSlots(handle->snapClass)[kSnapDragRelease]);
        const PointValue from = GetSnapGlobalPos(level, name);
        UndoMoveGroup(level);
        begin(handle, from);
        drag(handle, to);
        PutCursorMode(kCursorModeStretch);
        release(handle, to);
        RestoreCursorMode();
    }

    SnapperClass* standard_ = nullptr;
    SnapperClass* chair_ = nullptr;
};

TEST_F(Levels, ANewLevelIsSizedByThePointerInTenthsWithinItsLimits)
{
    struct Case {
        double dx, dy, length, width;
    };
    const Case cases[] = {
        {1.234, 1.234, 1.2, 1.2}, {6000, 2, 5000, 2.0}, {-1, -1, 0.3, 0.3}, {4.04, 2.96, 4.0, 3.0}};
    for (const Case& c : cases) {
        Snapper* level = NewSnapper(standard_, 1);
        const PointValue origin = MakePoint(5, 5);
        ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdEnter)(level, origin);
        ASSERT_TRUE(IsAnimating(level));
        ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdSelect)(level, origin);
        ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdAnimate)(
            level, MakePoint(origin.x + c.dx, origin.y + c.dy));
        EXPECT_NEAR(R(level)->width, c.length, kTol) << c.dx;
        EXPECT_NEAR(R(level)->depth, c.width, kTol) << c.dy;
        // The class's record is the level's own copy, the class default untouched.
        EXPECT_TRUE(HasOwnProp(level, &zp::FloorLevel));
        EXPECT_NEAR(GetLevelRecord(reinterpret_cast<Snapper*>(standard_))->width, 0.5, kTol);
        // The sizes are shown while the level is sized.
        EXPECT_NE(std::string(GetStatusText()).find(GetRs("StdCommon", "Length")),
                  std::string::npos);
        EndAnyAnimation();
        RemoveFromView(level, 1);
        PutInDeadpool(level, 1);
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Levels, TheFirstDropNamesTheBuildingAndAddsALabelOnce)
{
    Snapper* level = Place(standard_, 2, 3, 0, 1);
    OwnLevelRecord(level);
    ReshapeLevel(level);
    EXPECT_STREQ(R(level)->name, "key0");
    ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdDrop)(level, level->p);
    const std::string name = R(level)->name;
    EXPECT_NE(name, "key0");
    Snapper* label = LabelOf(level);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(IsLevelText(label));
    EXPECT_EQ(GetLevelOfText(label), level);
    // The label sits on the up side of the level's origin, its anchor on the origin.
    EXPECT_NEAR(label->p.x, 2, kTol);
    EXPECT_NEAR(label->p.y, 3 - LevelTextHeight(label), kTol);
    const PointValue anchor = GetSnapGlobalPos(label, &StdCommonZname::InvisibleConnect);
    EXPECT_NEAR(anchor.x, 2, kTol);
    EXPECT_NEAR(anchor.y, 3, kTol);
    PutProp(level, &zcp::dropped, 1);
    ObjSlot<void (*)(Snapper*, PointValue)>(level, kStdDrop)(level, level->p);
    EXPECT_EQ(R(level)->name, name);
    EXPECT_EQ(LabelOf(level), label);
}

TEST_F(Levels, NextStoreyHeightsFollowTheTopStoreyOrTheToolboxField)
{
    Snapper* ground = Level("House", 0, 0, 0);
    EXPECT_NEAR(NextLevelHeight("House", ground), 2.7, kTol);
    Snapper* first = Level("House", 2.7, 0, -3);
    EXPECT_NEAR(NextLevelHeight("House", ground), 5.4, kTol);
    // Equal heights: the later in the view's order gives the step (the view lists the newest
    // object first).
    Level("House", 2.7, 10, -3, 4, 3, 3.2);
    EXPECT_NEAR(NextLevelHeight("House", first), 5.4, kTol);
    // Below ground never counts; another building or none.
    Level("Shed", -2.5, 20, 0);
    EXPECT_NEAR(NextLevelHeight("Shed", nullptr), 0, kTol);
    EXPECT_NEAR(NextLevelHeight("None", nullptr), 0, kTol);
    // A toolbox field of 3 m gives the step; an unreadable one 2.7 with a notice.
    ZrWidget field = ZrCreateDistField(ToolboxWidget(), 0, 0, 10, "", 0, 0, 0, 99999999, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    NewToolbox("LevelPage");
    PutToolboxWidget("LevelPage", "StoreyHeightDF", field);
    PutStrProp(ground, &StdCommonProp::LevelSelectPkg, "LevelPage");
    PutStrProp(ground, &StdCommonProp::LevelSelectHeigthDF, "StoreyHeightDF");
    ZrSetDistFieldInput(field, 3.0);
    EXPECT_NEAR(NextLevelHeight("House", ground), 2.7 + 3.0, kTol);
    EXPECT_TRUE(gNotices.empty());
    for (const char* text : {"0", "-1", "x"}) {
        ZrSetTextFieldInput(field, text);
        EXPECT_NEAR(DefaultLevelHeight(ground), 2.7, kTol) << text;
    }
    EXPECT_EQ(gNotices, std::vector<std::string>(3, "LevelHeightStepError"));
    PutStrProp(ground, &StdCommonProp::LevelSelectHeigthDF, "Missing");
    EXPECT_NEAR(DefaultLevelHeight(ground), 2.7, kTol);
    EXPECT_EQ(gNotices.size(), 3u);  // a missing field is the developer's, on the console
}

TEST_F(Levels, AddLevelStacksStoreysOnTheUpSideOfTheTop)
{
    Snapper* ground = Level("House", 0, 5, 10, 6, 4);
    Snapper* second = AddLevelAbove(ground);
    ASSERT_NE(second, nullptr);
    Snapper* third = AddLevelAbove(ground);
    ASSERT_NE(third, nullptr);
    const struct {
        Snapper* level;
        double elevation, y;
    } cases[] = {{second, 2.7, 6}, {third, 5.4, 2}};
    for (const auto& c : cases) {
        EXPECT_STREQ(R(c.level)->name, "House");
        EXPECT_NEAR(R(c.level)->elevation, c.elevation, kTol);
        EXPECT_NEAR(R(c.level)->width, 6, kTol);
        EXPECT_NEAR(R(c.level)->depth, 4, kTol);
        EXPECT_NEAR(c.level->p.x, 5, kTol);
        EXPECT_NEAR(c.level->p.y, c.y, kTol);
        EXPECT_NE(LabelOf(c.level), nullptr);
    }
    EXPECT_EQ(GetSnapNameConnect(second, &zn::down), ground);
    EXPECT_EQ(GetSnapNameConnect(third, &zn::down), second);
    EXPECT_EQ(CountLevelsUp(ground), 3);
    EXPECT_EQ(CountLevelsUp(second), 2);
    EXPECT_EQ(CountLevelsUp(nullptr), 0);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Levels, TheContextMenuEnablesByTheBuilding)
{
    Snapper* ground = Level("House", 0, 0, 0);
    MenuState alone = Menu(ground);
    const std::vector<std::string> order = {
        "DeleteItem",    "_NA", "AddLevel", "CopyLineDrawing", "Reload",
        "SetupMenuItem", "_NA", "OnTop3D",  "ShowBelowOutline"};
    EXPECT_EQ(alone.names, order);
    EXPECT_EQ(alone.Enabled("AddLevel"), 1);
    EXPECT_EQ(alone.Enabled("CopyLineDrawing"), 0);
    EXPECT_EQ(alone.Enabled("Reload"), 0);
    EXPECT_EQ(alone.Enabled("ShowBelowOutline"), 0);
    EXPECT_EQ(alone.Checked("OnTop3D"), 1);
    Snapper* first = AddLevelAbove(ground);
    MenuState upper = Menu(first);
    EXPECT_EQ(upper.Enabled("Reload"), 1);
    EXPECT_EQ(upper.Enabled("ShowBelowOutline"), 1);
    EXPECT_EQ(upper.Checked("ShowBelowOutline"), 1);
    // A storey above exists, but superdraw does not: nothing to copy.
    EXPECT_EQ(Menu(ground).Enabled("CopyLineDrawing"), 0);
    // The ground level's maximum counts the storeys from it up.
    PutProp(ground, &StdCommonProp::MaxLevelAmount, 2);
    EXPECT_EQ(Menu(first).Enabled("AddLevel"), 0);
    PutProp(ground, &StdCommonProp::MaxLevelAmount, 3);
    EXPECT_EQ(Menu(first).Enabled("AddLevel"), 1);
    // Without a ground level nothing can be added.
    Snapper* floating = Level("Tower", 3, 20, 0);
    EXPECT_EQ(Menu(floating).Enabled("AddLevel"), 0);
}

TEST_F(Levels, CommandsActOnTheSelectedLevelOrWhatStandsOnIt)
{
    Snapper* ground = Level("House", 0, 0, 0);
    Snapper* chair = Chair(1, 1);
    Select(chair);
    EXPECT_EQ(GetCurrentLevel(), ground);
    EXPECT_EQ(GetSelectObj(), ground);
    Select(LabelOf(ground));
    EXPECT_EQ(GetCurrentLevel(), ground);
    Select(ground);
    AddLevelCommand();
    Snapper* first = FindLevelAbove("House", 0);
    ASSERT_NE(first, nullptr);
    Select(first);
    ShowBelowOutlineCommand();
    EXPECT_EQ(ShowsBelowOutline(first), 0);
    EXPECT_EQ(ShowsBelowOutline(ground), 1);
    OnTop3DCommand();
    EXPECT_EQ(R(first)->flag, 0);
    EXPECT_EQ(R(ground)->flag, 0);
    // The label reads what the commands changed.
    const std::vector<std::string> lines = LevelTextLines(LabelOf(first));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::string(GetRs("StdCommon", "ShowBelowOutline")) + ": " +
                            GetRs("StdCommon", "No"));
    EXPECT_EQ(lines[2],
              std::string(GetRs("StdCommon", "OnTop3D")) + ": " + GetRs("StdCommon", "No"));
    ClearSelectObj(GetCurWindow());
    EXPECT_EQ(GetCurrentLevel(), nullptr);
}

TEST_F(Levels, InformationAndLabelTexts)
{
    Snapper* ground = Level("House", 0, 0, 0, 4, 3);
    Snapper* first = AddLevelAbove(ground);
    Snapper* cellar = Level("House", -2.5, 10, 0);
    auto dist = [](double m) {
        char text[50];
        return std::string(FormatDist(text, sizeof text, m));
    };
    auto rs = [](const char* key) { return std::string(GetRs("StdCommon", key)); };
    char info[400];
    FormatLevelInfo(ground, info, sizeof info);
    EXPECT_EQ(std::string(info), rs("Length") + " " + dist(4) + "\n" + rs("Width") + " " + dist(3) +
                                     "\n" + rs("HeightFromGround") + " " + dist(0) + "\n" +
                                     rs("HeightToNextLevel") + " " + dist(2.7));
    FormatLevelInfo(first, info, sizeof info);
    EXPECT_NE(std::string(info).find(rs("HeightToNextLevel") + "     -"), std::string::npos);
    // The first line shows the height from ground without its sign.
    const std::vector<std::string> lines = LevelTextLines(LabelOf(cellar));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], rs("HeightFromGround") + ": " + dist(2.5));
    struct Box {
        int lines;
        double height;
    };
    for (Box b : {Box {0, 0.25}, Box {2, 0.25}, Box {3, 0.43}, Box {4, 0.55}})
        EXPECT_NEAR(LevelTextBoxHeight(b.lines), b.height, 1e-12) << b.lines;
    EXPECT_NEAR(LevelTextHeight(LabelOf(ground)), 0.43, 1e-12);
    EXPECT_GE(LevelTextWidth({}), 0.25);
    // The leader's corner: the nearest of the upright corners, a later one winning a tie.
    Snapper* label = LabelOf(ground);
    const double w = 1.0;
    struct Corner {
        PointValue anchor, corner;
    };
    const PointValue o = label->p;
    const Corner corners[] = {
        {MakePoint(o.x - 1, o.y - 1), MakePoint(o.x, o.y)},
        {MakePoint(o.x + 3, o.y - 1), MakePoint(o.x + w, o.y)},
        {MakePoint(o.x + 3, o.y + 2), MakePoint(o.x + w, o.y + 0.25)},
        {MakePoint(o.x - 1, o.y + 2), MakePoint(o.x, o.y + 0.25)},
        // Equally far from the two top corners: the later one, o + (w, 0).
        {MakePoint(o.x + w / 2, o.y - 5), MakePoint(o.x + w, o.y)},
    };
    for (const Corner& c : corners) {
        const PointValue local =
            LabelLeaderCorner(label, InverseTransformObjPos(label, c.anchor), w);
        const PointValue at = TransformObjPos(label, local);
        EXPECT_NEAR(at.x, c.corner.x, kTol);
        EXPECT_NEAR(at.y, c.corner.y, kTol);
    }
    // Nothing of a label reaches a printout.
    Graph* shown = MakeLevelTextGraph(label, 1, 0.43);
    EXPECT_NE(static_cast<GCollection*>(shown)->first, nullptr);
    DeleteGraph(shown);
    SetPrinting(1);
    Graph* printed = MakeLevelTextGraph(label, 1, 0.43);
    EXPECT_EQ(static_cast<GCollection*>(printed)->first, nullptr);
    DeleteGraph(printed);
    SetPrinting(0);
    EXPECT_EQ(GetPropOrNil(ground, &zp::DTNotOnPrinter), 1);
    EXPECT_EQ(GetPropOrNil(label, &zp::DTNotOnPrinter), 1);
    EXPECT_EQ(GetPropOrNil(label, &zp::IgnoreByLevel), 1);
}

TEST_F(Levels, HandlesKeepTheOppositeSideAndTheStoreysFollow)
{
    struct Case {
        zname* handle;
        PointValue to;  // from a 4 by 3 level at (10, 20)
        double length, width, x, y;
    };
    const Case cases[] = {
        {&zn::right, MakePoint(15.04, 21.5), 5.0, 3, 10, 20},
        {&zn::left, MakePoint(8, 21.5), 6, 3, 8, 20},
        {&zn::up, MakePoint(12, 25), 4, 0.3, 10, 22.7},
        {&zn::down, MakePoint(12, 24.3), 4, 4.3, 10, 20},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case's building lies apart from the others.
        const double off = 100 * n;
        const std::string name = "B" + std::to_string(n++);
        Snapper* ground = Level(name.c_str(), 0, 10 + off, 20);
        Snapper* upper = AddLevelAbove(ground);
        const PointValue upperBefore = upper->p;
        Snapper* chair = Chair(upper->p.x + 1, upper->p.y + 1);
        EndUndoStep();  // the building made, a step of its own
        CommitUndoStep();
        StretchHandle(ground, c.handle, MakePoint(c.to.x + off, c.to.y));
        EXPECT_NEAR(R(ground)->width, c.length, kTol) << name;
        EXPECT_NEAR(R(ground)->depth, c.width, kTol) << name;
        EXPECT_NEAR(ground->p.x, c.x + off, kTol) << name;
        EXPECT_NEAR(ground->p.y, c.y, kTol) << name;
        // The other storey takes the size and the origin's shift; its furniture stays.
        EXPECT_NEAR(R(upper)->width, c.length, kTol) << name;
        EXPECT_NEAR(R(upper)->depth, c.width, kTol) << name;
        EXPECT_NEAR(upper->p.x - upperBefore.x, c.x - 10, kTol) << name;
        EXPECT_NEAR(upper->p.y - upperBefore.y, c.y - 20, kTol) << name;
        EXPECT_NEAR(chair->p.x, upperBefore.x + 1, kTol) << name;
        // The label follows its level's origin.
        const PointValue anchor =
            GetSnapGlobalPos(LabelOf(ground), &StdCommonZname::InvisibleConnect);
        EXPECT_NEAR(anchor.x, ground->p.x, kTol) << name;
        EXPECT_NEAR(anchor.y, ground->p.y, kTol) << name;
        // One step undoes the stretch, the other storey's change with it (undo makes the
        // changed objects anew).
        CommitUndoStep();
        Undo();
        FlushDeadpool();
        Snapper* g = FindGroundLevel(name.c_str());
        ASSERT_NE(g, nullptr) << name;
        Snapper* u = FindLevelAbove(name.c_str(), 0);
        ASSERT_NE(u, nullptr) << name;
        EXPECT_NEAR(R(g)->width, 4, kTol) << name << " undone";
        EXPECT_NEAR(R(g)->depth, 3, kTol) << name << " undone";
        EXPECT_NEAR(g->p.x, 10 + off, kTol) << name << " undone";
        EXPECT_NEAR(g->p.y, 20, kTol) << name << " undone";
        EXPECT_NEAR(R(u)->width, 4, kTol) << name << " undone";
        EXPECT_NEAR(u->p.x, upperBefore.x, kTol) << name << " undone";
        EXPECT_NEAR(u->p.y, upperBefore.y, kTol) << name << " undone";
    }
}

TEST_F(Levels, ABuildingSnappedBesideFollowsTheSideThatMoved)
{
    // The ground storey's left handle sits on the right attach of a shed; a garage's left
    // handle sits on its right attach.
    Snapper* ground = Level("House", 0, 10, 0, 4, 3);
    Snapper* shed = Level("Shed", 0, 7, 0, 3, 3);
    Snapper* garage = Level("Garage", 0, 14, 0, 3, 3);
    ConnectSnap(ground, shed, FindSnap(ground, &zn::left),
                GetAttachZGroup(FindAttach(shed, &zn::right)));
    ConnectSnap(garage, ground, FindSnap(garage, &zn::left),
                GetAttachZGroup(FindAttach(ground, &zn::right)));
    Snapper* shedChair = Chair(8, 1);
    Snapper* garageChair = Chair(15, 1);
    StretchHandle(ground, &zn::left, MakePoint(9, 1.5));
    EXPECT_NEAR(ground->p.x, 9, kTol);
    EXPECT_NEAR(shed->p.x, 6, kTol);  // stays beside the house, with its chair
    EXPECT_NEAR(shedChair->p.x, 7, kTol);
    EXPECT_NEAR(garage->p.x, 14, kTol);  // on the side that stayed: does not move
    EXPECT_NEAR(garageChair->p.x, 15, kTol);
    // Now the right side moves: the garage follows it.
    StretchHandle(ground, &zn::right, MakePoint(15, 1.5));
    EXPECT_NEAR(R(ground)->width, 6, kTol);
    EXPECT_NEAR(garage->p.x, 15, kTol);
    EXPECT_NEAR(garageChair->p.x, 16, kTol);
    EXPECT_NEAR(shed->p.x, 6, kTol);
}

TEST_F(Levels, WhatStandsOnTheStoreysMovesWithADragAndANudge)
{
    Snapper* ground = Level("House", 0, 0, 0, 4, 3);
    Snapper* upper = AddLevelAbove(ground);
    Snapper* below = Chair(1, 1);
    Snapper* above = Chair(upper->p.x + 2, upper->p.y + 1);
    Snapper* outside = Chair(4.1, 1);  // half over the edge, its origin outside
    const PointValue upperAt = upper->p;
    EndUndoStep();  // the building made, a step of its own
    CommitUndoStep();
    UndoMoveGroup(ground);
    BeginAnimation(ground, MakePoint(0, 0), 0);
    AnimatePos(ground, MakePoint(3, 2));
    EndAnimation(ground);
    EndUndoStep();
    EXPECT_NEAR(ground->p.x, 3, kTol);
    EXPECT_NEAR(upper->p.x, upperAt.x + 3, kTol);
    EXPECT_NEAR(below->p.x, 4, kTol);
    EXPECT_NEAR(below->p.y, 3, kTol);
    EXPECT_NEAR(above->p.x, upperAt.x + 5, kTol);
    EXPECT_NEAR(outside->p.x, 4.1, kTol);
    // The label went along with the group, once.
    const PointValue anchor = GetSnapGlobalPos(LabelOf(ground), &StdCommonZname::InvisibleConnect);
    EXPECT_NEAR(anchor.x, 3, kTol);
    // One undo step puts everything back (undo makes the changed objects anew).
    CommitUndoStep();
    Undo();
    FlushDeadpool();
    ground = FindGroundLevel("House");
    ASSERT_NE(ground, nullptr);
    EXPECT_NEAR(ground->p.x, 0, kTol);
    ASSERT_NEAR(upperAt.x, 0, kTol);
    EXPECT_EQ(Chairs(), (std::vector<double> {1, 2, 4.1}));
    // A nudge of the label moves the storeys' contents the same way, in one undo step.
    Snapper* label = LabelOf(ground);
    ASSERT_NE(label, nullptr);
    const PointValue before = ground->p;
    const size_t steps = GetUndoList().size();
    ObjSlot<void (*)(Snapper*, int32_t, int32_t, int32_t)>(label, kStdKey)(label, 261, 1, 0);
    CommitUndoStep();
    const double moved = ground->p.x - before.x;
    EXPECT_GT(moved, 0);
    const std::vector<double> chairs = Chairs();
    ASSERT_EQ(chairs.size(), 3u);
    EXPECT_NEAR(chairs[0], 1 + moved, kTol);
    EXPECT_NEAR(chairs[1], 2 + moved, kTol);
    EXPECT_NEAR(chairs[2], 4.1, kTol);
    EXPECT_EQ(GetUndoList().size(), steps + 1);
}

TEST_F(Levels, AnUpperStoreyOffersTheOutlineOfTheStoreyBelow)
{
    Snapper* ground = Level("House", 0, 0, 0, 4, 3);
    Snapper* upper = AddLevelAbove(ground);
    Chair(1, 1);
    Chair(3, 2);
    View* view = GetCurView();
    const PointValue at = ModelToScreen(view, MakePoint(upper->p.x + 1, upper->p.y + 1));
    Graph* nearby =
        MakeBelowOutlineGraph(upper, R(upper), upper->p, MakeRect(at.x - 25, at.y - 25, 50, 50));
    // One chair within 25 pixels of the pointer, at its offset on the storey below.
    int subs = 0;
    for (Graph* g = static_cast<GCollection*>(nearby)->first; g; g = g->next) {
        ASSERT_EQ(g->kind, kGCollection);
        EXPECT_NEAR(static_cast<GCollection*>(g)->position.x, 1, kTol);
        EXPECT_NEAR(static_cast<GCollection*>(g)->position.y, 1, kTol);
        subs++;
    }
    EXPECT_EQ(subs, 1);
    DeleteGraph(nearby);
    // The ground storey and a storey not showing the one below give nothing.
    auto shape = ObjSlot<Graph* (*)(Snapper*)>(upper, 175);
    EXPECT_EQ(static_cast<GCollection*>(shape(ground))->first, nullptr);
    PutProp(upper, &StdCommonProp::ShowBelowOutline, 0);
    EXPECT_EQ(static_cast<GCollection*>(shape(upper))->first, nullptr);
    // Drawing it before the storey asks nothing more of the model.
    PutProp(upper, &StdCommonProp::ShowBelowOutline, 1);
    ObjSlot<void (*)(Snapper*, RectValue*)>(upper, 147)(upper, nullptr);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Levels, TheLineDrawingIsCopiedToTheStoreysAboveOnceSuperdrawExists)
{
    Snapper* ground = Level("House", 0, 0, 0, 4, 3);
    Snapper* middle = AddLevelAbove(ground);
    Snapper* top = AddLevelAbove(ground);
    EXPECT_EQ(CanCopyLineDrawing(middle), 0);
    SnapperClass* base = NewSnapperClass("StdCommonSuperDraw", "SpdBasic", GetBasicClass(),
                                         NewGRect(0, 0, 1, 0.1), nullptr);
    SnapperClass* wall =
        NewSnapperClass("StdCommonSuperDraw", "SpdLine", base, NewGRect(0, 0, 1, 0.1), nullptr);
    EXPECT_EQ(CanCopyLineDrawing(middle), 1);
    Snapper* line = Place(wall, middle->p.x + 1, middle->p.y + 0.5);
    PutRealProp(line, &zcs::width, 1.75);
    Chair(middle->p.x + 2, middle->p.y + 2);
    const int before = CountViewObjects(GetCurView());
    Select(middle);
    CopyLineDrawingCommand();
    EXPECT_EQ(CountViewObjects(GetCurView()), before + 1);
    HashSet* onTop = GetLevelMembers(top);
    int lines = 0;
    for (int b = 0; b <= onTop->mask; b++)
        for (auto* e = static_cast<HashLink*>(onTop->buckets[b]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            EXPECT_EQ(ObjClass(obj), wall);
            EXPECT_NEAR(obj->p.x, top->p.x + 1, kTol);
            EXPECT_NEAR(obj->p.y, top->p.y + 0.5, kTol);
            EXPECT_NEAR(GetRealProp(obj, &zcs::width), 1.75, kTol);
            lines++;
        }
    DeleteHash(onTop);
    EXPECT_EQ(lines, 1);
    HashSet* onGround = GetLevelMembers(ground);
    EXPECT_EQ(onGround->count, 0);
    DeleteHash(onGround);
}

TEST_F(Levels, NamesGivenInOneTickDifferAndPastedBuildingsStayApart)
{
    SetClockSource(&FixedClock);
    const std::string a = UniqueLevelName();
    const std::string b = UniqueLevelName();
    EXPECT_NE(a, b);
    // Two buildings pasted in one tick: each copy building keeps together, apart from the
    // other and from its original.
    Snapper* house = Level("House", 0, 0, 0);
    Snapper* houseUp = Level("House", 2.7, 0, -3);
    Snapper* shed = Level("Shed", 0, 10, 0);
    Snapper* shedUp = Level("Shed", 2.7, 10, -3);
    std::vector<Snapper*> pasted = {Level("House", 0, 20, 0), Level("House", 2.7, 20, -3),
                                    Level("Shed", 0, 30, 0), Level("Shed", 2.7, 30, -3)};
    for (Snapper* copy : pasted) ObjSlot<int32_t (*)(Snapper*)>(copy, kStdVerifyLoad)(copy);
    auto name = [](Snapper* s) { return std::string(R(s)->name); };
    EXPECT_EQ(name(house), "House");
    EXPECT_EQ(name(houseUp), "House");
    EXPECT_EQ(name(shed), "Shed");
    EXPECT_EQ(name(shedUp), "Shed");
    EXPECT_EQ(name(pasted[0]), name(pasted[1]));
    EXPECT_EQ(name(pasted[2]), name(pasted[3]));
    EXPECT_NE(name(pasted[0]), name(pasted[2]));
    for (Snapper* copy : pasted) {
        EXPECT_NE(name(copy), "House");
        EXPECT_NE(name(copy), "Shed");
    }
}

}  // namespace
