// The parts of an imported drawing: the split into blocks where the drawing showed them, the
// explode of inserts (compared with ezdxf's explode of the same inserts), the explode into
// superdraw shapes, the content rule and the tooltip.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/ui/main/menus.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/surfaces.h"
#include "std/common/acad/transform.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/select/multisel.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace acad_block_test {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnit = 0.001;  // the drawings here are in mm

// An entity reduced to what can be compared with the ezdxf table: a kind name and points in
// drawing coordinates. Same compares the points of lines and polylines one by one, so their
// direction and vertex order count.
struct Row {
    std::string kind;
    std::vector<PointValue> points;  // arcs: centre, both ends (either order), middle
};

// One recorded call of a shape maker, in plan metres and radians. For a line, a and b are its
// ends; for an arc both hold the centre, because the list initialisation in RecordArc has to fill
// b before it can reach the radius.
struct Shape {
    PointValue a, b;
    double radius = 0, start = 0, end = 0;
    bool arc = false;
};
// Global because the makers are plain function pointers and have no object to write to. The shapes
// stand in the order of the calls, and SetUp empties the list so that a test sees its own shapes
// alone.
std::vector<Shape> gShapes;
// The returned pointer is just a non-null value with no object behind it, so it must not be
// followed. The colour is ignored.
Snapper* RecordLine(PointValue a, PointValue b, rgb)
{
    gShapes.push_back({a, b});
    return reinterpret_cast<Snapper*>(1);
}
Snapper* RecordArc(PointValue c, double r, double s, double e, rgb)
{
    gShapes.push_back({c, c, r, s, e, true});
    return reinterpret_cast<Snapper*>(1);
}

