// The hatch of imported drawings and what it is made of: its loops and edges, pattern
// definitions, segments and gradient, each through the record, the stored form, copies and the
// record again; every value it only carries reaches the DXF it is written to (hatch_check.py
// reads it with ezdxf); the boundary points each part gives; the tag dump; and a drawing stored
// before the parts had forms of their own still reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "tests/custom/dwgdirect/stored.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"

namespace dwghatch_test {

namespace fs = std::filesystem;

// Follows a hatch's values along the way they travel: from record to entity, into stored bytes and
// back, through a copy, to a record again and out to DXF and DWG. FullRecord supplies the filled
// record, Values turns a record into text so that two can be compared in one go, and Json writes
// the values for the checker that reads the DXF. Small builders make single loops for the boundary
// point and dump tests. A value added to the hatch has to be added to FullRecord, Values and Json
// alike, or its loss goes unnoticed.
constexpr double kPi = 3.14159265358979323846;

class DwgHatch : public ReportCapture {
protected:
    DwgHatch() : ReportCapture("dwghatch") { }
    // The base class sets up first. EnsureDefaults must run before the model space and layer 0 are
    // looked up, as both results are kept for the tests; ms points into root and is valid as long
    // as root is.
    void SetUp() override
    {
        ReportCapture::SetUp();
        root.EnsureDefaults();
        ms = root.GetModelSpace();
        layer = root.FindLayer("0")->GetHandle();
    }
    CRoot root;
    CBlock* ms = nullptr;
    DwgHandle layer = 0;
};

// Copies the values into a new array and hands it out as a raw pointer. The callers hang it on a
// record and do not delete it themselves.
template <class T> velkdwg::ValueArray<T>* Array(std::initializer_list<T> values)
{
    auto* a = new velkdwg::ValueArray<T>(int32_t(values.size()));
    int32_t i = 0;
    for (const T& v : values) a->items[i++] = v;
    return a;
}

// A record with every value a hatch carries: a polyline loop with bulges, an edge loop of each
// kind with the objects it is associated with, two definition lines (one dashed), seed points
// and a one-colour gradient of two colours with their values.
std::unique_ptr<velkdwg::HatchRecord> FullRecord(int64_t handle, int64_t layer)
{
    // Handle and layer come from the caller: a hatch that goes into a drawing needs a handle
    // issued by that drawing, while the dump test adds its hatch to none and passes 1.
    auto r = std::make_unique<velkdwg::HatchRecord>(handle);
    r->layer = layer;
    r->normal = {0, 0, 1};
    r->elevation = 0.5;
    r->pattern = velkdwg::CopyRecordText("ANSI31");
    r->solid = 0;
    r->style = 1;
    r->angle = 0.75;
    r->scale = 2.5;
    r->associative = 1;
    r->objType = 1;
    r->patternType = 2;
    r->pixelSize = 0.125;
    r->patternDouble = 1;
    r->seeds = Array<velkdwg::Point2>({{1, 2}, {3, 4.5}});
    r->gradient = 1;
    r->gradientType = 1;
    r->gradientOneColour = 1;
    r->gradientAngle = 0.5;
    r->gradientShift = 0.25;
    r->gradientTint = 0.75;
    r->gradientName = velkdwg::CopyRecordText("CYLINDER");
    r->gradientColours = Array<int32_t>({0x0000FF, 0xFFFF00});
    r->gradientValues = Array<double>({0, 0.75});
    r->patternLines = new velkdwg::PtrArray<velkdwg::PatternLineRecord>(2);
    // The first line gets angle pi/4, base (0, 0) and offset (-0.125, 0.125); the second gets
    // pi/2, (0.5, 0) and (-0.125, 0.25). Only the second is given dashes, so a line without them
    // goes through as well.
    for (int k = 0; k < 2; k++) {
        auto* l = new velkdwg::PatternLineRecord;
        l->angle = 0.7853981633974483 * (k + 1);
        l->base = {0.5 * k, 0};
        l->offset = {-0.125, 0.125 * (k + 1)};
        if (k == 1) l->dashes = Array<double>({0.5, -0.25, 0});
        r->patternLines->items[k] = l;
    }
    r->loops = new velkdwg::PtrArray<velkdwg::HatchLoopRecord>(2);
    auto* edges = new velkdwg::HatchLoopRecord;
    edges->flags = 1;
    // A stored or copied loop drops these handles; the round trip test checks that and puts the
    // same two back before it compares the rest.
    edges->sources = Array<int64_t>({0x2A, 0x2B});
    // The corners of the 20 x 10 rectangle serve as the loop's boundary points. They are given,
    // not worked out from the edges: the arc below reaches x = 25, outside the rectangle.
    edges->points = Array<velkdwg::Point2>({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    edges->edges = new velkdwg::PtrArray<velkdwg::HatchEdgeRecord>(4);
    auto* line = new velkdwg::HatchEdgeRecord;
    line->type = 0, line->a = {0, 0}, line->b = {20, 0};
    auto* arc = new velkdwg::HatchEdgeRecord;
    // Centre (20, 5) and radius 5 from -pi/2 to pi/2 lead from (20, 0), where the line ends, to
    // (20, 10).
    arc->type = 1, arc->a = {20, 5}, arc->radius = 5, arc->start = -kPi / 2, arc->end = kPi / 2;
    arc->flags = 1;
    auto* ellipse = new velkdwg::HatchEdgeRecord;
    // For an ellipse, b is the major axis seen from the centre and radius is the ratio of the
    // axes, so the half axes are 10 and 2.5. Angle 0 lies at (0, 10) and pi at (20, 10), which
    // links the arc's end with the spline's start.
    ellipse->type = 2, ellipse->a = {10, 10}, ellipse->b = {-10, 0}, ellipse->radius = 0.25;
    ellipse->start = 0, ellipse->end = kPi;
    auto* spline = new velkdwg::HatchEdgeRecord;
    spline->type = 3, spline->degree = 3, spline->flags = 1;
    // A cubic with 4 control points needs 4 + 3 + 1 = 8 knots. Four equal knots at each end make
    // the curve start at (0, 10) and end at (0, 0), which closes the loop. There is one weight for
    // each control point.
    spline->knots = Array<double>({0, 0, 0, 0, 1, 1, 1, 1});
    spline->weights = Array<double>({1, 0.5, 0.5, 1});
    spline->controlPoints = Array<velkdwg::Point2>({{0, 10}, {-2, 7}, {2, 3}, {0, 0}});
    edges->edges->items[0] = line, edges->edges->items[1] = arc;
    edges->edges->items[2] = ellipse, edges->edges->items[3] = spline;
    auto* poly = new velkdwg::HatchLoopRecord;
    poly->flags = 2 | 16;
    poly->vertices = Array<velkdwg::Point2>({{4, 3}, {8, 3}, {8, 6}, {4, 6}});
    // One bulge for each vertex, in the same order. Json looks bulges up by the vertex index, so
    // the two arrays must stay equally long.
    poly->bulges = Array<double>({0.5, 0, -0.25, 0});
    r->loops->items[0] = edges;
    r->loops->items[1] = poly;
    return r;
}

// Every value of two hatch records, as text, for comparing them whole.
std::string Values(const velkdwg::HatchRecord& r)
{
    std::ostringstream o;
    // Seventeen digits tell different doubles apart, so equal text means equal values and not just
    // values that round alike.
    o.precision(17);
    // A null array prints as [], the same as an empty one, so the comparison does not tell these
    // two apart.
    auto reals = [&](const velkdwg::ValueArray<double>* a) {
        o << "[";
        for (int32_t i = 0; a && i < a->count; i++) o << a->items[i] << " ";
        o << "]";
    };
    auto points = [&](const velkdwg::ValueArray<velkdwg::Point2>* a) {
        o << "[";
        for (int32_t i = 0; a && i < a->count; i++)
            o << a->items[i].x << "," << a->items[i].y << " ";
        o << "]";
    };
    // Handle and layer are not part of the text. A copy has a handle of its own and still has to
    // compare equal to its source.
    o << "normal " << r.normal.x << " " << r.normal.y << " " << r.normal.z << " elevation "
      << r.elevation << " pattern " << (r.pattern ? r.pattern : "-") << " solid " << r.solid
      << " style " << r.style << " angle " << r.angle << " scale " << r.scale << " associative "
      << r.associative << " objType " << r.objType << " patternType " << r.patternType << " pixel "
      << r.pixelSize << " double " << r.patternDouble << " seeds ";
    points(r.seeds);
    o << "\ngradient " << r.gradient << " type " << r.gradientType << " one " << r.gradientOneColour
      << " angle " << r.gradientAngle << " shift " << r.gradientShift << " tint " << r.gradientTint
      << " name " << (r.gradientName ? r.gradientName : "-") << " colours [";
    for (int32_t i = 0; r.gradientColours && i < r.gradientColours->count; i++)
        o << r.gradientColours->items[i] << " ";
    o << "] values ";
    reals(r.gradientValues);
    for (int32_t i = 0; r.patternLines && i < r.patternLines->count; i++) {
        const velkdwg::PatternLineRecord* l = r.patternLines->items[i];
        o << "\nline " << l->angle << " " << l->base.x << "," << l->base.y << " " << l->offset.x
          << "," << l->offset.y << " ";
        reals(l->dashes);
    }
    // Loops are printed in their order, so swapped loops count as a difference. Their boundary
    // points do not appear; the tests compare those through GetBoundary.
    for (int32_t i = 0; r.loops && i < r.loops->count; i++) {
        const velkdwg::HatchLoopRecord* l = r.loops->items[i];
        o << "\nloop " << l->flags << " handles [";
        for (int32_t k = 0; l->sources && k < l->sources->count; k++)
            o << l->sources->items[k] << " ";
        o << "] vertices ";
        points(l->vertices);
        reals(l->bulges);
        for (int32_t k = 0; l->edges && k < l->edges->count; k++) {
            const velkdwg::HatchEdgeRecord* e = l->edges->items[k];
            o << "\n  edge " << e->type << " " << e->flags << " " << e->a.x << "," << e->a.y << " "
              << e->b.x << "," << e->b.y << " " << e->radius << " " << e->start << " " << e->end;
            // Degree, knots, weights and control points are printed for splines (type 3) only.
            // Whatever the other kinds hold in these fields does not affect the comparison.
            if (e->type == 3) {
                o << " degree " << e->degree << " ";
                reals(e->knots);
                reals(e->weights);
                points(e->controlPoints);
            }
        }
    }
    return o.str();
}

// What the DXF must hold of a record (hatch_check.py's expectations), angles in radians.
std::string Json(const velkdwg::HatchRecord& r)
{
    std::ostringstream o;
    o.precision(17);
    auto xy = [&](const velkdwg::Point2& p) { o << "[" << p.x << ", " << p.y << "]"; };
    auto reals = [&](const velkdwg::ValueArray<double>* a) {
        o << "[";
        // The separator goes before each element but the first, because JSON allows no trailing
        // comma. The lists further down do the same.
        for (int32_t i = 0; a && i < a->count; i++) o << (i ? ", " : "") << a->items[i];
        o << "]";
    };
    auto points = [&](const velkdwg::ValueArray<velkdwg::Point2>* a) {
        o << "[";
        for (int32_t i = 0; a && i < a->count; i++) {
            o << (i ? ", " : "");
            xy(a->items[i]);
        }
        o << "]";
    };
    // Pattern and gradient name go straight to the stream here, where Values prints a dash for
    // null, so a record passed to Json must have both. FullRecord sets them.
    o << "{\"pattern\": \"" << r.pattern << "\", \"solid\": " << r.solid
      << ", \"style\": " << r.style << ", \"pattern_type\": " << r.patternType
      << ", \"angle\": " << r.angle << ", \"scale\": " << r.scale
      << ", \"double\": " << r.patternDouble << ", \"pixel\": " << r.pixelSize
      << ", \"elevation\": " << r.elevation << ", \"seeds\": ";
    points(r.seeds);
    o << ", \"gradient\": {\"kind\": " << r.objType << ", \"type\": " << r.gradientType
      << ", \"one_colour\": " << r.gradientOneColour << ", \"angle\": " << r.gradientAngle
      << ", \"shift\": " << r.gradientShift << ", \"tint\": " << r.gradientTint << ", \"name\": \""
      << r.gradientName << "\", \"colours\": [";
    for (int32_t i = 0; r.gradientColours && i < r.gradientColours->count; i++)
        o << (i ? ", " : "") << r.gradientColours->items[i];
    o << "], \"values\": ";
    reals(r.gradientValues);
    o << "}, \"lines\": [";
    for (int32_t i = 0; r.patternLines && i < r.patternLines->count; i++) {
        const velkdwg::PatternLineRecord* l = r.patternLines->items[i];
        o << (i ? ", " : "") << "{\"angle\": " << l->angle << ", \"base\": ";
        xy(l->base);
        o << ", \"offset\": ";
        xy(l->offset);
        o << ", \"dashes\": ";
        reals(l->dashes);
        o << "}";
    }
    o << "], \"loops\": [";
    for (int32_t i = 0; r.loops && i < r.loops->count; i++) {
        const velkdwg::HatchLoopRecord* l = r.loops->items[i];
        // A vertex goes out as x, y and bulge together: (4, 3) with bulge 0.5 becomes [4, 3, 0.5].
        // A loop without vertices, like the edge loop, writes an empty list.
        o << (i ? ", " : "") << "{\"flags\": " << l->flags << ", \"vertices\": [";
        for (int32_t k = 0; l->vertices && k < l->vertices->count; k++)
            o << (k ? ", " : "") << "[" << l->vertices->items[k].x << ", "
              << l->vertices->items[k].y << ", " << l->bulges->At(k) << "]";
        o << "], \"edges\": [";
        // An edge has the same keys whatever its type; one without spline arrays writes [] for
        // them.
        for (int32_t k = 0; l->edges && k < l->edges->count; k++) {
            const velkdwg::HatchEdgeRecord* e = l->edges->items[k];
            o << (k ? ", " : "") << "{\"type\": " << e->type << ", \"a\": ";
            xy(e->a);
            o << ", \"b\": ";
            xy(e->b);
            o << ", \"radius\": " << e->radius << ", \"start\": " << e->start
              << ", \"end\": " << e->end << ", \"flags\": " << e->flags
              << ", \"degree\": " << e->degree << ", \"knots\": ";
            reals(e->knots);
            o << ", \"weights\": ";
            reals(e->weights);
            o << ", \"control\": ";
            points(e->controlPoints);
            o << "}";
        }
        o << "]}";
    }
    o << "]}";
    return o.str();
}

// The record's values through the hatch it makes, the stored form, a copy and the record the
// copy makes, unchanged but for what a copy leaves (associated, the associated objects); the
// record's own boundary points stay what the hatch is drawn by. Then the stored hatch and its
// copy go into a DXF 2004 for hatch_check.py, and into a DWG read back.
TEST_F(DwgHatch, EveryCarriedValueGoesThroughToTheFile)
{
    // The handle is drawn from root, so it is free in that drawing and the hatch can be looked up
    // by it after storing.
    const std::unique_ptr<velkdwg::HatchRecord> source =
        FullRecord(int64_t(root.NewHandle()), int64_t(layer));
    // The record stays with the test: it is only lent to CreateEntFromRecord and is read again
    // below for the expected text and the JSON.
    auto* hatch =
        static_cast<CEntHatch*>(CreateEntFromRecord(velkdwg::kRecHatch, source.get(), ms));
    ASSERT_NE(hatch, nullptr);
    ms->AddEntity(hatch);
    ASSERT_EQ(hatch->loops.size(), 2u);
    EXPECT_EQ(hatch->loops[0]->assocObjs, (std::vector<int64_t> {0x2A, 0x2B}));
    EXPECT_EQ(hatch->loops[0]->GetBoundary().size(), 4u);
    ASSERT_NE(dynamic_cast<CEntHatchPolylineLoop*>(hatch->loops[1].get()), nullptr);
    ASSERT_NE(dynamic_cast<CEntHatchEdgeLoop*>(hatch->loops[0].get()), nullptr);
    // MakeExchangeRecord returns a new record that the caller has to delete, which the unique_ptr
    // does here and at each later call.
    std::unique_ptr<velkdwg::EntityRecord> made(hatch->MakeExchangeRecord(nullptr));
    const std::string expected = Values(*source);
    // The library's boundary points are not compared: the loops carry them as they came.
    EXPECT_EQ(Values(static_cast<velkdwg::HatchRecord&>(*made)), expected);

    // The drawing read back belongs to this pointer, and stored points into it, so it has to live
    // until the test is done with the hatch.
    const std::unique_ptr<CRoot> back = ModelFromStored(StoredModel(root));
    ASSERT_NE(back, nullptr);
    auto* stored = dynamic_cast<CEntHatch*>(back->FindByHandle(hatch->GetHandle()));
    ASSERT_NE(stored, nullptr);
    std::unique_ptr<velkdwg::EntityRecord> storedRecord(stored->MakeExchangeRecord(nullptr));
    auto& sr = static_cast<velkdwg::HatchRecord&>(*storedRecord);
    // Stored, a loop has no associated objects; its boundary points stay.
    EXPECT_EQ(sr.loops->items[0]->sources, nullptr) << "the stored loop keeps no handles";
    // The dropped handles are put back by hand, so that everything else can be compared whole with
    // the same expected text.
    sr.loops->items[0]->sources = Array<int64_t>({0x2A, 0x2B});
    EXPECT_EQ(Values(sr), expected);
    EXPECT_EQ(stored->loops[0]->GetBoundary(), hatch->loops[0]->GetBoundary());
    // Storing has to settle: the bytes made from a drawing that was read back must not change when
    // they are read and stored once more.
    EXPECT_EQ(StoredModel(*back), StoredModel(*ModelFromStored(StoredModel(*back))));

    CBlock* model = back->GetModelSpace();
    // The clone gets a new handle from the drawing it goes into. Once it is added, that drawing
    // holds two hatches, the number the DWG must give back further down.
    auto* copy = static_cast<CEntHatch*>(stored->Clone(model, back->NewHandle()));
    model->AddEntity(copy);
    EXPECT_FALSE(copy->associative);
    EXPECT_TRUE(copy->loops[0]->assocObjs.empty());
    std::unique_ptr<velkdwg::EntityRecord> copied(copy->MakeExchangeRecord(nullptr));
    auto& cr = static_cast<velkdwg::HatchRecord&>(*copied);
    EXPECT_EQ(cr.associative, 0);
    // Set to 1 again after the check above, since the expected text was made from an associative
    // hatch.
    cr.associative = 1;
    EXPECT_EQ(cr.loops->items[0]->sources, nullptr);
    cr.loops->items[0]->sources = Array<int64_t>({0x2A, 0x2B});
    EXPECT_EQ(Values(cr), expected);

    // The stored hatch and its copy written out: DXF 2004 for ezdxf, with the values it must
    // find, and DWG 2004, read back through the library.
    const fs::path out = fs::path(ZR_CUSTOM_ARTIFACTS) / "dwghatch";
    fs::create_directories(out);
    // The tree is made after the copy has been added; made earlier, it would hold one hatch
    // instead of two.
    std::unique_ptr<velkdwg::RootRecord> tree(back->MakeRecordTree(DwgExportParams {}));
    ASSERT_NE(tree, nullptr);
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1);
    const fs::path dxf = out / "carried.dxf", dwg = out / "carried.dwg";
    // Output of an earlier run is deleted first, so that a save which writes nothing cannot pass
    // on an old file.
    fs::remove(dxf);
    fs::remove(dwg);
    int32_t flags = 0;
    // Both files come from the same tree with the same version argument, 9. The last argument
    // makes the difference: 1 writes DXF, 0 writes DWG.
    ASSERT_TRUE(SaveRecordTree(binding, dxf.string().c_str(), &flags, tree.get(), 9, 1));
    ASSERT_TRUE(SaveRecordTree(binding, dwg.string().c_str(), &flags, tree.get(), 9, 0));
    // The expectations come from the source record and not from what was read back, so a value
    // lost on the way shows up in the checker. The temporary stream closes the file at the end of
    // the statement.
    std::ofstream(out / "carried.json") << Json(*source) << "\n";
    // The loaded tree is released through DwgFreeData_, not with delete. The pointers gathered in
    // found lead into it, so they may be used only before that call.
    velkdwg::RootRecord* again = binding.DwgLoad_(dwg.string().c_str(), &flags);
    ASSERT_NE(again, nullptr);
    CRoot read;
    std::vector<const velkdwg::HatchRecord*> found;
    // Null entries are passed over, and the kind is tested before the cast because the list can
    // hold entities of other kinds.
    std::function<void(const velkdwg::PtrArray<velkdwg::EntityRecord>*)> walk =
        [&](const velkdwg::PtrArray<velkdwg::EntityRecord>* ents) {
            for (int32_t i = 0; ents && i < ents->count; i++)
                if (ents->items[i] && ents->items[i]->kind == velkdwg::kRecHatch)
                    found.push_back(static_cast<const velkdwg::HatchRecord*>(ents->items[i]));
        };
    // All blocks are walked, not just the model space, so a count of 2 also says that no further
    // hatch turned up in another block.
    for (int32_t i = 0; again->blocks && i < again->blocks->count; i++)
        walk(again->blocks->items[i]->entities);
    ASSERT_EQ(found.size(), 2u);
    // Summing the flags makes the check independent of the order in the file: the stored hatch
    // adds 1 and its copy 0, so the sum must be 1.
    int associated = 0;
    for (const velkdwg::HatchRecord* h : found) {
        associated += h->associative;
        EXPECT_EQ(h->patternType, 2);
        EXPECT_EQ(h->patternDouble, 1);
        EXPECT_DOUBLE_EQ(h->angle, 0.75);
        EXPECT_DOUBLE_EQ(h->scale, 2.5);
        ASSERT_NE(h->seeds, nullptr);
        EXPECT_EQ(h->seeds->count, 2);
        EXPECT_DOUBLE_EQ(h->seeds->At(1).y, 4.5);
    }
    EXPECT_EQ(associated, 1);
    binding.DwgFreeData_(again);
}

}  // namespace dwghatch_test

namespace dwghatch_test {

// AppendPoints adds to the list it is given; starting from an empty one leaves just the points of
// this loop.
std::vector<CPoint3D> PointsOf(const CEntHatchLoopBase& loop)
{
    std::vector<CPoint3D> points;
    loop.AppendPoints(&points);
    return points;
}

// Returns a raw pointer that the caller has to own; the tests wrap it in a unique_ptr at once. The
// bulge of a vertex shapes the segment that leaves it, and that of the last vertex the way back to
// the first.
CEntHatchPolylineLoop* Polyline(std::initializer_list<CEntHatchVertex> vertices)
{
    auto* loop = new CEntHatchPolylineLoop(2);
    loop->vertices = vertices;
    return loop;
}

// Takes the edges over: each pointer ends up owned by curves, so an edge may not be put in two
// loops or deleted by the caller.
CEntHatchEdgeLoop* Edges(std::initializer_list<CEntHatchEdgeBase*> edges)
{
    auto* loop = new CEntHatchEdgeLoop(1);
    for (CEntHatchEdgeBase* e : edges) loop->curves.emplace_back(e);
    return loop;
}

// The boundary points each loop gives: straight polylines their vertices and the first again,
// bulges their arcs from the vertex on, arcs counter-clockwise or (clockwise, the angles
// mirrored) clockwise, elliptic arcs nothing, splines their control points.
TEST_F(DwgHatch, EachPartGivesItsBoundaryPoints)
{
    // Built ahead of the table because its fields are set one by one; the spline case then takes
    // it over. Knots are left empty, as the expected points are just the control points.
    auto* nurb = new CEntHatchNurbEdge;
    nurb->degree = 2;
    nurb->controlPoints = {CPoint2D(0, 0), CPoint2D(1, 2), CPoint2D(3, 0)};
    // A single vertex comes out twice, because the first point is repeated to close the loop, but
    // an empty loop gives no point at all. With bulge 1 from (0, 0) to (2, 0) the arc dips below
    // the x axis and the way back ends at (0, 0), so first and last point are equal. The clockwise
    // arc from 0 to pi/2 is mirrored in the x axis and ends at (0, -1) instead of (0, 1).
    struct Case {
        const char* what;
        std::unique_ptr<CEntHatchLoopBase> loop;
        std::vector<CPoint3D> ends;  // the first and the last point, or every point when exact
        bool exact;
        int side;  // the points between lie at y <= 0 (-1), y >= 0 (1), anywhere (0)
    } cases[] = {
        {"straight",
         std::unique_ptr<CEntHatchLoopBase>(
             Polyline({{CPoint2D(0, 0), 0}, {CPoint2D(1, 0), 0}, {CPoint2D(1, 1), 0}})),
         {CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(1, 1, 0), CPoint3D(0, 0, 0)},
         true,
         0},
        {"one vertex",
         std::unique_ptr<CEntHatchLoopBase>(Polyline({{CPoint2D(2, 3), 0}})),
         {CPoint3D(2, 3, 0), CPoint3D(2, 3, 0)},
         true,
         0},
        {"empty", std::unique_ptr<CEntHatchLoopBase>(Polyline({})), {}, true, 0},
        {"bulge 1",
         std::unique_ptr<CEntHatchLoopBase>(Polyline({{CPoint2D(0, 0), 1}, {CPoint2D(2, 0), 0}})),
         {CPoint3D(0, 0, 0), CPoint3D(0, 0, 0)},
         false,
         -1},
        {"bulge -1",
         std::unique_ptr<CEntHatchLoopBase>(Polyline({{CPoint2D(0, 0), -1}, {CPoint2D(2, 0), 0}})),
         {CPoint3D(0, 0, 0), CPoint3D(0, 0, 0)},
         false,
         1},
        {"arc",
         std::unique_ptr<CEntHatchLoopBase>(
             Edges({new CEntHatchCircArcEdge(CPoint2D(0, 0), 1, 0, kPi / 2, false)})),
         {CPoint3D(1, 0, 0), CPoint3D(0, 1, 0)},
         false,
         1},
        {"clockwise arc",
         std::unique_ptr<CEntHatchLoopBase>(
             Edges({new CEntHatchCircArcEdge(CPoint2D(0, 0), 1, 0, kPi / 2, true)})),
         {CPoint3D(1, 0, 0), CPoint3D(0, -1, 0)},
         false,
         -1},
        {"elliptic arcs",
         std::unique_ptr<CEntHatchLoopBase>(
             Edges({new CEntHatchEllipArcEdge, new CEntHatchEllipArcEdge})),
         {},
         true,
         0},
        {"spline",
         std::unique_ptr<CEntHatchLoopBase>(Edges({nurb})),
         {CPoint3D(0, 0, 0), CPoint3D(1, 2, 0), CPoint3D(3, 0, 0)},
         true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CPoint3D> points = PointsOf(*c.loop);
        // Exact cases compare the whole list, its length included. The cases without points end
        // here too, before front and back are called, which need at least one point.
        if (c.exact) {
            EXPECT_EQ(points, c.ends);
            continue;
        }
        // More than three points shows that the arc was divided into steps and not replaced by its
        // chord. It stops the test before front and back are used on a list that is too short.
        ASSERT_GT(points.size(), 3u);
        EXPECT_LT((points.front() - c.ends.front()).Length(), 1e-9);
        EXPECT_LT((points.back() - c.ends.back()).Length(), 1e-9);
        for (const CPoint3D& p : points) {
            // Multiplying by side lets one check serve both halves: with side -1, a y of -0.5
            // gives 0.5 and passes, while a y of 0.5 gives -0.5 and fails. The small margin allows
            // for rounding where the arc meets the axis.
            EXPECT_GE(p.y * c.side, -1e-9) << p.x << " " << p.y;
            EXPECT_EQ(p.z, 0);
        }
    }
}

// TagWriter writes to a FILE, so the dump goes through a file in a temporary folder and comes back
// as a string that can be compared.
std::string DumpOf(const std::function<void(TagWriter*)>& dump)
{
    TempDir dir("dwghatch");
    const fs::path path = dir.path() / "dump.txt";
    // Binary mode keeps a newline a single byte on Windows; in text mode it would be written as
    // two and the expected strings would not match.
    FILE* f = fopen(path.string().c_str(), "wb");
    EXPECT_NE(f, nullptr);
    TagWriter w {f, 0};
    dump(&w);
    // Closed before reading, as text still in the stream's buffer would otherwise be missing from
    // the result.
    fclose(f);
    return ReadBytes(path);
}

// The loops' dumps whole (a bulge below 1e-10 is no arc and is left out; the edges by kind,
// the associated objects by handle); a hatch without pattern name or gradient still writes both.
TEST_F(DwgHatch, TagDumpsOfLoopsAndHatch)
{
    // The two bulges show where the limit lies: 5e-11 leaves no bulge line, while 1e-10, the limit
    // itself, is still written.
    std::unique_ptr<CEntHatchLoopBase> poly(
        Polyline({{CPoint2D(0, 0), 5e-11}, {CPoint2D(1, 0.5), 1e-10}}));
    // The loop type is dumped in hexadecimal, as 0x12, but handles in decimal: the 0x2A of the
    // edge loop below appears as 42.
    poly->loopType = 0x12;
    EXPECT_EQ(DumpOf([&](TagWriter* w) { poly->TagDump(w); }),
              "<CEntHatchPolylineLoop>\n"
              "\t<CEntHatchLoopBase type=\"0x12\">\n"
              "\t\t<assocObjs nr=\"0\">\n"
              "\t\t</assocObjs>\n"
              "\t</CEntHatchLoopBase>\n"
              "\t<vertices nr=\"2\">\n"
              "\t\t<Vertex>\n"
              "\t\t\t<point>x 0, y 0</point>\n"
              "\t\t</Vertex>\n"
              "\t\t<Vertex>\n"
              "\t\t\t<point>x 1, y 0.5</point>\n"
              "\t\t\t<bulge>1e-10</bulge>\n"
              "\t\t</Vertex>\n"
              "\t</vertices>\n"
              "</CEntHatchPolylineLoop>\n");
    const std::unique_ptr<velkdwg::HatchRecord> r = FullRecord(1, int64_t(layer));
    // Makes just the first loop of the record, without a hatch around it. Its edges have the types
    // 0 to 3 in that order, so the dump must name the four kinds in the same order.
    std::unique_ptr<CEntHatchLoopBase> edges(CEntHatchLoopBase::FromRecord(*r->loops->items[0]));
    EXPECT_EQ(DumpOf([&](TagWriter* w) { edges->TagDump(w); }),
              "<CEntHatchEdgeLoop>\n"
              "\t<CEntHatchLoopBase type=\"0x1\">\n"
              "\t\t<assocObjs nr=\"2\">\n"
              "\t\t\t<handle>42</handle>\n"
              "\t\t\t<handle>43</handle>\n"
              "\t\t</assocObjs>\n"
              "\t</CEntHatchLoopBase>\n"
              "\t<curves nr=\"4\">\n"
              "\t\t<edge>cLineSeg2d</edge>\n"
              "\t\t<edge>cCircArc2d</edge>\n"
              "\t\t<edge>cEllipArc2d</edge>\n"
              "\t\t<edge>cNurbCurve2d</edge>\n"
              "\t</curves>\n"
              "</CEntHatchEdgeLoop>\n");
    // Only the layer is set, so the dump shows what the constructor leaves: solid is true, the
    // pattern type is 1, the lists are empty and the missing name is written as -nil-.
    CEntHatch plain(ms);
    plain.SetLayer(layer);
    const std::string text = DumpOf([&](TagWriter* w) { plain.Dump(w); });
    // With position 0, rfind matches only at the very start of the text. Start and tail are
    // compared apart because the lines of CEntBase between them are not spelled out here.
    EXPECT_EQ(text.rfind("<CEntHatch>\n\t<CEntBase>\n", 0), 0u) << text;
    const std::string tail = "\t</CEntBase>\n"
                             "\t<patternName>-nil-</patternName>\n"
                             "\t<patternType>1</patternType>\n"
                             "\t<CEntHatchGradient>\n"
                             "\t</CEntHatchGradient>\n"
                             "\t<solid>true</solid>\n"
                             "\t<associative>false</associative>\n"
                             "\t<style>0</style>\n"
                             "\t<objType>0</objType>\n"
                             "\t<loops nr=\"0\">\n"
                             "\t</loops>\n"
                             "\t<lines nr=\"0\">\n"
                             "\t</lines>\n"
                             "\t<patternDefs nr=\"0\">\n"
                             "\t</patternDefs>\n"
                             "\t<seedPoints nr=\"0\">\n"
                             "\t</seedPoints>\n"
                             "</CEntHatch>\n";
    // Guards the subtraction below: for a text shorter than the tail the unsigned difference would
    // wrap round to a huge position, and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // With a gradient: its name; with a loop: the loop's dump inside the list.
    auto* made = static_cast<CEntHatch*>(CreateEntFromRecord(velkdwg::kRecHatch, r.get(), ms));
    // This hatch is not added to the model space, so the test has to delete it itself.
    std::unique_ptr<CEntHatch> full(made);
    const std::string fullText = DumpOf([&](TagWriter* w) { full->Dump(w); });
    // The pieces include their tabs and line ends, so nesting and order within each piece are
    // checked too. The patternDefs and seedPoints lists state their number, 2 each, but write no
    // entries, and lines stays at 0 although the record has two pattern lines.
    for (const char* wanted :
         {"\t<patternName>ANSI31</patternName>\n\t<patternType>2</patternType>\n"
          "\t<CEntHatchGradient>\n\t\t<name>CYLINDER</name>\n"
          "\t</CEntHatchGradient>\n\t<solid>false</solid>\n"
          "\t<associative>true</associative>\n\t<style>1</style>\n"
          "\t<objType>1</objType>\n\t<loops nr=\"2\">\n"
          "\t\t<CEntHatchEdgeLoop>\n",
          "\t</loops>\n\t<lines nr=\"0\">\n\t</lines>\n"
          "\t<patternDefs nr=\"2\">\n\t</patternDefs>\n"
          "\t<seedPoints nr=\"2\">\n\t</seedPoints>\n"})
        EXPECT_NE(fullText.find(wanted), std::string::npos) << wanted << "\n" << fullText;
}

// A drawing stored before the hatch's parts had forms of their own (made then, kept as
// data/hatches-v3.bin): a gradient hatch with a hole and a pattern hatch of an edge loop of each
// kind around a polyline loop with a bulge read into today's parts, and are stored again in
// today's form, which reads back the same.
TEST_F(DwgHatch, ADrawingStoredBeforeStillReads)
{
    const fs::path fixture = fs::path(ZR_DWG_FIXTURES) / ".." / ".." / ".." / "custom" /
                             "dwgdirect" / "data" / "hatches-v3.bin";
    // The drawing must outlive the pointers gradient and pattern, which lead to hatches inside it.
    const std::unique_ptr<CRoot> old = ModelFromStored(ReadBytes(fixture));
    ASSERT_NE(old, nullptr);
    const CEntHatch* gradient = nullptr;
    const CEntHatch* pattern = nullptr;
    // Looks the two hatches up by what they are, so their order in the drawing does not matter.
    // The type test comes first, because the static_cast is valid only for a hatch.
    for (const auto& [h, e] : old->GetModelSpace()->GetEntities()) {
        if (e->GetType() != 130) continue;
        // The pattern name decides which pointer is set: SOLID marks the gradient hatch, any other
        // name the pattern hatch. The two asserts after the loop catch a drawing that lacks one of
        // them.
        const auto* hatch = static_cast<const CEntHatch*>(e);
        (hatch->patternName == "SOLID" ? gradient : pattern) = hatch;
    }
    ASSERT_NE(gradient, nullptr);
    ASSERT_NE(pattern, nullptr);

    EXPECT_TRUE(gradient->solid);
    EXPECT_EQ(gradient->style, 1);
    EXPECT_DOUBLE_EQ(gradient->elevation, 0.25);
    EXPECT_EQ(gradient->objType, 1);
    ASSERT_NE(gradient->gradient, nullptr);
    EXPECT_EQ(gradient->gradient->name, "CYLINDER");
    EXPECT_EQ(gradient->gradient->gradientFlag, 0);
    EXPECT_DOUBLE_EQ(gradient->gradient->gradientValue1, 0.5);
    EXPECT_DOUBLE_EQ(gradient->gradient->gradientValue2, 0.25);
    EXPECT_DOUBLE_EQ(gradient->hatchValue2, 0.75);
    ASSERT_EQ(gradient->gradient->stops.size(), 2u);
    EXPECT_TRUE(gradient->gradient->stops[0].color == CColor::Rgb(0, 0, 255));
    EXPECT_TRUE(gradient->gradient->stops[1].color == CColor::Rgb(255, 255, 0));
    // The expected grey is the even mix of the two stops: (0, 0, 255) and (255, 255, 0) average
    // 127.5 in each channel, which rounds up to 128, or 0x80. The mask removes the top byte, which
    // is not compared.
    EXPECT_EQ(gradient->GetGradientFill() & 0xFFFFFF, 0x808080u);
    ASSERT_EQ(gradient->loops.size(), 2u);
    EXPECT_EQ(gradient->loops[0]->loopType, 1);
    EXPECT_EQ(gradient->loops[1]->GetBoundary(),
              (std::vector<CPoint2D> {CPoint2D(40, 40), CPoint2D(60, 40), CPoint2D(60, 60),
                                      CPoint2D(40, 60)}));
    // The hole is taken off the fill: 6400 for the outer loop less 400 for the square from (40,
    // 40) to (60, 60) leaves 6000.
    EXPECT_NEAR(gradient->GetFillArea(), 80 * 80 - 20 * 20, 1e-9);

    EXPECT_FALSE(pattern->solid);
    EXPECT_EQ(pattern->gradient, nullptr);
    EXPECT_DOUBLE_EQ(pattern->hatchValue3, 0.5);
    EXPECT_DOUBLE_EQ(pattern->hatchValue4, 2);
    ASSERT_EQ(pattern->patternDefs.size(), 1u);
    EXPECT_EQ(pattern->patternDefs[0].dashes, (std::vector<double> {0.5, -0.25}));
    ASSERT_EQ(pattern->loops.size(), 2u);
    // The dynamic_cast gives null when the old form was read into another loop class, and the
    // assert then stops the test before the pointer is used. The edges and the polyline loop below
    // are checked the same way.
    const auto* edges = dynamic_cast<const CEntHatchEdgeLoop*>(pattern->loops[0].get());
    ASSERT_NE(edges, nullptr);
    // The count is asserted before the edges are taken by index. They must keep their stored
    // order: line, arc, ellipse, spline.
    ASSERT_EQ(edges->curves.size(), 4u);
    const auto* line = dynamic_cast<const CEntHatchLineEdge*>(edges->curves[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->end == CPoint2D(10, 0));
    const auto* arc = dynamic_cast<const CEntHatchCircArcEdge*>(edges->curves[1].get());
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->clockwise);
    EXPECT_DOUBLE_EQ(arc->radius, 5);
    EXPECT_DOUBLE_EQ(arc->startAngle, -1.5);
    const auto* ellipse = dynamic_cast<const CEntHatchEllipArcEdge*>(edges->curves[2].get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_TRUE(ellipse->point1 == CPoint2D(5, 10));
    EXPECT_TRUE(ellipse->point2 == CPoint2D(5, 0));
    EXPECT_DOUBLE_EQ(ellipse->value1, 0.5);
    EXPECT_DOUBLE_EQ(ellipse->value3, 3.0);
    const auto* spline = dynamic_cast<const CEntHatchNurbEdge*>(edges->curves[3].get());
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(spline->rational);
    EXPECT_EQ(spline->knots, (std::vector<double> {0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(spline->weights, (std::vector<double> {1, 0.5, 0.5, 1}));
    EXPECT_EQ(spline->controlPoints.size(), 4u);
    const auto* poly = dynamic_cast<const CEntHatchPolylineLoop*>(pattern->loops[1].get());
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->vertices.size(), 4u);
    EXPECT_DOUBLE_EQ(poly->vertices[0].bulge, 0.5);
    EXPECT_EQ(poly->GetBoundary().size(), 4u);  // the points it was stored with

    // Stored again in today's form: the same values.
    const std::unique_ptr<CRoot> again = ModelFromStored(StoredModel(*old));
    ASSERT_NE(again, nullptr);
    for (const CEntHatch* h : {gradient, pattern}) {
        // Handles survive storing, so each hatch is matched with its own counterpart and not by
        // its position.
        auto* back = dynamic_cast<CEntHatch*>(again->FindByHandle(h->GetHandle()));
        ASSERT_NE(back, nullptr);
        // Both hatches are turned into records, which lets Values compare them whole without the
        // fields being named once more.
        std::unique_ptr<velkdwg::EntityRecord> a(h->MakeExchangeRecord(nullptr));
        std::unique_ptr<velkdwg::EntityRecord> b(back->MakeExchangeRecord(nullptr));
        EXPECT_EQ(Values(static_cast<velkdwg::HatchRecord&>(*b)),
                  Values(static_cast<velkdwg::HatchRecord&>(*a)));
        // Values does not print the boundary points, so these are compared here loop by loop.
        for (size_t i = 0; i < h->loops.size(); i++)
            EXPECT_EQ(back->loops[i]->GetBoundary(), h->loops[i]->GetBoundary());
    }
}

}  // namespace dwghatch_test
