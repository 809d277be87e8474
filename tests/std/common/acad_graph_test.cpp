// The plan graph of imported drawings on the codec's fixture: line and arc ends through nested,
// rotated and mirrored inserts and MINSERT cells at ezdxf's world coordinates (y turned over,
// scaled), a bulged and a wide LW polyline, the layers that are not drawn, the multiline text's
// format codes, and the import dialog's rules (scale, unit item, the size limit, the margin).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/rs.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "tests/support/report_capture.h"

namespace {

void NoNotice(const char*, const char*, int32_t) { }

class ACad3Graph : public ReportCapture {
protected:
    ACad3Graph() : ReportCapture("acadgraph") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        PutACad3Model(NewACad3Model());
        SetACad3NoticeSink(&NoNotice);
    }
    void TearDown() override
    {
        for (auto& e : data_.ents) ACad3EntDelete(std::move(e));
        if (graph_) DeleteGraph(graph_);
        SetACad3NoticeSink(nullptr);
        PutACad3Model(nullptr);
        ReportCapture::TearDown();
    }
    void Load()
    {
        const std::string path = std::string(ZR_DWG_DATA) + "/entities-2000.dxf";
        ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data_), 1);
        drawing_ = GetACad3DataDrawing(&data_);
        ASSERT_NE(drawing_, nullptr);
        s_ = GetACad3GraphScale(drawing_);
        graph_ = MakeACad3DataGraph(&data_);
        Collect(graph_);
    }
    void Collect(const Graph* g)
    {
        for (; g; g = g->next) {
            if (g->kind == kGCollection) Collect(static_cast<const GCollection*>(g)->first);
            if (g->kind == kGVector) {
                auto* v = static_cast<const GVector*>(g);
                vectors_.push_back({v->start, v->end});
            }
            if (g->kind == kGPath && static_cast<const GPath*>(g)->filled) filled_++;
            if (g->kind == kGRText) texts_.push_back(static_cast<const GRText*>(g)->text);
        }
    }
    // Whether a vector of the graph starts or ends at the drawing point.
    bool HasEnd(double x, double y) const
    {
        for (const auto& [a, b] : vectors_)
            for (PointValue p : {a, b})
                if (std::fabs(p.x - s_ * x) < 1e-9 && std::fabs(p.y + s_ * y) < 1e-9) return true;
        return false;
    }
    ACad3Data data_;
    ACad3DrawingRec* drawing_ = nullptr;
    double s_ = 0;
    Graph* graph_ = nullptr;
    std::vector<std::pair<PointValue, PointValue>> vectors_;
    std::vector<std::string> texts_;
    int filled_ = 0;
};

TEST_F(ACad3Graph, LineAndArcEndsLieAtEzdxfsWorldPointsTurnedOverAndScaled)
{
    Load();
    // The fixture is in millimetres: the plan is in metres.
    EXPECT_NEAR(s_, 0.001, 1e-12);
    // ezdxf's virtual_entities() world points (mirrored arcs through their OCS): a rotated insert
    // nesting a scaled and an x-mirrored one, an x-mirrored rotated insert, the MINSERT's first
    // cell and its 3 x 2 cells 5 apart in x and 4 in y, an insert with attributes.
    struct End {
        double x, y;
    };
    std::vector<End> ends = {{0, 0},
                             {10, 5},
                             {0, 1},
                             {10, 1},
                             {20.896575472168053, 20.896575472168056},
                             {21.931851652578136, 24.76027877732433},
                             {19.48236190979496, 23.346065214951235},
                             {17.67157287525381, 19.45181184141134},
                             {16.67157287525381, 17.719761033842463},
                             {16.30554747146937, 19.085786437626904},
                             {31.40953893117886, 20.513030214988504},
                             {28.590461068821135, 19.486969785011496},
                             {29.486969785011496, 21.40953893117886},
                             {50, 20},
                             {54, 20}};
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 2; row++) {
            const double dx = 5.0 * column, dy = 4.0 * row;
            ends.push_back({39 + dx, 20 + dy});
            ends.push_back({41 + dx, 20 + dy});
            ends.push_back({40 + dx, 21 + dy});
        }
    for (const End& e : ends) EXPECT_TRUE(HasEnd(e.x, e.y)) << e.x << " " << e.y;
    // Not drawn: the lines of the layer that is off and of the frozen one (their starts are
    // points of a mesh too).
    for (double y : {2.0, 3.0}) EXPECT_FALSE(HasEnd(10, y)) << y;
}