// The fixture builds an ACad model by hand: a drawing in millimetres and the layers "0" and
// "A-WALL". Tests make entities with Ent, Line and Insert, put them on a placed part with Block,
// run the operation, then collect the resulting parts with Blocks and read them back in drawing
// coordinates with Rows. The records made with new are handed to the model, and the fixture keeps
// plain pointers to them that TearDown does not delete.
class ACad3Blocks : public CurDrawingTest {
protected:
    // The order matters: the base set-up comes first, the classes are registered before a test
    // asks GetClass for them, and the model is in place before the handles, the drawing and the
    // layers, which are all made from it.
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        // The sizes' and surfaces' types, as the program's start registers them.
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        PutACad3Model(NewACad3Model());
        m_ = GetACad3Model();
        drawing_ = new ACad3DrawingRec;
        drawing_->own = NewACad3Handle(m_);
        // One drawing unit is a millimetre and the plan counts in metres, so an entity 2000 long
        // is 2 long in the plan. World relies on the same constant to convert back.
        drawing_->unit = kUnit;
        ASSERT_EQ(AddDrawingItem(m_, drawing_), 1);
        // Ent falls back to this layer when it is given none, so it has to exist before the first
        // entity is made.
        zero_ = Layer("0");
        walls_ = Layer("A-WALL");
        gShapes.clear();
        // Static, because the address handed over stays set until TearDown, long after this
        // function has returned.
        static const ACad3ShapeMakers makers = {&RecordLine, &RecordArc};
        SetACad3ShapeMakers(&makers);
    }
    void TearDown() override
    {
        // The setting lives outside the fixture, so the recorders are taken away again before the
        // next test.
        SetACad3ShapeMakers(nullptr);
        // The steps hold this drawing's objects.
        ClearUndoHistory();
        ForgetRedo();
        CurDrawingTest::TearDown();
    }
    // Adds a layer to the model and returns its record, so that a test can still set the colour on
    // it directly afterwards.
    ACad3LayerRec* Layer(const char* name)
    {
        auto* layer = new ACad3LayerRec;
        layer->name = name;
        layer->own = NewACad3Handle(m_);
        AddLayerItem(m_, layer, 1);
        return layer;
    }
    // An empty entity of the given kind. Without a layer it goes on "0"; the entity gets its own
    // share of the layer's handle, not the layer record itself.
    ACad3EntPtr Ent(int16_t kind, const ACad3LayerRec* layer = nullptr)
    {
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kind;
        e->header.layer = ShareACad3Handle((layer ? layer : zero_)->own);
        e->payload.reset(new ACad3Payload);
        return e;
    }
    // The two heights differ from each other and from 0, so that a step that scales, swaps or
    // drops them shows up in a comparison.
    ACad3EntPtr Line(double x0, double y0, double x1, double y1)
    {
        ACad3EntPtr e = Ent(kACad3Line);
        e->payload->p[0] = {x0, y0, 7};
        e->payload->p[1] = {x1, y1, 9};
        return e;
    }
    // The payload keeps the scales for x, y and z in d[0] to d[2] and the turn in d[3] in radians,
    // so 45 degrees is stored as about 0.785. The insert lies on "A-WALL" while the entities in
    // the block may lie on "0", which the colour tests use to tell the two layers apart.
    ACad3EntPtr Insert(ACad3BlockRec* def, double x, double y, double sx, double sy, double deg)
    {
        ACad3EntPtr e = Ent(kACad3Insert, walls_);
        e->payload->p[0] = {x, y, 0};
        e->payload->d[0] = sx;
        e->payload->d[1] = sy;
        e->payload->d[2] = 1;
        e->payload->d[3] = deg * kPi / 180;
        e->payload->block = def->header.own;
        return e;
    }
    // The base is the point of the block that lands on the insert's position. With base (10, 20)
    // and an insert at (2000, 1000), the block's point (10, 20) is shown at (2000, 1000).
    ACad3BlockRec* Def(const char* name, ACad3Point base)
    {
        auto* def = new ACad3BlockRec;
        def->header.name = name;
        def->header.own = NewACad3Handle(m_);
        def->base = base;
        def->drawing = ShareACad3Handle(drawing_->own);
        AddBlockItem(m_, def);
        return def;
    }
    // Block "D" (base (10, 20)): two lines, a light polyline and a quarter arc; block "O": an
    // insert of "D" turned by 45 degrees and a line.
    void Defs()
    {
        d_ = Def("D", {10, 20, 0});
        d_->ents.push_back(Line(10, 20, 1010, 20));
        d_->ents.push_back(Line(10, 20, 10, 520));
        ACad3EntPtr poly = Ent(kACad3LwPoly);
        // The first corner is not the block's base, so the explode has to subtract the base before
        // it scales. Mirrored in x at (2000, 1000), the corner (0, 0) goes to 2000 - (0 - 10) =
        // 2010 and 1000 + (0 - 20) = 980.
        for (auto [x, y] : {std::pair {0.0, 0.0}, {300.0, 0.0}, {300.0, 200.0}}) {
            ACad3LwVertex v;
            v.point = {x, y};
            poly->payload->lwVertices.push_back(v);
        }
        d_->ents.push_back(std::move(poly));
        ACad3EntPtr arc = Ent(kACad3Arc);
        arc->payload->p[0] = {10, 20, 0};
        arc->payload->d[0] = 900;
        arc->payload->d[1] = 0;
        arc->payload->d[2] = kPi / 2;
        d_->ents.push_back(std::move(arc));
        o_ = Def("O", {0, 0, 0});
        // The nested turn shows whether a mirror outside reverses a turn inside. With "O" inserted
        // at (700, 400), scale -1 in x and a turn of 30 degrees, the point (100, 50) goes to
        // (-100, 50) and then to (588.397, 393.301). The 45 degrees become 135 by the mirror and
        // 165 by the turn, so the 1000 long line ends at (-377.528, 652.120).
        o_->ents.push_back(Insert(d_, 100, 50, 1, 1, 45));
        o_->ents.push_back(Line(0, 0, 0, 250));
    }
    // Places a part at (x, y) in plan metres and gives it the entities, which the caller hands
    // over by moving them in. Entity coordinates stay in millimetres from that place.
    Snapper* Block(std::vector<ACad3EntPtr> ents, double x = 0, double y = 0)
    {
        SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3Block"));
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so does not
        // compile in a function that returns one.
        EXPECT_NE(klass, nullptr);
        Snapper* obj = Place(klass, x, y);
        ACad3Data data;
        data.loaded = 1;
        data.drawingptr = drawing_->own;
        data.ents = std::move(ents);
        // The part has to take its data before the loop below deletes the local entities. Tests
        // therefore read a part's entities through GetACad3Data and never through the pointers
        // they passed in.
        PutACad3Data(obj, &data);
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
        // Reshaping comes after the data is set, so that it works from the part's entities.
        ReshapeObj(obj);
        return obj;
    }
    // Walks the view's list from the entry after its head and leaves out objects already in the
    // deadpool, so the result is right even before a flush. It is a snapshot: callers may explode
    // or discard parts while going through it, but parts made meanwhile appear only in a new call.
    static std::vector<Snapper*> Blocks()
    {
        std::vector<Snapper*> out;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            if (e->link && IsACad3Block(e->link->obj) && !IsInDeadpool(e->link->obj))
                out.push_back(e->link->obj);
        return out;
    }
    // The drawing coordinates of a point of a block's entity, where the plan shows it.
    static PointValue World(const Snapper* block, double x, double y)
    {
        // Drawing y points up and plan y down, hence the sign change on the way in and again on
        // the way out. For a part at plan (1, 2), the entity point (1000, 0) is (1, 0) in the
        // part, (2, 2) in the plan and (2000, -2000) in drawing coordinates.
        const PointValue p = TransformObjPos(block, MakePoint(x * kUnit, -y * kUnit));
        return {p.x / kUnit, -p.y / kUnit};
    }
    static std::vector<Row> Rows(const std::vector<Snapper*>& blocks)
    {
        std::vector<Row> rows;
        for (Snapper* b : blocks) {
            for (const auto& e : GetACad3Data(b)->ents) {
                const ACad3Payload& p = *e->payload;
                switch (e->header.kind) {
                case kACad3Line:
                    rows.push_back(
                        {"LINE", {World(b, p.p[0].x, p.p[0].y), World(b, p.p[1].x, p.p[1].y)}});
                    break;
                case kACad3LwPoly: {
                    Row row {"LWPOLYLINE", {}};
                    for (const auto& v : p.lwVertices)
                        row.points.push_back(World(b, v.point.x, v.point.y));
                    rows.push_back(row);
                    break;
                }
                case kACad3Arc: {
                    const double r = p.d[0], a = p.d[1];
                    // Brings the sweep into the range from 0 up to a full turn, also when the arc
                    // passes angle 0. A start of 3pi/2 and an end of pi/2 give -pi + 4pi = 3pi,
                    // which leaves pi. Without the added turns fmod would keep the negative sign
                    // and the middle point would fall on the wrong side.
                    double sweep = std::fmod(p.d[2] - a + 4 * kPi, 2 * kPi);
                    auto at = [&](double t) {
                        return World(b, p.p[0].x + r * std::cos(t), p.p[0].y + r * std::sin(t));
                    };
                    // The middle point is what tells the arc from the rest of its circle, which
                    // has the same centre and the same two ends.
                    rows.push_back(
                        {"ARC",
                         {World(b, p.p[0].x, p.p[0].y), at(a), at(a + sweep), at(a + sweep / 2)}});
                    break;
                }
                // Still a row, so that an entity of another kind counts in the totals checked
                // against the table.
                default:
                    rows.push_back({"OTHER", {}});
                }
            }
        }
        return rows;
    }
    // The table is printed with nine decimals, so rounding alone can put a point up to about
    // 7.1e-10 off, just under this limit. A table with fewer decimals would need a wider one.
    static bool Near(PointValue a, PointValue b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; }
    static bool Same(const Row& a, const Row& b)
    {
        if (a.kind != b.kind || a.points.size() != b.points.size()) return false;
        // An arc's ends may be exchanged, since an arc that runs counter-clockwise has to swap
        // start and end when it is mirrored. In the first case the block's start goes to (1100,
        // 1000) and its end to (2000, 1900), but the mirrored arc runs from the second to the
        // first. Centre and middle must agree as they stand.
        if (a.kind == "ARC")
            return Near(a.points[0], b.points[0]) && Near(a.points[3], b.points[3]) &&
                   ((Near(a.points[1], b.points[1]) && Near(a.points[2], b.points[2])) ||
                    (Near(a.points[1], b.points[2]) && Near(a.points[2], b.points[1])));
        for (size_t i = 0; i < a.points.size(); i++)
            if (!Near(a.points[i], b.points[i])) return false;
        return true;
    }
    ACad3Model* m_ = nullptr;
    ACad3DrawingRec* drawing_ = nullptr;
    ACad3LayerRec *zero_ = nullptr, *walls_ = nullptr;
    // Null until Defs has run. Insert reads the record through the pointer, so a test that inserts
    // one of them calls Defs first.
    ACad3BlockRec *d_ = nullptr, *o_ = nullptr;
};

