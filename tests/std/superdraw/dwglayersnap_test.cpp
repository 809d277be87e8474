// Objects snapping onto an imported plan's wall lines: a block offers two line attaches (one per
// side) for each segment it shows on a snapping layer, none while no layer snaps, capped at the
// snap search's buffer, made anew when a layer is switched, the plan rescaled or exploded; a snap
// carried near a line lands on it on the pointer's side, and the plan moving or going leaves the
// snapped object where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "std/common/classkit.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/layersnap.h"
#include "std/common/dwg/model.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace dwglayersnap {

constexpr double kPi = 3.141592653589793;
// The type a test object's back snap takes; the program registers a section's back.
EnumSym const kBackType = &zt::tablet;

struct Line {
    double x0, y0, x1, y1;  // millimetres
    const char* layer;
};

// The type a test object's end snap takes; the program registers a wall's end.
EnumSym const kEndType = &zt::computer;

struct Arc {
    double cx, cy, r, a0, a1;  // millimetres, degrees
    const char* layer;
};
struct Circle {
    double cx, cy, r;
    const char* layer;
};

// In the plan: the drawing's origin at (2, 3), its y turned round (the block at (2, 1) with the
// offset (0, 2) at 1:1000).
PointValue Plan(double x, double y) { return MakePoint(2 + x * 0.001, 3 - y * 0.001); }

double AngleGap(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return d > kPi ? 2 * kPi - d : d;
}