TEST_F(ACad3Graph, TheBulgedPolylineSegmentFollowsEzdxfsArcAndTheWideOneIsFilled)
{
    Load();
    // ezdxf's bulge_to_arc of (0, -40) -> (5, -40), bulge 0.5: centre (2.5, -38.125), r 3.125.
    const double cx = 2.5, cy = -38.125, r = 3.125;
    int onArc = 0;
    for (const auto& [a, b] : vectors_) {
        auto on = [&](PointValue p) {
            return std::fabs(std::hypot(p.x / s_ - cx, -p.y / s_ - cy) - r) < 1e-9;
        };
        if (on(a) && on(b) && -a.y / s_ < -38.9 && -b.y / s_ < -38.9) onArc++;
    }
    EXPECT_GE(onArc, 8);
    EXPECT_TRUE(HasEnd(0, -40));
    EXPECT_TRUE(HasEnd(5, -40));
    // The closing segment is thin, back to the first vertex.
    EXPECT_TRUE(HasEnd(5, -35));
    // The second segment (widths 0.1 to 0.2), the trace and the solid are filled.
    EXPECT_GE(filled_, 3);
    // The texts' own strings.
    for (const char* text : {"Text 1", "Aligned"})
        EXPECT_NE(std::find(texts_.begin(), texts_.end(), text), texts_.end()) << text;
}

// A hatch is drawn by its boundary: a full arc edge (also a hair past a full turn) as the
// circle, a clockwise one mirrored into the counter-clockwise range, a spline edge through its
// control points; the leader along its vertices.
TEST_F(ACad3Graph, HatchBoundariesAndTheLeaderAreDrawnAsTheirPathsGo)
{
    Load();
    EXPECT_TRUE(HasEnd(0, -70) && HasEnd(3, -67) && HasEnd(6, -67)) << "the leader";
    ACad3Ent* hatch = nullptr;
    for (auto& e : data_.ents)
        if (e->header.kind == kACad3Hatch && e->payload->hatch) hatch = e.get();
    ASSERT_NE(hatch, nullptr);
    hatch->payload->hatch->elevation = {0, 0, 0};
    const double kTwoPi = 2 * 3.14159265358979323846;
    auto arc = [](double start, double end, int16_t ccw) {
        ACad3HatchEdge e;
        e.type = 2;
        e.radius = 1;
        e.start = start;
        e.end = end;
        e.counterClockwise = ccw;
        return e;
    };
    ACad3HatchEdge spline;
    spline.type = 4;
    spline.controls = {{0, 0}, {1, 2}, {3, 2}};
    const struct {
        ACad3HatchEdge edge;
        std::vector<std::pair<double, double>> ends, notEnds;
    } cases[] = {
        {arc(0, kTwoPi, 1), {{1, 0}, {-1, 0}, {0, -1}}, {}},
        {arc(0, kTwoPi + 1e-11, 1), {{1, 0}, {-1, 0}, {0, -1}}, {}},
        {arc(0.5, 1.0, 0),
         {{std::cos(-1.0), std::sin(-1.0)}, {std::cos(-0.5), std::sin(-0.5)}},
         {{std::cos(0.5), std::sin(0.5)}, {-1, 0}}},
        {spline, {{0, 0}, {1, 2}, {3, 2}}, {{2, 2}}},
    };
    for (const auto& c : cases) {
        ACad3HatchPath path;
        path.flags = 1;
        path.edges = {c.edge};
        hatch->payload->hatch->paths = {path};
        Graph* g = NewGraph();
        AddACad3EntGraph(g, hatch, drawing_, s_);
        vectors_.clear();
        Collect(g);
        DeleteGraph(g);
        for (const auto& [x, y] : c.ends) EXPECT_TRUE(HasEnd(x, y)) << c.edge.type << " " << x;
        for (const auto& [x, y] : c.notEnds) EXPECT_FALSE(HasEnd(x, y)) << c.edge.type << " " << x;
    }
}