// ezdxf 0.18's virtual_entities() of the same inserts, nested ones exploded again
// (tests/std/common/acad_explode_ezdxf.py prints this table).
TEST_F(ACad3Blocks, ExplodedInsertsLieWhereEzdxfExplodesThem)
{
    Defs();
    // Position in millimetres, scales in x and y, turn in degrees, and the rows expected in any
    // order. A point p of the block goes to the position plus the turned, scaled (p - base). In
    // the case with scales -2 and 3, the line end (1010, 20) goes to 2000 - 2 * 1000 = 0, and (10,
    // 520) to 1000 + 3 * 500 = 2500.
    const struct Case {
        const char* block;
        double x, y, sx, sy, deg;
        std::vector<Row> rows;
    } cases[] = {
        {"D",
         2000,
         1000,
         -1,
         1,
         0,
         {{"LINE", {{2000, 1000}, {1000, 1000}}},
          {"LINE", {{2000, 1000}, {2000, 1500}}},
          {"LWPOLYLINE", {{2010, 980}, {1710, 980}, {1710, 1180}}},
          {"ARC", {{2000, 1000}, {1100, 1000}, {2000, 1900}, {1363.603896932, 1636.396103068}}}}},
        {"D",
         2000,
         1000,
         1,
         -1,
         0,
         {{"LINE", {{2000, 1000}, {3000, 1000}}},
          {"LINE", {{2000, 1000}, {2000, 500}}},
          {"LWPOLYLINE", {{1990, 1020}, {2290, 1020}, {2290, 820}}},
          {"ARC", {{2000, 1000}, {2000, 100}, {2900, 1000}, {2636.396103068, 363.603896932}}}}},
        // Unequal scales: the arc becomes an ellipse in ezdxf; the lines are compared.
        {"D",
         2000,
         1000,
         -2,
         3,
         0,
         {{"LINE", {{2000, 1000}, {0, 1000}}},
          {"LINE", {{2000, 1000}, {2000, 2500}}},
          {"LWPOLYLINE", {{2020, 940}, {1420, 940}, {1420, 1540}}}}},
        {"D",
         500,
         -300,
         1,
         1,
         30,
         {{"LINE", {{500, -300}, {1366.025403784, 200}}},
          {"LINE", {{500, -300}, {250, 133.012701892}}},
          {"LWPOLYLINE",
           {{501.339745962, -322.320508076},
            {761.147367097, -172.320508076},
            {661.147367097, 0.884572681}}},
          {"ARC",
           {{500, -300},
            {50, 479.422863406},
            {1279.422863406, 150},
            {732.937140592, 569.333243660}}}}},
        {"D",
         500,
         -300,
         -1,
         -1,
         120,
         {{"LINE", {{500, -300}, {1000, -1166.025403784}}},
          {"LINE", {{500, -300}, {933.012701892, -50}}},
          {"LWPOLYLINE",
           {{477.679491924, -301.339745962},
            {627.679491924, -561.147367097},
            {800.884572681, -461.147367097}}},
          {"ARC",
           {{500, -300},
            {950, -1079.422863406},
            {1279.422863406, 150},
            {1369.333243660, -532.937140592}}}}},
        {"O",
         700,
         400,
         -1,
         1,
         30,
         {{"LINE", {{588.397459622, 393.301270189}, {-377.528366668, 652.120315292}}},
          {"LINE", {{588.397459622, 393.301270189}, {717.806982173, 876.264183334}}},
          {"LWPOLYLINE",
           {{592.880336982, 371.394563212},
            {303.102589096, 449.040276743},
            {354.866398116, 642.225442001}}},
          {"ARC",
           {{588.397459622, 393.301270189},
            {-280.935784039, 626.238410781},
            {821.334600214, 1262.634513849},
            {138.397459622, 1172.724133595}}},
          {"LINE", {{700, 400}, {575, 616.506350946}}}}},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.block) + " " + std::to_string(c.sx) + " " +
                                 std::to_string(c.sy) + " " + std::to_string(c.deg);
        std::vector<ACad3EntPtr> ents;
        ents.push_back(Insert(c.block[0] == 'D' ? d_ : o_, c.x, c.y, c.sx, c.sy, c.deg));
        ents.push_back(Line(0, 0, 1, 1));  // not an insert: it goes with the exploded block
        Snapper* block = Block(std::move(ents));
        BeginUndoStep();
        EXPECT_GT(ExplodeACad3Inserts(block), 0) << name;
        EndUndoStep();
        // Nested inserts are exploded again, as ezdxf's table has them.
        for (bool again = true; again;) {
            again = false;
            for (Snapper* b : Blocks())
                if (GetACad3Data(b)->ents[0]->header.kind == kACad3Insert) {
                    ExplodeACad3Inserts(b);
                    again = true;
                }
        }
        std::vector<Row> got = Rows(Blocks());
        if (c.sx != -2) {
            // The equal count also shows that the extra line from (0, 0) to (1, 1) went with the
            // exploded part and left no part of its own.
            EXPECT_EQ(got.size(), c.rows.size()) << name;
        } else {
            EXPECT_EQ(got.size(), c.rows.size() + 1) << name;  // the arc, not compared
        }
        for (const Row& want : c.rows) {
            int found = 0;
            // Counting the matches instead of stopping at the first one also catches an entity
            // that was exploded twice to the same place.
            for (const Row& g : got) found += Same(g, want) ? 1 : 0;
            EXPECT_EQ(found, 1) << name << ": " << want.kind << " at " << want.points[0].x << ", "
                                << want.points[0].y;
        }
        // The next case calls Blocks again and must find its own parts alone, so the drawing is
        // emptied at the end of each round.
        for (Snapper* b : Blocks()) PutInDeadpool(b, 1);
        FlushDeadpool();
    }
}

// Calls ScaleACad3Entity on bare entities, with no part around them. The factor 5 for z must leave
// the line's heights at 7 and 9, while y takes its factor: 4 * 3 = 12.
TEST_F(ACad3Blocks, ScalingKeepsLineHeightsAndMirrorsArcsAndTurns)
{
    ACad3EntPtr line = Line(1, 2, 3, 4);
    ScaleACad3Entity(line.get(), -2, 3, 5);
    EXPECT_DOUBLE_EQ(line->payload->p[0].x, -2);
    EXPECT_DOUBLE_EQ(line->payload->p[1].y, 12);
    EXPECT_DOUBLE_EQ(line->payload->p[0].z, 7);
    EXPECT_DOUBLE_EQ(line->payload->p[1].z, 9);
    Defs();
    ACad3EntPtr insert = Insert(d_, 1, 1, 2, 2, 30);
    ScaleACad3Entity(insert.get(), -1, 1, 1);
    EXPECT_DOUBLE_EQ(insert->payload->d[0], -2);
    // A mirror followed by a turn equals the opposite turn followed by the mirror, so one negative
    // factor negates the insert's angle: 30 degrees become 330. The mirror itself goes into the
    // scale, 2 * -1 = -2.
    EXPECT_NEAR(insert->payload->d[3], 2 * kPi - kPi / 6, 1e-12);
    ACad3EntPtr both = Insert(d_, 1, 1, 1, 1, 30);
    ScaleACad3Entity(both.get(), -1, -1, 1);  // a half turn, no mirror
    // With both factors negative the scaling commutes with the turn, so the angle stays at 30
    // degrees and the half turn is carried by the signs of the scales.
    EXPECT_NEAR(both->payload->d[3], kPi / 6, 1e-12);
}