class DwgLayerSnap : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        AddDwgLayerSnapType(kBackType);
        // The packages' own point types (a wall's end) stay out of the counts here.
        packagePoints_ = GetDwgLayerPointSnapTypes();
        for (EnumSym type : packagePoints_) RemoveDwgLayerPointSnapType(type);
    }
    void TearDown() override
    {
        // Made while the window's prefs are still there.
        RemoveDwgLayerPointSnapType(kEndType);
        for (EnumSym type : packagePoints_) AddDwgLayerPointSnapType(type);
        SpdWindow::TearDown();
        DeleteDwgModel();
        RemoveDwgLayerSnapType(kBackType);
    }

    CLayer* Layer(const char* name)
    {
        CRoot* model = GetDwgModel(true);
        if (CLayer* l = model->FindLayer(name)) return l;
        auto* l = new CLayer(name, "", model->FindLineType("Continuous")->GetHandle(), 0,
                             CColor::Index(1), -3, CLayer::kOn, model, model->NewHandle());
        model->AddLayer(l);
        return l;
    }

    // The lines as one block reference, placed as one DwgBlock.
    Snapper* Plan(const std::vector<Line>& lines, const std::vector<Arc>& arcs = {},
                  const std::vector<Circle>& circles = {})
    {
        CRoot* model = GetDwgModel(true);
        model->EnsureDefaults();
        const DwgHandle zero = model->FindLayer("0")->GetHandle(),
                        cont = model->FindLineType("Continuous")->GetHandle();
        auto* block = new CBlock(("PLAN" + std::to_string(plans_++)).c_str(), "", CPoint3D(0, 0, 0),
                                 model, model->NewHandle());
        model->AddBlock(block);
        for (const Line& l : lines)
            block->AddEntity(new CEntLine(CPoint3D(l.x0, l.y0, 0), CPoint3D(l.x1, l.y1, 0),
                                          Layer(l.layer)->GetHandle(), cont, block,
                                          model->NewHandle()));
        for (const Arc& a : arcs)
            block->AddEntity(new CEntArc(CPoint3D(a.cx, a.cy, 0), a.r, a.a0 * kPi / 180,
                                         a.a1 * kPi / 180, Layer(a.layer)->GetHandle(), cont, block,
                                         model->NewHandle()));
        for (const Circle& c : circles)
            block->AddEntity(new CEntCircle(CPoint3D(c.cx, c.cy, 0), c.r,
                                            Layer(c.layer)->GetHandle(), cont, block,
                                            model->NewHandle()));
        auto* ref = new CEntBlockRef(block->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1),
                                     CPoint3D(0, 0, 1), 0, zero, cont, model->GetModelSpace(),
                                     model->NewHandle());
        model->GetModelSpace()->AddEntity(ref);
        // Placed in a step of its own, as the import places it.
        BeginUndoStep();
        Snapper* obj = NewDwgBlockSnapper(ref, MakePoint(0, 2), MakePoint(2, 1), 0.001, 0);
        EndUndoStep();
        FlushUpdates();
        return obj;
    }

    static std::vector<Attach*> Attaches(const Snapper* obj)
    {
        std::vector<Attach*> list;
        for (Attach* a = obj->attach; a; a = a->next) list.push_back(a);
        return list;
    }

    // The attaches found for each expected segment (plan coordinates): one per side, each lying
    // off the line by the gap towards the side its angle faces; every attach accounted for.
    static void ExpectSegments(const Snapper* obj, const std::vector<Line>& expected,
                               double scale = 0.001)
    {
        const std::vector<Attach*> all = Attaches(obj);
        const size_t types = GetDwgLayerSnapTypes().size();
        ASSERT_EQ(all.size(), 2 * types * expected.size());
        size_t matched = 0;
        for (const Line& l : expected) {
            const PointValue a = MakePoint(2 + l.x0 * scale, 3 - l.y0 * scale),
                             b = MakePoint(2 + l.x1 * scale, 3 - l.y1 * scale);
            const double along = GetPointAngle(a, b);
            std::vector<double> sides;
            for (Attach* at : all) {
                const LineValue g = GetAttachLineGlobal(at);
                const PointValue mid = GetMidPoint(g.p1, g.p2), ideal = GetMidPoint(a, b);
                if (std::hypot(mid.x - ideal.x, mid.y - ideal.y) > 1e-4) continue;
                if (at->type != kBackType) continue;
                const double angle = GetAttachLineAngle(at) + at->obj->rot;
                // The attach is shifted towards the side it faces.
                EXPECT_NEAR(AngleGap(GetPointAngle(ideal, mid), angle), 0, 1e-6);
                EXPECT_NEAR(std::hypot(mid.x - ideal.x, mid.y - ideal.y), kDwgLayerSideGap, 1e-9);
                EXPECT_NEAR(AngleGap(angle, along), kPi / 2, 1e-9);
                const double length = std::hypot(g.p2.x - g.p1.x, g.p2.y - g.p1.y);
                EXPECT_NEAR(length, std::hypot(b.x - a.x, b.y - a.y), 1e-9);
                sides.push_back(angle);
                matched++;
            }
            ASSERT_EQ(sides.size(), 2u) << l.x0 << "," << l.y0 << " " << l.x1 << "," << l.y1;
            EXPECT_NEAR(AngleGap(sides[0], sides[1]), kPi, 1e-9) << "both sides";
        }
        EXPECT_EQ(matched * types, all.size());
    }

    // Runs the block's menu entry after a pick on the point (which names the picked layer).
    void RunMenu(Snapper* block, PointValue pick, const std::string& name)
    {
        Click(pick);
        ASSERT_EQ(GetSelectObj(), block) << "not picked at " << pick.x << "," << pick.y;
        pseq* items = NewPSeq(8);
        ObjSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(block, kStdGetContextMenu)(block, items,
                                                                                      pick);
        ZrMenuEntryCB action = nullptr;
        for (int i = items->first; i <= items->last; ++i) {
            auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
            if (item->name == name) action = item->callback;
            ZrFreeMenuItem(item);
        }
        DeleteSeq(items);
        ASSERT_NE(action, nullptr) << name << " not on the menu";
        action();
        FlushUpdates();
    }

    // A free object with a body and a back snap like a section's: 0.19 behind its origin, facing
    // back.
    Snapper* Probe(PointValue at)
    {
        SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "LayerSnapProbe"));
        if (!klass) {
            klass = NewSnapperClass("StdCommon", "LayerSnapProbe", GetObjCursorClass(), nullptr,
                                    nullptr);
            Snap* back = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, -0.19, 3 * kPi / 2,
                                   kBackType, &zn::top);
            PutClassSnaps(klass, back, 0.9, nullptr);
            Graph* body = NewGraph();
            AddGRect(body, -0.3, -0.19, 0.6, 0.38, &gd::None);
            PutClassGraphs(klass, body, CopyGraph(body));
        }
        Snapper* obj = NewSnapper(klass, 10);
        BeginAutoInsert();
        AutoInsertAtPos(obj, at, 0);
        ResetAutoInsert();
        FlushUpdates();
        return obj;
    }

    // A free object with one point snap of the end type at its origin, like a wall's end.
    Snapper* EndProbe(PointValue at)
    {
        SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "LayerEndProbe"));
        if (!klass) {
            klass = NewSnapperClass("StdCommon", "LayerEndProbe", GetObjCursorClass(), nullptr,
                                    nullptr);
            Snap* end = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, 0, kPi, kEndType,
                                  &zn::left);
            PutClassSnaps(klass, end, 0.9, nullptr);
            Graph* body = NewGraph();
            AddGRect(body, 0, -0.05, 1, 0.1, &gd::None);
            PutClassGraphs(klass, body, CopyGraph(body));
        }
        Snapper* obj = NewSnapper(klass, 10);
        BeginAutoInsert();
        AutoInsertAtPos(obj, at, 0);
        ResetAutoInsert();
        FlushUpdates();
        return obj;
    }

    // The plan positions of the block's point attaches of the end type; the other attaches are
    // all lines.
    static std::vector<PointValue> EndPoints(const Snapper* obj)
    {
        std::vector<PointValue> points;
        for (Attach* a : Attaches(obj)) {
            if (IsAttachLine(a)) continue;
            EXPECT_EQ(a->type, kEndType);
            points.push_back(TransformObjPos(obj, GetAttachPointPos(a)));
        }
        return points;
    }

    int plans_ = 0;
    std::vector<EnumSym> packagePoints_;
};