TEST_F(ACad3Graph, LayersOffFrozenOfColourZeroOrOfTheProgramsOwn3DAreNotDrawn)
{
    struct Case {
        const char* name;
        int16_t colour;
        int32_t on, frozen;
        int32_t line, insert;  // drawn
    } cases[] = {
        {"Walls", 1, 1, 0, 1, 1},   {"Off", 1, 0, 0, 0, 1},          {"Frozen", 1, 1, 1, 0, 0},
        {"Colour0", 0, 1, 0, 0, 0}, {"A-VLK3D-WOOD", 3, 1, 0, 0, 0}, {"OSTRAVEND3D", 3, 1, 0, 0, 0},
        {"vlk3d", 3, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        ACad3LayerRec layer;
        layer.name = c.name;
        layer.color = c.colour;
        layer.on = c.on;
        layer.frozen = c.frozen;
        ACad3Ent ent;
        ent.header.kind = kACad3Line;
        EXPECT_EQ(IsACad3EntDrawn(&ent, &layer), c.line) << c.name;
        // An insert on a layer that is off still shows its block.
        ent.header.kind = kACad3Insert;
        EXPECT_EQ(IsACad3EntDrawn(&ent, &layer), c.insert) << c.name;
    }
}

TEST_F(ACad3Graph, DamagedMeshesAndSelfInsertingBlocksDrawWhatHoldsTogether)
{
    auto* layer = new ACad3LayerRec;
    layer->name = "Mesh";
    layer->color = 1;
    layer->own = NewACad3Handle(GetACad3Model());
    ASSERT_EQ(AddLayerItem(GetACad3Model(), layer, 0), 1);
    auto ent = [&](int16_t kind) {
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kind;
        e->header.layer = ShareACad3Handle(layer->own);
        e->payload.reset(new ACad3Payload);
        return e;
    };
    auto mesh = [&](int32_t m, int32_t n, size_t vertices) {
        ACad3EntPtr e = ent(kACad3Polyline);
        e->payload->i[3] = m, e->payload->i[4] = n, e->payload->i[5] = 16;
        for (size_t k = 0; k < vertices; k++)
            e->payload->vertices.push_back({{double(k), double(k % 2), 0}, 0});
        return e;
    };
    // Four positions, then one face of the corner numbers (count first).
    auto polyface = [&](std::vector<int32_t> face) {
        ACad3EntPtr e = ent(kACad3Polyline);
        e->payload->i[5] = 64;
        for (int k = 0; k < 4; k++)
            e->payload->vertices.push_back({{double(k), double(k * k), 0}, 192});
        ACad3Vertex f;
        f.flags = 128;
        for (size_t k = 0; k < face.size() && k < 5; k++) f.face[k] = face[k];
        e->payload->vertices.push_back(f);
        return e;
    };
    auto* block = new ACad3BlockRec;
    block->header.name = "SELF";
    block->header.own = NewACad3Handle(GetACad3Model());
    ASSERT_EQ(AddBlockItem(GetACad3Model(), block), 1);
    auto insert = [&] {
        ACad3EntPtr e = ent(kACad3Insert);
        e->payload->block = block->header.own;
        e->payload->d[0] = e->payload->d[1] = e->payload->d[2] = 1;
        return e;
    };
    ACad3EntPtr line = ent(kACad3Line);
    line->payload->p[1] = {1, 1, 0};
    block->ents.push_back(std::move(line));
    block->ents.push_back(insert());
    struct Case {
        const char* what;
        ACad3EntPtr ent;
        size_t vectors;
    };
    std::vector<Case> cases;
    cases.push_back({"3 x 2 mesh: 2 x 2 edges, then 3 x 1", mesh(3, 2, 6), 7});
    cases.push_back({"3 x 2 mesh of 5 vertices", mesh(3, 2, 5), 0});
    cases.push_back({"mesh of no rows", mesh(0, 2, 6), 0});
    cases.push_back({"face 1, 2, -3: no edge from 3", polyface({3, 1, 2, -3}), 2});
    cases.push_back({"face 1, 0, 9, 2: only 2 -> 1", polyface({4, 1, 0, 9, 2}), 1});
    cases.push_back(
        {"face 1, 2, 3, -3: no edge from 3 nor to its repeat", polyface({4, 1, 2, 3, -3}), 2});
    cases.push_back({"face -1, -2, 3, -3: none", polyface({4, -1, -2, 3, -3}), 0});
    cases.push_back({"face of no corners", polyface({0, 1, 2}), 0});
    cases.push_back({"face of a negative count", polyface({-3, 1, 2, 3}), 0});
    cases.push_back({"a block inserting itself: its line once", insert(), 1});
    // A damaged array count would draw for hours: two hundred thousand blocks are expanded, no
    // more (each cell's own insert of the block among them, refused).
    ACad3EntPtr array = insert();
    array->payload->i[0] = array->payload->i[1] = 30000;
    cases.push_back({"an array of 30000 x 30000 cells", std::move(array), 100000});
    for (Case& c : cases) {
        Graph* g = NewGraph();
        AddACad3EntGraph(g, c.ent.get(), nullptr, 1);
        size_t vectors = 0;
        for (Graph* n = static_cast<GCollection*>(g)->first; n; n = n->next)
            vectors += n->kind == kGVector;
        EXPECT_EQ(vectors, c.vectors) << c.what;
        DeleteGraph(g);
        ACad3EntDelete(std::move(c.ent));
    }
}

TEST(ACad3Mtext, FormatCodesAreDroppedAndParagraphsSplitLines)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\\Pcd", {"ab", "cd"}},
        {"a{\\fArial|b0;b}", {"ab"}},
        {"1\\S1/2;", {"1 1/2"}},
        {"x\\S1^2;y", {"x 1^2y"}},
        {"\\A1;left\\~right", {"left right"}},
        {"back\\\\slash\\{\\}", {"back\\slash"}},
        {"\\H2.5x;big\\Lunder\\l", {"bigunder"}},
        {"Wohnen 24,5 m\xb2\\P", {"Wohnen 24,5 m\xb2", ""}},
        {"end\\", {"end"}},
        {"\\fno end", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitACad3MtextText(c.text), c.lines) << c.text;
}