TEST_F(ACad3Blocks, AnUnlinkedDrawingSplitsIntoSelectedBlocksWhereItShowedThemAndUndoBringsItBack)
{
    SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    Snapper* obj = Place(klass, 2, 3);
    // Calls the class's enter slot directly. The cast states the slot's signature and nothing
    // checks it, so it has to be kept in step with the slot.
    ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
    ACad3Data data;
    const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data), 1);
    size_t entities = 0;
    // The loaded list may hold empty places. Counting the filled ones gives the number of parts to
    // expect, one for each entity.
    for (const auto& e : data.ents) entities += e ? 1 : 0;
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    RebuildACad3Object(obj);
    // Place and size are read before the split, which puts the drawing object into the deadpool.
    // The start point is in the object's own coordinates and has to be brought into the plan
    // before it can be compared with the parts' boxes.
    const PointValue start =
        TransformObjPos(obj, GetPointPropOrZero(obj, &StdCommonProp::BoundBoxStartP));
    const double w = GetRealPropOrZero(obj, &zcs::width), h = GetRealPropOrZero(obj, &zcs::depth);
    // The whole split stands in one undo step, so that the single Undo below takes away all the
    // parts and brings the drawing back together.
    BeginUndoStep();
    EXPECT_EQ(SplitACad3IntoBlocks(obj, 1, 0), static_cast<int32_t>(entities));
    EndUndoStep();
    CommitUndoStep();
    EXPECT_TRUE(IsInDeadpool(obj));
    const std::vector<Snapper*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), entities);
    // Starts far outside any plan coordinate, so that the first box replaces all four values.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Snapper* b : blocks) {
        const RectValue r = GetObjBoundBox(b);
        x0 = std::min(x0, double(r.x));
        y0 = std::min(y0, double(r.y));
        x1 = std::max(x1, double(r.x + r.width));
        y1 = std::max(y1, double(r.y + r.height));
    }
    // The blocks together cover the drawing's extent (bound boxes are kept in floats).
    EXPECT_NEAR(x0, start.x, 1e-4);
    EXPECT_NEAR(y0, start.y, 1e-4);
    EXPECT_NEAR(x1 - x0, w, 1e-4);
    EXPECT_NEAR(y1 - y0, h, 1e-4);
    Snapper* multi = GetMultiSelectObj();
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(GetMultiSelectMembers(multi).size(), entities);
    // A press on a door's leaf, at (1000, 450) mm, picks the door's part.
    DissolveMultiSelect(multi);
    Snapper* hit = nullptr;
    Snap* snap = nullptr;
    // The drawing object is already in the deadpool but not yet flushed, so its position can still
    // be used to convert the point. The flush must stay after this line. The drawing's (1000, 450)
    // is (1.0, -0.45) in the object, with y turned over.
    PickObjOrSnap(GetCurView(), TransformObjPos(obj, MakePoint(1.0, -0.45)), &hit, &snap);
    ASSERT_TRUE(IsACad3Block(hit));
    EXPECT_EQ(GetACad3Data(hit)->ents[0]->header.kind, kACad3Insert);
    FlushDeadpool();
    Undo();
    FlushDeadpool();
    EXPECT_TRUE(Blocks().empty());
    int32_t drawings = 0;
    // Unlike Blocks, this walk does not test for the deadpool, so the flush after Undo has to come
    // first.
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        drawings += e->link && IsACad3Object(e->link->obj) ? 1 : 0;
    EXPECT_EQ(drawings, 1);
}

// With the last argument 1 the two faces share a part and the line gets its own, hence 2 parts
// from 3 entities. The split in the test above passes 0 there and gets a part for each entity.
TEST_F(ACad3Blocks, TheThreeDFacesOfADrawingAreGatheredInOneBlock)
{
    SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    Snapper* obj = Place(klass, 0, 0);
    ACad3Data data;
    // Entities made by hand, with no file read: the data is marked as loaded and tied to the
    // fixture's drawing, whose unit applies to them.
    data.loaded = 1;
    data.drawingptr = drawing_->own;
    for (int i = 0; i < 2; i++) {
        ACad3EntPtr face = Ent(kACad3Face3D);
        face->payload->p[1] = {1000.0 + i, 0, 0};
        // A face has four corners, and repeating the third as the fourth makes it a triangle. The
        // second corner differs by 1 mm between the two faces, so they are not duplicates of each
        // other.
        face->payload->p[2] = face->payload->p[3] = {1000, 1000, 0};
        data.ents.push_back(std::move(face));
    }
    data.ents.push_back(Line(0, 0, 500, 0));
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    RebuildACad3Object(obj);
    EXPECT_EQ(SplitACad3IntoBlocks(obj, 0, 1), 2);
    std::vector<size_t> sizes;
    for (Snapper* b : Blocks()) sizes.push_back(GetACad3Data(b)->ents.size());
    // The order of the parts in the view is not under test, so the sizes are sorted before the
    // comparison.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t> {1, 2}));
}

// An insert of a block without entities counts as no content. One insert with something to draw
// keeps the part, whether it comes first or last, which is why both orders are tried.
TEST_F(ACad3Blocks, ABlockWithoutContentGoesAndTheTooltipNamesKindAndLayer)
{
    ACad3BlockRec* empty = Def("EMPTY", {});
    Defs();
    struct Case {
        std::vector<ACad3BlockRec*> defs;
        bool kept;
    } cases[] = {{{empty}, false}, {{empty, d_}, true}, {{d_, empty}, true}};
    for (const Case& c : cases) {
        std::vector<ACad3EntPtr> ents;
        for (ACad3BlockRec* def : c.defs) ents.push_back(Insert(def, 0, 0, 1, 1, 0));
        Snapper* b = Block(std::move(ents));
        // The content rule is applied by this slot, so the part is still there after Block and may
        // go only with this call.
        ObjSlot<void (*)(Snapper*)>(b, kStdUpdateStateChange)(b);
        EXPECT_EQ(!IsInDeadpool(b), c.kept) << c.defs.size();
    }
    std::vector<ACad3EntPtr> ents;
    ents.push_back(Line(0, 0, 100, 0));
    Snapper* b = Block(std::move(ents));
    // The slot gets a bare pointer and no length, so the buffer must be large enough for the
    // longest text it may write.
    char text[4000];
    ObjSlot<intptr_t (*)(Snapper*, PointValue, char*)>(b, kBasicToolTip)(b, MakePoint(0, 0), text);
    // A heading, then the layer indented by two spaces, then the entity's kind by four. The words
    // come from the same resources as the tooltip, so the check does not depend on the language.
    EXPECT_EQ(std::string(text), std::string(GetRs("StdCommon", "ACad3TTACadBlock")) + "\n  " +
                                     GetRs("StdCommon", "ACad3TTLayer") + ": 0\n    " +
                                     GetRs("StdCommon", "ACad3TTLine"));
}