const std::vector<Line> kRoom = {{0, 0, 4000, 0, "A-WALL"},
                                 {4000, 0, 4000, 3000, "A-WALL"},
                                 {1000, 0, 1000, 900, "A-DOOR"},
                                 {0, 3000, 4000, 3000, "A-FURN"}};

TEST_F(DwgLayerSnap, TheSnappingLayersSegmentsOnlyEachWithOneAttachASide)
{
    struct Case {
        std::vector<const char*> snapping, off;
        std::vector<Line> expected;
    } cases[] = {
        {{}, {}, {}},
        {{"A-WALL"}, {}, {kRoom[0], kRoom[1]}},
        {{"A-WALL", "A-DOOR"}, {}, {kRoom[0], kRoom[1], kRoom[2]}},
        {{"A-WALL", "A-DOOR"}, {"A-WALL"}, {kRoom[2]}},
        {{"A-FURN"}, {"A-FURN"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.snapping.size() << " snapping, " << c.off.size() << " off");
        Snapper* block = Plan(kRoom);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->attach, nullptr) << "no layer snaps yet";
        for (const char* name : c.snapping) Layer(name)->SetSnapTo(true);
        for (const char* name : c.off) Layer(name)->SetOn(false);
        RedrawDwgBlocksInView();
        ExpectSegments(block, c.expected);
        for (const char* name : {"A-WALL", "A-DOOR", "A-FURN"}) {
            Layer(name)->SetSnapTo(false);
            Layer(name)->SetOn(true);
        }
        RedrawDwgBlocksInView();
        EXPECT_EQ(block->attach, nullptr) << "none once no layer snaps";
        DeleteDwgModel();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// More segments than the search's buffer holds: the block keeps as many as it can take.
TEST_F(DwgLayerSnap, AHugePlanOffersNoMoreThanTheBufferHolds)
{
    std::vector<Line> lines;
    for (int i = 0; i < 4000; ++i) lines.push_back({0, i * 10.0, 500, i * 10.0, "A-WALL"});
    Layer("A-WALL")->SetSnapTo(true);
    Snapper* block = Plan(lines);
    ASSERT_NE(block, nullptr);
    const size_t perSegment = 2 * GetDwgLayerSnapTypes().size();
    const size_t count = Attaches(block).size();
    EXPECT_LE(count, size_t(kMaxDwgLayerAttaches));
    EXPECT_EQ(count, size_t(kMaxDwgLayerAttaches) / perSegment * perSegment);
    // The snap search near the plan stays within its buffer.
    Snapper* probe = Probe(MakePoint(30, 30));
    const AttachMatch m = FindSnapAttach(probe, MakePoint(2.25, 3.19));
    EXPECT_NE(m.attach, nullptr);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The menu's switches, a rescale and an explode make the attaches anew.
TEST_F(DwgLayerSnap, AttachesFollowTheMenuARescaleAndAnExplode)
{
    Snapper* block = Plan(kRoom);
    ASSERT_NE(block, nullptr);
    const PointValue onWall = dwglayersnap::Plan(2000, 0);
    const size_t stepsBefore = GetUndoList().size();
    RunMenu(block, onWall, "SnapToLayerMenuItem");
    ASSERT_EQ(GetUndoList().size(), stepsBefore + 1) << "one undo step";
    {
        SCOPED_TRACE("switched on");
        ExpectSegments(block, {kRoom[0], kRoom[1]});
    }
    // Undone, the lines go with the switch; redone, they are back.
    Undo();
    FlushUpdates();
    ASSERT_TRUE(IsFullyAlive(block)) << "the undo took the plan away";
    EXPECT_EQ(block->attach, nullptr) << "undone";
    Redo();
    FlushUpdates();
    ASSERT_TRUE(IsFullyAlive(block)) << "the redo took the plan away";
    {
        SCOPED_TRACE("redone");
        ExpectSegments(block, {kRoom[0], kRoom[1]});
    }
    // Switched again, the lines go; a third time, they are back.
    RunMenu(block, onWall, "SnapToLayerMenuItem");
    EXPECT_EQ(block->attach, nullptr) << "switched off";
    RunMenu(block, onWall, "SnapToLayerMenuItem");
    {
        SCOPED_TRACE("switched on again");
        ExpectSegments(block, {kRoom[0], kRoom[1]});
    }

    // Twice the scale: the lines twice as long from the drawing's corner at the offset doubled.
    DwgDataRefInfo copy = *GetDwgDataRef(block);
    copy.offset = CPoint2D(copy.offset.x * 2, copy.offset.y * 2);
    copy.scale = 0.002;
    FlushGridObj(block);
    PutStructProp(block, &zp::DwgDataRef, reinterpret_cast<intptr_t>(&copy));
    ReshapeObj(block);
    PutInGrid(block);
    {
        const std::vector<Attach*> all = Attaches(block);
        ASSERT_EQ(all.size(), 4 * GetDwgLayerSnapTypes().size());
        double longest = 0;
        for (Attach* a : all) {
            const LineValue g = GetAttachLineGlobal(a);
            longest = std::max(longest, std::hypot(g.p2.x - g.p1.x, g.p2.y - g.p1.y));
        }
        EXPECT_NEAR(longest, 8, 1e-9);
    }
    copy.offset = CPoint2D(0, 2);
    copy.scale = 0.001;
    FlushGridObj(block);
    PutStructProp(block, &zp::DwgDataRef, reinterpret_cast<intptr_t>(&copy));
    ReshapeObj(block);
    PutInGrid(block);
    ExpectSegments(block, {kRoom[0], kRoom[1]});

    // Exploded into one block per line: each wall line's block offers that line only.
    RunMenu(block, onWall, "ExplodeBlockMenuItem");
    FlushDeadpool();
    EXPECT_FALSE(IsFullyAlive(block));
    std::vector<Snapper*> pieces;
    for (Snapper* obj : ViewOrder(GetCurView()))
        if (IsDwgBlock(obj) && IsFullyAlive(obj)) pieces.push_back(obj);
    ASSERT_EQ(pieces.size(), kRoom.size());
    size_t offering = 0;
    for (Snapper* piece : pieces)
        if (piece->attach) {
            offering++;
            EXPECT_EQ(Attaches(piece).size(), 2 * GetDwgLayerSnapTypes().size());
        }
    EXPECT_EQ(offering, 2u);

    // Switched off from one piece's menu, the layer's lines leave every piece.
    Snapper* wallPiece = nullptr;
    for (Snapper* piece : pieces)
        if (piece->attach) {
            const LineValue g = GetAttachLineGlobal(piece->attach);
            if (std::fabs(g.p1.y - 3) < 1e-3 && std::fabs(g.p2.y - 3) < 1e-3) wallPiece = piece;
        }
    ASSERT_NE(wallPiece, nullptr);
    RunMenu(wallPiece, onWall, "TurnLayerOffMenuItem");
    for (Snapper* piece : pieces) EXPECT_EQ(piece->attach, nullptr);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Carried near a wall line, the back snap finds the line on the pointer's side and lands on it
// turned to face it; let go there, the object keeps no tie to the plan, which then moves and goes
// without it.
TEST_F(DwgLayerSnap, ABackSnapLandsOnTheLineOnThePointersSideAndStaysThere)
{
    Layer("A-WALL")->SetSnapTo(true);
    Snapper* block = Plan(kRoom);
    ASSERT_NE(block, nullptr);
    struct Case {
        PointValue pointer;
        PointValue foot;  // the pointer's foot on the line
    } cases[] = {
        {MakePoint(4, 3.19), MakePoint(4, 3)},
        {MakePoint(4, 2.8), MakePoint(4, 3)},
        {MakePoint(5.75, 1.5), MakePoint(6, 1.5)},
        {MakePoint(6.3, 2), MakePoint(6, 2)},
    };
    Snapper* probe = Probe(MakePoint(30, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
        const AttachMatch m = FindSnapAttach(probe, c.pointer);
        ASSERT_NE(m.attach, nullptr);
        ASSERT_EQ(m.attach->obj, block);
        PointValue at;
        double rot = 0;
        PlaceOnAttach(probe, m.snap, m.attach, m.point.x, m.point.y, GetAttachLineAngle(m.attach),
                      &at, &rot);
        const PointValue back = AddPoint(at, RotateOffset(m.snap->p, MakePoint(0, 0), rot));
        EXPECT_NEAR(back.x, c.foot.x, 2 * kDwgLayerSideGap);
        EXPECT_NEAR(back.y, c.foot.y, 2 * kDwgLayerSideGap);
        // Its body on the pointer's side, its back facing the line.
        EXPECT_LT(AngleGap(GetPointAngle(c.foot, at), GetPointAngle(c.foot, c.pointer)), 1e-6);
        EXPECT_NEAR(std::hypot(at.x - c.foot.x, at.y - c.foot.y), 0.19, 1e-4);
    }

    // Let go on the line: it stands there and is tied to nothing.
    const Case& c = cases[0];
    const AttachMatch m = FindSnapAttach(probe, c.pointer);
    ASSERT_NE(m.attach, nullptr);
    PointValue at;
    double rot = 0;
    PlaceOnAttach(probe, m.snap, m.attach, m.point.x, m.point.y, GetAttachLineAngle(m.attach), &at,
                  &rot);
    FlushGridObj(probe);
    probe->p = at;
    probe->rot = rot;
    InvalidateBoundBox(probe);
    PutInGrid(probe);
    SnapStationary(probe);
    FlushUpdates();
    EXPECT_FALSE(IsConnectedTo(probe, block));
    EXPECT_FALSE(IsConnectedTo(block, probe));
    const PointValue stood = probe->p;
    MoveConnected(block, MakePoint(1, 1), 0);
    FlushUpdates();
    EXPECT_NEAR(probe->p.x, stood.x, 1e-12) << "the plan moved it";
    EXPECT_NEAR(probe->p.y, stood.y, 1e-12);
    UndoDeleteGroup(block);
    DeleteGroup(block);
    FlushDeadpool();
    EXPECT_FALSE(IsFullyAlive(block));
    EXPECT_TRUE(IsFullyAlive(probe)) << "deleting the plan took the object along";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A point snap type finds each line end, arc end and circle or arc centre of the snapping layers
// once (two lines meeting at a corner give one), none of the other layers, none while no layer
// snaps, and lands exactly on the one the pointer is near.
TEST_F(DwgLayerSnap, EndsAndCentresOfTheSnappingLayersGetOnePointAttachEach)
{
    AddDwgLayerPointSnapType(kEndType);
    const std::vector<Line> lines = {{0, 0, 4000, 0, "A-WALL"},
                                     {4000, 0, 4000, 3000, "A-WALL"},
                                     {0, 3000, 4000, 3000, "A-FURN"}};
    const std::vector<Arc> arcs = {{6000, 0, 1000, 30, 120, "A-WALL"},
                                   {6000, 5000, 700, 0, 90, "A-FURN"}};
    const std::vector<Circle> circles = {{2000, 2000, 500, "A-WALL"}, {3000, 5000, 400, "A-FURN"}};
    auto polar = [](const Arc& a, double degrees) {
        return std::make_pair(a.cx + a.r * std::cos(degrees * kPi / 180),
                              a.cy + a.r * std::sin(degrees * kPi / 180));
    };
    struct Expected {
        const char* what;
        std::pair<double, double> at;  // millimetres
    };
    const std::vector<Expected> onWall = {
        {"line end", {0, 0}},
        {"corner", {4000, 0}},
        {"line end", {4000, 3000}},
        {"arc end", polar(arcs[0], 30)},
        {"arc end", polar(arcs[0], 120)},
        {"arc centre", {6000, 0}},
        {"circle centre", {2000, 2000}},
    };
    struct Case {
        std::vector<const char*> snapping, off;
        std::vector<Expected> expected;
    } cases[] = {
        {{}, {}, {}},
        {{"A-WALL"}, {}, onWall},
        {{"A-WALL"}, {"A-WALL"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.snapping.size() << " snapping, " << c.off.size() << " off");
        Snapper* block = Plan(lines, arcs, circles);
        ASSERT_NE(block, nullptr);
        for (const char* name : c.snapping) Layer(name)->SetSnapTo(true);
        for (const char* name : c.off) Layer(name)->SetOn(false);
        RedrawDwgBlocksInView();
        const std::vector<PointValue> points = EndPoints(block);
        EXPECT_EQ(points.size(), c.expected.size() * GetDwgLayerPointSnapTypes().size());
        for (const Expected& e : c.expected) {
            const PointValue want = dwglayersnap::Plan(e.at.first, e.at.second);
            const auto near = std::count_if(points.begin(), points.end(), [&](PointValue p) {
                return std::hypot(p.x - want.x, p.y - want.y) < 1e-9;
            });
            EXPECT_EQ(near, 1) << e.what << " at " << e.at.first << "," << e.at.second;
        }
        if (!c.expected.empty()) {
            // Carried near the arc's end and near the circle's centre, the end snap lands on
            // each exactly.
            Snapper* probe = EndProbe(MakePoint(30, 30));
            for (const Expected* e : {&c.expected[4], &c.expected[6]}) {
                const PointValue want = dwglayersnap::Plan(e->at.first, e->at.second);
                const AttachMatch m =
                    FindSnapAttach(probe, MakePoint(want.x + 0.03, want.y - 0.02));
                ASSERT_NE(m.attach, nullptr) << e->what;
                EXPECT_EQ(m.attach->obj, block);
                PointValue at;
                double rot = 0;
                PlaceOnAttach(probe, m.snap, m.attach, m.point.x, m.point.y, m.angle, &at, &rot);
                const PointValue end = AddPoint(at, RotateOffset(m.snap->p, MakePoint(0, 0), rot));
                EXPECT_NEAR(end.x, want.x, 1e-9) << e->what;
                EXPECT_NEAR(end.y, want.y, 1e-9) << e->what;
            }
        }
        for (const char* name : {"A-WALL", "A-FURN"}) {
            Layer(name)->SetSnapTo(false);
            Layer(name)->SetOn(true);
        }
        RedrawDwgBlocksInView();
        EXPECT_EQ(block->attach, nullptr) << "none once no layer snaps";
        DeleteDwgModel();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// With points and lines both wanted on a huge plan, the points take half the buffer and the
// lines the rest, never more than the buffer holds.
TEST_F(DwgLayerSnap, AHugePlansPointsAndLinesShareTheBuffer)
{
    AddDwgLayerPointSnapType(kEndType);
    std::vector<Line> lines;
    for (int i = 0; i < 4000; ++i) lines.push_back({0, i * 10.0, 500, i * 10.0, "A-WALL"});
    Layer("A-WALL")->SetSnapTo(true);
    Snapper* block = Plan(lines);
    ASSERT_NE(block, nullptr);
    const size_t cap = size_t(kMaxDwgLayerAttaches);
    const size_t all = Attaches(block).size(), points = EndPoints(block).size();
    EXPECT_LE(all, cap);
    EXPECT_EQ(points, cap / 2);
    const size_t perSegment = 2 * GetDwgLayerSnapTypes().size();
    EXPECT_EQ(all - points, (cap - points) / perSegment * perSegment);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The program's own wall, carried near an arc's end and near a circle's centre on a snapping
// layer, finds them with one of its ends and lands that end on each exactly.
TEST_F(DwgLayerSnap, AWallsEndLandsOnAnArcsEndAndACirclesCentre)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    ASSERT_NE(klass, nullptr) << "no wall class";
    ASSERT_FALSE(packagePoints_.empty()) << "the wall's package registered no point type";
    for (EnumSym type : packagePoints_) AddDwgLayerPointSnapType(type);
    Layer("A-WALL")->SetSnapTo(true);
    const Arc arc {6000, 0, 1000, 30, 120, "A-WALL"};
    const Circle circle {2000, 2000, 500, "A-WALL"};
    Snapper* block = Plan({{0, 0, 4000, 0, "A-WALL"}}, {arc}, {circle});
    ASSERT_NE(block, nullptr);
    Snapper* wall = NewSnapper(klass, 10);
    PutRealProp(wall, &zcs::width, 2.0);
    PutRealProp(wall, &zcs::depth, 0.24);
    ReshapeObj(wall);
    BeginAutoInsert();
    AutoInsertAtPos(wall, MakePoint(30, 30), 0);
    ResetAutoInsert();
    FlushUpdates();
    const std::pair<const char*, PointValue> targets[] = {
        {"arc end", dwglayersnap::Plan(arc.cx + arc.r * std::cos(120 * kPi / 180),
                                       arc.cy + arc.r * std::sin(120 * kPi / 180))},
        {"circle centre", dwglayersnap::Plan(circle.cx, circle.cy)},
    };
    for (const auto& [what, want] : targets) {
        SCOPED_TRACE(what);
        const AttachMatch m = FindSnapAttach(wall, MakePoint(want.x - 0.04, want.y + 0.03));
        ASSERT_NE(m.attach, nullptr);
        EXPECT_EQ(m.attach->obj, block);
        EXPECT_FALSE(IsAttachLine(m.attach));
        EXPECT_NE(std::find(packagePoints_.begin(), packagePoints_.end(), m.attach->type),
                  packagePoints_.end());
        const EnumSym end = GetSnapName(m.snap);
        EXPECT_TRUE(end == &zn::left || end == &zn::right) << "not a wall end";
        // The carried wall asks the point for the snap to put on it, whichever way it points.
        for (double towards : {0.0, 1.0, 3.5}) {
            const SnapAngle s = GetSnapAngleTowards(wall, want, m.attach, towards);
            EXPECT_NE(s.snap, nullptr) << "no snap offered towards " << towards;
        }
        PointValue at;
        double rot = 0;
        PlaceOnAttach(wall, m.snap, m.attach, m.point.x, m.point.y, m.angle, &at, &rot);
        const PointValue p = AddPoint(at, RotateOffset(m.snap->p, MakePoint(0, 0), rot));
        EXPECT_NEAR(p.x, want.x, 1e-9);
        EXPECT_NEAR(p.y, want.y, 1e-9);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace dwglayersnap