TEST(ACad3Dialog, ScalesUnitsTheSizeLimitAndTheMargin)
{
    struct ScaleCase {
        const char* item;
        const char* text;
        double scale;
    } scales[] = {{"1", "", 1},     {"50", "", 50},    {"100", "7", 100}, {"...", "2.5", 2.5},
                  {"...", "-2", 1}, {"...", "abc", 1}, {"...", "0", 1},   {"...", "1e-11", 1}};
    for (const ScaleCase& c : scales)
        EXPECT_DOUBLE_EQ(ParseACad3Scale(c.item, c.text), c.scale) << c.item << " " << c.text;
    struct UnitCase {
        double metres;
        const char* item;
    } units[] = {{0.001, "1000"},
                 {0.01, "100"},
                 {0.1, "10"},
                 {1, "1"},
                 {0.3048, "3.2808398950"},
                 {0.0254, "39.3700787401"},
                 {0.5, "1000"},
                 {0.0010000001, "1000"}};
    for (const UnitCase& c : units) EXPECT_STREQ(ACad3UnitItemOf(c.metres), c.item) << c.metres;
    struct ItemCase {
        double scale;
        const char* item;
    } items[] = {{1, "1"}, {50 + 5e-11, "50"}, {100, "100"}, {2.5, "..."}, {50.001, "..."}};
    for (const ItemCase& c : items) EXPECT_STREQ(ACad3ScaleItemOf(c.scale), c.item) << c.scale;
    struct ExtentCase {
        double w, h;
        int32_t refused;
    } extents[] = {{40000, 40000, 0},
                   {40000.001, 1, 1},
                   {1, 40000.001, 1},
                   {40000 + 1e-11, 1, 0},
                   {0.001, 0.001, 0}};
    for (const ExtentCase& c : extents)
        EXPECT_EQ(IsACad3ExtentRefused(c.w, c.h), c.refused) << c.w << " " << c.h;
    struct MarginCase {
        double w, h, m;
    } margins[] = {{1, 1, 0.16}, {100, 1, 1.8}, {1, 1000, 18}, {0, 0, 0.16}};
    for (const MarginCase& c : margins)
        EXPECT_NEAR(ACad3FrameMargin(c.w, c.h), c.m, 1e-12) << c.w << " " << c.h;
}

}  // namespace

namespace {

TEST_F(ACad3Graph, TheSamplePlansGraphSpansEzdxfsExtentsInMetres)
{
    const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data_), 1);
    graph_ = MakeACad3DataGraph(&data_);
    Collect(graph_);
    // ezdxf's bbox.extents() of the model space: (-82.954951, -900) to (9082.954951, 7000) mm.
    const RectValue b = GetGraphBounds(graph_);
    EXPECT_NEAR(b.x, -0.082954951, 1e-6);
    EXPECT_NEAR(b.y, -7.0, 1e-6);
    EXPECT_NEAR(b.width, 9.165909903, 1e-6);
    EXPECT_NEAR(b.height, 7.9, 1e-6);
    // The room names without their format codes, the dimensions' measurements, the doors' widths.
    for (const char* text : {"Wohnen 24,5 m\xb2", "Bad 6,1 m\xb2", "5240", "3760", "885", "760"})
        EXPECT_NE(std::find(texts_.begin(), texts_.end(), text), texts_.end()) << text;
}

}  // namespace