TEST_F(ACad3Blocks, BlankTextsAreLeftOutOfAnExplodeAndTheRestIsCopiedWhole)
{
    ACad3BlockRec* def = Def("T", {});
    // Blank, filled and empty, with the filled one in the middle so that skipping has to work on
    // both sides of it. The byte \xb2 is outside ASCII and must come through unchanged.
    for (const char* s : {"   ", "Bad 6,1 m\xb2", ""}) {
        ACad3EntPtr t = Ent(kACad3Text);
        t->payload->text = s;
        t->payload->attrs.height = 100;
        def->ents.push_back(std::move(t));
    }
    std::vector<ACad3EntPtr> ents;
    ents.push_back(Insert(def, 0, 0, 2, 2, 0));
    EXPECT_EQ(ExplodeACad3Inserts(Block(std::move(ents))), 1);
    const std::vector<Snapper*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    const ACad3Payload& p = *GetACad3Data(blocks[0])->ents[0]->payload;
    EXPECT_EQ(p.text, "Bad 6,1 m\xb2");
    // The insert's scale reaches the text height as well: 100 * 2 = 200.
    EXPECT_DOUBLE_EQ(p.attrs.height, 200);
}

// As ezdxf's explode: the insert's attribute values become parts where they stood, the
// definitions' attribute prompts are left out.
TEST_F(ACad3Blocks, AnExplodedInsertKeepsItsAttributeValuesAndDropsTheDefinitions)
{
    ACad3BlockRec* def = Def("DOOR", {});
    def->ents.push_back(Line(0, 0, 0, 900));
    ACad3EntPtr attdef = Ent(kACad3Attdef);
    attdef->payload->tag = "WIDTH";
    def->ents.push_back(std::move(attdef));
    std::vector<ACad3EntPtr> ents;
    ents.push_back(Insert(def, 1000, 0, 1, 1, 0));
    ACad3EntPtr value = Ent(kACad3Attrib);
    value->payload->text = "900";
    value->payload->p[0] = {1100, 50, 0};
    ents[0]->payload->attribs.push_back(std::move(value));
    // The line and the attribute value make two parts; the definition's prompt makes none.
    EXPECT_EQ(ExplodeACad3Inserts(Block(std::move(ents))), 2);
    std::vector<int16_t> kinds;
    for (Snapper* b : Blocks()) kinds.push_back(GetACad3Data(b)->ents[0]->header.kind);
    // The parts may come in any order, so the kinds are sorted. The expected list therefore has to
    // be written in ascending order of the kind numbers.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int16_t> {kACad3Line, kACad3Attrib}));
}

// The line runs from (1, 2) to (3, 2) in the plan. The first two points lie on it; the third is
// 0.8 m beside it and must not pick the part.
TEST_F(ACad3Blocks, APartIsPickedOnWhatItDraws)
{
    std::vector<ACad3EntPtr> ents;
    ents.push_back(Line(0, 0, 2000, 0));
    Snapper* block = Block(std::move(ents), 1, 2);
    for (const auto& [x, y, picked] :
         {std::tuple {2.0, 2.0, true}, std::tuple {1.5, 2.0, true}, std::tuple {2.0, 2.8, false}}) {
        Snapper* hit = nullptr;
        Snap* snap = nullptr;
        PickObjOrSnap(GetCurView(), MakePoint(x, y), &hit, &snap);
        EXPECT_EQ(hit == block, picked) << x << " " << y;
    }
}

// Lines and bulged polyline segments become superdraw lines and arcs at their plan places.
TEST_F(ACad3Blocks, ExplodingToShapesGivesLinesAndArcsWhereThePlanShowsThem)
{
    std::vector<ACad3EntPtr> ents;
    ents.push_back(Line(0, 0, 1000, 0));
    ACad3EntPtr poly = Ent(kACad3LwPoly);
    ACad3LwVertex a, b;
    a.point = {0, 0};
    // A bulge is the tangent of a quarter of the arc's angle, so 1 stands for 4 * atan(1) = pi. It
    // belongs to the segment that starts at this vertex.
    a.bulge = 1;  // a half circle, counter-clockwise: out to +x
    b.point = {0, 2000};
    poly->payload->lwVertices = {a, b};
    ents.push_back(std::move(poly));
    Snapper* block = Block(std::move(ents), 1, 2);
    // One line and one arc: the polyline is open, so its two vertices make a single segment.
    EXPECT_EQ(ExplodeACad3BlockToShapes(block), 2);
    EXPECT_TRUE(IsInDeadpool(block));
    ASSERT_EQ(gShapes.size(), 2u);
    EXPECT_FALSE(gShapes[0].arc);
    // The part stands at (1, 2), so the line's ends (0, 0) and (1000, 0) are expected at (1, 2)
    // and (2, 2).
    EXPECT_NEAR(gShapes[0].a.x, 1, 1e-12);
    EXPECT_NEAR(gShapes[0].a.y, 2, 1e-12);
    EXPECT_NEAR(gShapes[0].b.x, 2, 1e-12);
    EXPECT_NEAR(gShapes[0].b.y, 2, 1e-12);
    ASSERT_TRUE(gShapes[1].arc);
    // The chord from (0, 0) to (0, 2000) is the diameter of the half circle. Its centre (0, 1000)
    // lies at (1, 2 - 1) = (1, 1) in the plan, and the radius is 1 m.
    EXPECT_NEAR(gShapes[1].a.x, 1, 1e-12);
    EXPECT_NEAR(gShapes[1].a.y, 1, 1e-12);
    EXPECT_NEAR(gShapes[1].radius, 1, 1e-12);
    // From (0, 0) round by +x to (0, 2000) in the drawing; in the plan (y down) the arc runs
    // from its top end at 3pi/2 through angle 0 to its bottom end at pi/2.
    EXPECT_NEAR(gShapes[1].start, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(gShapes[1].end, kPi / 2, 1e-12);
}

}  // namespace acad_block_test

namespace acad_block_test {

// The objects reached from the part through any connection, itself included.
size_t GroupSize(Snapper* obj)
{
    // The set may be null, which counts as 0. Otherwise first and last are both inclusive, and the
    // set is the caller's to delete. An object connected to nothing gives 1, as it is in its own
    // set.
    pseq* set = GetGroupSet(obj, 1, 0);
    size_t n = 0;
    for (int i = set ? set->first : 0; set && i <= set->last; i++)
        n += IsFullyAlive(static_cast<Snapper*>(GetPSeq(set, i))) ? 1 : 0;
    if (set) DeleteSeq(set);
    return n;
}

// A split plan's selection given up by a click beside it, a part deleted and brought back: the
// other parts are on their own again, so that dragging one moves that one only.
TEST_F(ACad3Blocks, APartBroughtBackAfterADeleteLeavesTheOthersApart)
{
    SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    Snapper* obj = Place(klass, 2, 3);
    ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
    ACad3Data data;
    const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data), 1);
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    RebuildACad3Object(obj);
    BeginUndoStep();
    ASSERT_GT(SplitACad3IntoBlocks(obj, 1, 0), 10);
    EndUndoStep();
    CommitUndoStep();
    FlushDeadpool();
    // The click beside the plan.
    UnmarkAllInView(GetCurView());
    ClearSelectObj(GetCurWindow());
    // Unmarking and clearing the selection leave the multi-selection object in place, so it has to
    // be dissolved explicitly before the parts are on their own.
    ASSERT_NE(GetMultiSelectObj(), nullptr);
    DissolveMultiSelect(GetMultiSelectObj());
    CommitUndoStep();
    FlushDeadpool();
    std::vector<Snapper*> blocks = Blocks();
    ASSERT_GT(blocks.size(), 10u);
    // Checked before the delete as well, so that a connection found at the end can come from the
    // delete or the undo alone.
    for (Snapper* b : blocks) ASSERT_EQ(GroupSize(b), 1u);
    Snapper* gone = blocks[0];
    SetSelectObj(gone, nullptr);
    DeleteObj();
    EndUndoStep();
    CommitUndoStep();
    FlushDeadpool();
    EXPECT_EQ(Blocks().size(), blocks.size() - 1);
    Undo();
    FlushDeadpool();
    // The old count is kept and the list taken anew, because the pointers collected before the
    // delete and the flushes are not to be used again.
    const size_t before = blocks.size();
    blocks = Blocks();
    EXPECT_EQ(blocks.size(), before);
    // The undo must bring back the part without bringing back the selection that once held all the
    // parts.
    EXPECT_EQ(GetMultiSelectObj(), nullptr);
    for (Snapper* b : blocks) EXPECT_EQ(GroupSize(b), 1u);
}

// A user deletes a split plan's parts and an imported drawing: everything they hold is freed as
// what it is, without a report, which outside developer mode would end the run.
TEST_F(ACad3Blocks, PartsAndADrawingDeletedOutsideDeveloperModeGoWithoutAReport)
{
    SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
    std::vector<Snapper*> drawings;
    for (int i = 0; i < 2; i++) {
        Snapper* obj = Place(klass, 2 + 12 * i, 3);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
        ACad3Data data;
        ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data), 1);
        PutACad3Data(obj, &data);
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
        RebuildACad3Object(obj);
        drawings.push_back(obj);
    }
    BeginUndoStep();
    // The first drawing is split and the second left whole, so the deletions below cover both
    // kinds of object.
    ASSERT_GT(SplitACad3IntoBlocks(drawings[0], 0, 0), 10);
    EndUndoStep();
    CommitUndoStep();
    Reports().clear();  // the set-up's, of texts this test program has no files for
    const bool developer = IsDeveloperMode() != 0;
    // The mode is shared by the whole program. The old value is kept and put back before the
    // checks, and the remaining parts are counted while developer mode is still off.
    SetDeveloperMode(0, 0);
    std::vector<Snapper*> gone = Blocks();
    gone.push_back(drawings[1]);
    for (Snapper* obj : gone) {
        SetSelectObj(obj, nullptr);
        DeleteObj();
        EndUndoStep();
        CommitUndoStep();
    }
    // The undo steps hold the deleted objects. They have to be dropped before the flush, otherwise
    // the objects would not be freed and the test would not reach the freeing it is about.
    ClearUndoHistory();
    ForgetRedo();
    FlushDeadpool();
    const size_t left = Blocks().size();
    SetDeveloperMode(developer ? 1 : 0, 0);
    EXPECT_EQ(left, 0u);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

}  // namespace acad_block_test