namespace {

// The drawings of another CAD program (the shared samples) as the import dialog reads them: every
// release the codec reads (Release 2.10 to 2007) gives as many entities as the codec finds in its
// model space, a polyline's vertices and an insert's attributes counted with it, less the proxies
// and the shapes (whose shape files do not come along; told of by one notice), and a graph of what
// the plan draws; 2010 gives one notice naming the file and the release.
TEST_F(ACad3Graph, TheSharedSamplesLoadIntoAGraphOrAreRefusedWithOneNotice)
{
    std::vector<std::string> notices;
    static std::vector<std::string>* sink = nullptr;
    sink = &notices;
    SetACad3NoticeSink([](const char*, const char* text, int32_t) { sink->push_back(text); });
    const std::filesystem::path folder = ZR_DWG_SAMPLES;
    ASSERT_TRUE(std::filesystem::exists(folder / "example-r14.dwg")) << folder;
    int read = 0, refused = 0;
    std::vector<std::string> empty;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".dwg") continue;
        SCOPED_TRACE(name);
        const bool readable = name.rfind("2010-", 0) != 0;
        notices.clear();
        ACad3Data data;
        const int32_t ok = LoadACad3File(entry.path().string().c_str(), 0, &data);
        EXPECT_EQ(ok, readable ? 1 : 0);
        if (ok) {
            read++;
            // Objects of other programs are told of, and a drawing with nothing to show; nothing
            // else.
            const std::string nothing = GetRs("StdCommon", "DwgInsertNotVisible");
            for (const std::string& n : notices) {
                if (n == nothing) continue;
                EXPECT_EQ(n, GetRs("StdCommon", "ACadLoadedDrawingContainedProxyEntities"));
            }
            EXPECT_EQ(std::count(notices.begin(), notices.end(), nothing),
                      data.ents.empty() ? 1 : 0);
            dwg::Drawing* d = dwg::OpenDrawing(entry.path().string().c_str());
            ASSERT_NE(d, nullptr);
            size_t top = 0;
            for (const dwg::Entity& e : d->blocks[0].entities)
                top += e.kind != dwg::Kind::Vertex && e.kind != dwg::Kind::SeqEnd &&
                       e.kind != dwg::Kind::Attrib && e.kind != dwg::Kind::Proxy &&
                       e.kind != dwg::Kind::Shape;
            dwg::CloseDrawing(d);
            size_t kept = 0;
            for (const auto& e : data.ents) kept += e != nullptr;
            EXPECT_EQ(kept, top);
            Graph* g = MakeACad3DataGraph(&data);
            if (data.ents.empty()) empty.push_back(name);
            EXPECT_EQ(static_cast<GCollection*>(g)->first != nullptr, !data.ents.empty());
            DeleteGraph(g);
        } else {
            refused++;
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_NE(notices[0].find(name), std::string::npos) << notices[0];
            // The file's release named on a line of its own, in English and German.
            EXPECT_NE(notices[0].find('\n'), std::string::npos) << notices[0];
            const std::string release = "AutoCAD 2010";
            EXPECT_NE(notices[0].find(release), std::string::npos) << notices[0];
            notices.clear();
            SetRsLanguage("german");
            ACad3Data german;
            EXPECT_EQ(LoadACad3File(entry.path().string().c_str(), 0, &german), 0);
            SetRsLanguage("");
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_NE(notices[0].find(release), std::string::npos) << notices[0];
            EXPECT_NE(notices[0].find("als DXF"), std::string::npos) << notices[0];
        }
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    }
    EXPECT_EQ(read, 32);
    // These two show nothing: their model space is empty as written (the 2D polyline sample's
    // polylines lie in its dimension arrows' blocks, the Release 2.10 block sample's lines in its
    // blocks).
    EXPECT_EQ(empty.size(), 2u);
    for (const std::string& name : empty)
        EXPECT_TRUE(name == "2000-PolyLine2D.dwg" || name == "r2.10-block.dwg") << name;
    EXPECT_EQ(refused, 1);
}

}  // namespace