namespace acad_block_test {

// The names of the entries the object puts into its context menu, in menu order and without
// separators. The items belong to the caller: each name is copied before its item is freed, and
// separators are freed too.
std::vector<std::string> MenuNames(Snapper* obj)
{
    pseq* items = NewPSeq(16);
    ObjSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(obj, kStdGetContextMenu)(obj, items, obj->p);
    std::vector<std::string> names;
    for (int i = items->first; i <= items->last; i++) {
        auto* item = static_cast<ZrMenuItem*>(GetPSeq(items, i));
        if (item->name != "_separator") names.push_back(item->name);
        ZrFreeMenuItem(item);
    }
    DeleteSeq(items);
    return names;
}

// The colour entry gives a part a surface for each layer whose colour its entities take (an
// entity on "0" in a block keeps "0"), in that layer's colour, once (what the part's 3D takes
// from them is the 3D's tests').
TEST_F(ACad3Blocks, TheColourEntryGivesAPartItsLayersSurfaces)
{
    Defs();
    walls_->color = 1;
    zero_->color = 6;
    ACad3LayerRec* doors = Layer("A-DOOR");
    doors->color = 3;
    std::vector<ACad3EntPtr> ents;
    ents.push_back(Insert(d_, 0, 0, 1, 1, 0));  // on "A-WALL"; its entities on "0"
    ACad3EntPtr leaf = Ent(kACad3Line, doors);
    leaf->payload->p[1] = {0, 900, 0};
    ents.push_back(std::move(leaf));
    ACad3EntPtr own = Ent(kACad3Line, doors);
    // An entity with a colour of its own takes none from its layer. "A-DOOR" is expected in the
    // result because of the leaf above, not because of this line.
    own->header.color = 5;
    ents.push_back(std::move(own));
    Snapper* block = Block(std::move(ents));
    const std::vector<std::string> before = MenuNames(block);
    ASSERT_NE(std::find(before.begin(), before.end(), "StdColorChangeMenuItem"), before.end());

    // Two layers give a colour here: "0" through the entities of block "D" and "A-DOOR" through
    // the leaf. "A-WALL" is not among them although the insert lies on it.
    EXPECT_EQ(FillACad3ObjSurfaces(block), 2);
    const SurfaceTable* table = GetHolderSurfaces(block);
    ASSERT_NE(table, nullptr);
    std::vector<std::pair<std::string, rgb>> surfaces;
    ForEachSurfaceEntry(table, [&](const char* name, SurfaceEntry* e) {
        surfaces.emplace_back(name, GetSurfaceRecordRGB(e->surface));
    });
    std::sort(surfaces.begin(), surfaces.end());
    EXPECT_EQ(surfaces, (std::vector<std::pair<std::string, rgb>> {{"0", GetACIColor(6)},
                                                                   {"A-DOOR", GetACIColor(3)}}));
    EXPECT_EQ(FillACad3ObjSurfaces(block), 0);  // kept as the user left them
}

TEST_F(ACad3Blocks, ADrawingOffersTheColourEntryToo)
{
    SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    Snapper* obj = Place(klass, 0, 0);
    ACad3Data data;
    data.loaded = 1;
    data.drawingptr = drawing_->own;
    data.ents.push_back(Line(0, 0, 500, 0));
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    RebuildACad3Object(obj);
    const std::vector<std::string> names = MenuNames(obj);
    EXPECT_EQ(names, (std::vector<std::string> {"SetupMenuItem", "ACad3DrawingButton",
                                                "StdColorChangeMenuItem"}));
    // The single line lies on "0", so exactly that layer gets a surface.
    EXPECT_EQ(FillACad3ObjSurfaces(obj), 1);
    EXPECT_NE(GetSurface(GetHolderSurfaces(obj), "0"), nullptr);
}

// Which layers a part's colour entry gives surfaces: only those whose colour an entity takes,
// through nested and self-inserting blocks; none at all leaves the part without a table.
TEST_F(ACad3Blocks, TheColourEntryMarksOnlyTheLayersThatGiveAnEntityItsColour)
{
    ACad3LayerRec* doors = Layer("A-DOOR");
    ACad3LayerRec* dims = Layer("A-DIMS");
    // In the model but used by no entity, so it must not turn up in any case below.
    Layer("A-UNUSED");
    // The colour number 256 means by layer and 0 by block; the other values used here are the
    // entity's own colour.
    auto line = [&](const ACad3LayerRec* layer, int16_t colour) {
        ACad3EntPtr e = Ent(kACad3Line, layer);
        e->header.color = colour;
        return e;
    };
    // A block that inserts itself and, one level down, a block with a by-layer door line.
    ACad3BlockRec* inner = Def("INNER", {0, 0, 0});
    inner->ents.push_back(line(doors, 256));
    ACad3BlockRec* loop = Def("LOOP", {0, 0, 0});
    loop->ents.push_back(Insert(inner, 0, 0, 1, 1, 0));
    // The block contains itself, so a walk through nested inserts has to notice blocks it is
    // already in, or it would not end.
    loop->ents.push_back(Insert(loop, 0, 0, 1, 1, 0));
    ACad3BlockRec* dimBlock = Def("*D1", {0, 0, 0});
    dimBlock->ents.push_back(line(dims, 256));
    auto dimension = [&] {
        // The dimension lies on "A-WALL" but is drawn by its block, whose line is on "A-DIMS".
        // Only the latter is expected.
        ACad3EntPtr e = Ent(kACad3Dimension, walls_);
        e->payload->block = dimBlock->header.own;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<std::string> surfaces;  // none: no table at all
    };
    const std::vector<Case> cases = {
        {"own colours only", {}},
        {"by block at the top", {}},
        {"a self-inserting block", {"A-DOOR"}},
        {"a dimension's block", {"A-DIMS"}},
        {"by layer", {"0", "A-WALL"}},
    };
    // The entities are chosen by the case's text, and a text that matches none of the branches
    // gets the by-layer lines. A new case therefore needs a branch of its own.
    for (const Case& c : cases) {
        std::vector<ACad3EntPtr> ents;
        const std::string what = c.what;
        if (what == "own colours only") {
            ents.push_back(line(walls_, 5));
            ents.push_back(line(doors, 1));
        } else if (what == "by block at the top") {
            // By block, but directly in the part: there is no insert to take a colour from, and
            // its layer does not step in.
            ents.push_back(line(walls_, 0));
        } else if (what == "a self-inserting block") {
            ents.push_back(Insert(loop, 0, 0, 1, 1, 0));
        } else if (what == "a dimension's block") {
            ents.push_back(dimension());
        } else {
            ents.push_back(line(zero_, 256));
            ents.push_back(line(walls_, 256));
        }
        Snapper* block = Block(std::move(ents));
        EXPECT_EQ(FillACad3ObjSurfaces(block), static_cast<int32_t>(c.surfaces.size())) << what;
        const SurfaceTable* table = GetHolderSurfaces(block);
        std::vector<std::string> names;
        ForEachSurfaceEntry(table, [&](const char* name, SurfaceEntry*) { names.push_back(name); });
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.surfaces) << what;
        // A part with nothing to colour must not even get an empty table, hence the look at the
        // property as well as at the names.
        EXPECT_EQ(HasProp(block, &zcs::Surfaces), !c.surfaces.empty()) << what;
        if (c.surfaces.empty()) {
            // Still without surfaces, the part keeps offering its colour entry.
            const std::vector<std::string> menu = MenuNames(block);
            EXPECT_NE(std::find(menu.begin(), menu.end(), "StdColorChangeMenuItem"), menu.end())
                << what;
        }
    }
}

// A layer's surface that the user changed in the layers' holder reaches a part as changed; a
// layer the holder has as it came gets its plain colour.
TEST_F(ACad3Blocks, TheColourEntryTakesTheHoldersChangedLayerSurface)
{
    walls_->color = 1;
    // The holder has to exist before its table can be read and the wall layer's surface changed.
    // The colour set there differs from the layer's own number 1, so the check below can tell
    // which of the two reached the part.
    ASSERT_NE(GetOrMakeACad3Surfaces(), nullptr);
    SetSurfaceColor(GetSurface(GetACad3SurfaceTable(), "A-WALL"),
                    NewSurfaceColor(MakeRgb(10, 200, 30), "chosen", nullptr, nullptr));
    std::vector<ACad3EntPtr> ents;
    ents.push_back(Ent(kACad3Line, walls_));
    ents.push_back(Ent(kACad3Line, zero_));
    Snapper* block = Block(std::move(ents));
    ASSERT_EQ(FillACad3ObjSurfaces(block), 2);
    const SurfaceTable* own = GetHolderSurfaces(block);
    EXPECT_EQ(GetSurfaceRecordRGB(GetSurface(own, "A-WALL")), MakeRgb(10, 200, 30));
    EXPECT_EQ(GetSurfaceRecordRGB(GetSurface(own, "0")), GetACIColor(zero_->color));
    // A copy: the holder's later change does not reach the part.
    EXPECT_NE(GetSurface(own, "A-WALL"), GetSurface(GetACad3SurfaceTable(), "A-WALL"));
}

}  // namespace acad_block_test

namespace acad_block_test {

// Runs the hooks on an empty list, so the result holds what the hooks add and nothing of the
// menu's other entries. The enabled flag is returned too, because an entry that does not apply may
// stay in the menu switched off.
std::vector<std::pair<std::string, int32_t>> EditMenu()
{
    pseq* items = NewPSeq(8);
    CallMenuHooks(nullptr, "Main", "EditMenu", items);
    std::vector<std::pair<std::string, int32_t>> out;
    for (int i = items->first; i <= items->last; i++) {
        auto* item = static_cast<ZrMenuItem*>(GetPSeq(items, i));
        if (item->name != "_separator") out.emplace_back(item->name, item->enabled);
        ZrFreeMenuItem(item);
    }
    DeleteSeq(items);
    return out;
}

// The Edit menu carries a selected part's explodes (the entities' only with an insert) and a
// selected drawing's set-up.
TEST_F(ACad3Blocks, TheEditMenuHoldsTheSelectedPartsExplodesAndTheDrawingsSetUp)
{
    InstallACad3MenuHooks();
    Defs();
    std::vector<ACad3EntPtr> one, two;
    one.push_back(Insert(d_, 0, 0, 1, 1, 0));
    two.push_back(Line(0, 0, 500, 0));
    Snapper* insert = Block(std::move(one));
    Snapper* line = Block(std::move(two), 3, 3);
    SnapperClass* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3"));
    Snapper* drawing = Place(klass, 6, 6);
    ACad3Data data;
    data.loaded = 1;
    data.drawingptr = drawing_->own;
    PutACad3Data(drawing, &data);
    using Items = std::vector<std::pair<std::string, int32_t>>;
    // The part with the insert can be exploded both ways. The part with a line keeps the entities
    // entry, but disabled, since it has no insert. With nothing selected the hooks must add
    // nothing.
    const std::tuple<Snapper*, Items> cases[] = {
        {insert, {{"ExplodeToEntitiesMenuItem", 1}, {"ExplodeToSDrawMenuItem", 1}}},
        {line, {{"ExplodeToEntitiesMenuItem", 0}, {"ExplodeToSDrawMenuItem", 1}}},
        {drawing, {{"SetupMenuItem", 1}}},
        {nullptr, {}},
    };
    const bool developer = IsDeveloperMode() != 0;
    // Developer mode adds an entry of its own, which would break the exact comparison of the
    // lists.
    SetDeveloperMode(0, 0);
    for (const auto& [obj, items] : cases) {
        if (obj)
            SetSelectObj(obj, nullptr);
        else
            ClearSelectObj(GetCurWindow());
        EXPECT_EQ(EditMenu(), items) << (obj ? ObjClass(obj)->name : "nothing");
    }
    // The developer writes a part's graph text from there too.
    SetDeveloperMode(1, 0);
    SetSelectObj(line, nullptr);
    const Items dev = EditMenu();
    EXPECT_EQ(dev.back(), (std::pair<std::string, int32_t> {"ACad3CreateGraphMenuItem", 1}));
    SetDeveloperMode(developer ? 1 : 0, 0);
    ClearSelectObj(GetCurWindow());
}

// A part's handle keeps its size on the screen: it grows with the scale's denominator.
TEST_F(ACad3Blocks, APartsSnapFollowsTheZoomAndNewPartsTheDrawingLock)
{
    std::vector<ACad3EntPtr> ents;
    ents.push_back(Line(0, 0, 500, 0));
    Snapper* block = Block(std::move(ents));
    ASSERT_NE(block->snap, nullptr);
    // The slot is stored without its type, so the cast has to repeat its real signature: it takes
    // the snap and returns the size.
    auto size = reinterpret_cast<double (*)(Snap*)>(
        SnapClassSlots(block->snap->snapClass)[kSnapHandleScale]);
    ASSERT_NE(size, nullptr);
    for (double scale : {20.0, 50.0, 100.0}) {
        SetViewScale(GetCurView(), scale, 0);
        // The size is proportional to the scale: 0.5 at 1:20, 1.25 at 1:50 and 2.5 at 1:100.
        EXPECT_NEAR(size(block->snap), scale * 0.025, 1e-12) << scale;
    }
    // The part was made before either change, so its property has to follow the lock as it is now.
    // The last value is 0, which leaves the lock off.
    for (int32_t locked : {1, 0}) {
        SetSuperDrawLocked(locked);
        EXPECT_EQ(GetPropOrNil(block, &zp::LockedOnDrawing), locked);
    }
}

// A part grouped with others is caught by its group; once selected, by itself.
TEST_F(ACad3Blocks, AGroupedPartIsNotPickedAloneUnlessSelected)
{
    std::vector<ACad3EntPtr> one, two;
    one.push_back(Line(0, 0, 2000, 0));
    two.push_back(Line(0, 0, 2000, 0));
    // The two lines lie 3 m apart, so the point (2, 2) used below is on the first and nowhere near
    // the second.
    Snapper* a = Block(std::move(one), 1, 2);
    Snapper* b = Block(std::move(two), 1, 5);
    auto picked = [&] {
        Snapper* hit = nullptr;
        Snap* snap = nullptr;
        PickObjOrSnap(GetCurView(), MakePoint(2, 2), &hit, &snap);
        return hit == a;
    };
    EXPECT_TRUE(picked());
    MultiSelectObj(a);
    MultiSelectObj(b);
    Snapper* multi = GetMultiSelectObj();
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(picked());  // marked with its selection
    UnmarkAllInView(GetCurView());
    // The group still exists but its mark is gone, so the same point no longer gives the part
    // itself.
    EXPECT_FALSE(picked());
    DissolveMultiSelect(multi);
    FlushDeadpool();
    EXPECT_TRUE(picked());
}

}  // namespace acad_block_test

namespace acad_block_test {

// Counts plain substrings, so a name that is the tail of a longer one would be counted there too.
// The search goes on one character after each hit.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The developer's graph text: a line each of the part's straight segments where the plan draws
// them, and one path when they close; a chain that does not close says so.
TEST_F(ACad3Blocks, AClosedTriangleWritesOnePathAndAnOpenOneSaysItFailed)
{
    // The sides run from (3, 4) to (5, 4), on to (3, 3) and back in the plan. Each starts exactly
    // where the one before ends; without the third the chain stays open.
    auto triangle = [&](bool closed) {
        std::vector<ACad3EntPtr> ents;
        ents.push_back(Line(0, 0, 2000, 0));
        ents.push_back(Line(2000, 0, 0, 1000));
        if (closed) ents.push_back(Line(0, 1000, 0, 0));
        return Block(std::move(ents), 3, 4);
    };
    const std::string closed = ACad3BlockGraphText(triangle(true));
    EXPECT_EQ(Count(closed, "defline("), 3u) << closed;
    EXPECT_NE(closed.find("local GRAPH GeneratedGraph()"), std::string::npos);
    // A closed chain gives one path with one start and a point for each of the three corners.
    EXPECT_EQ(Count(closed, "defgpath("), 1u) << closed;
    EXPECT_EQ(Count(closed, "moveto("), 1u);
    EXPECT_EQ(Count(closed, "point("), 3u);
    // The segments in plan metres from the part's place: (3, 4) to (5, 4) first.
    EXPECT_NE(closed.find("defline(3.000000, 4.000000, 5.000000, 4.000000"), std::string::npos)
        << closed;
    const std::string open = ACad3BlockGraphText(triangle(false));
    EXPECT_EQ(Count(open, "defline("), 2u) << open;
    EXPECT_NE(open.find("Failed to generate gpath!"), std::string::npos) << open;
    // The segments are still written for an open chain; the failure message takes the place of the
    // path alone.
    EXPECT_EQ(Count(open, "defgpath("), 0u);
}

}  // namespace acad_block_test
