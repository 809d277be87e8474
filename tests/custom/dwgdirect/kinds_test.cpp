// The entity kinds of imported drawings: every kind of the codec's fixtures comes into the
// exchange model with a class of its own, survives the stored form, copies and the record tree,
// and draws what it stands for. The geometry each entity draws is written to
// artifacts/dwgkinds/*.jsonl, where kinds_check.py holds it against ezdxf's reading of the same
// fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/dict.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "tests/custom/dwgdirect/stored.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace dwgkinds_test {

namespace fs = std::filesystem;

class DwgKinds : public ReportCapture {
protected:
    DwgKinds() : ReportCapture("dwgkinds") { }
    fs::path Copy(const fs::path& from) const
    {
        const fs::path to = dir() / ("import" + from.extension().string());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
        return to;
    }
};

// The class of each record code.
const std::map<int32_t, int32_t> kTypeOfCode = {{velkdwg::kRecLine, 104},
                                                {velkdwg::kRecArc, 108},
                                                {velkdwg::kRecCircle, 109},
                                                {velkdwg::kRecEllipse, 110},
                                                {velkdwg::kRecPoint, 111},
                                                {velkdwg::kRecText, 112},
                                                {velkdwg::kRecMText, 113},
                                                {velkdwg::kRecTrace, 114},
                                                {velkdwg::kRecSolid, 115},
                                                {velkdwg::kRecFace, 116},
                                                {velkdwg::kRecPolyline, 117},
                                                {velkdwg::kRec2dPolyline, 118},
                                                {velkdwg::kRec3dPolyline, 119},
                                                {velkdwg::kRecPolyFaceMesh, 120},
                                                {velkdwg::kRecSpline, 128},
                                                {velkdwg::kRecPolygonMesh, 131},
                                                {velkdwg::kRecAttrDef, 133},
                                                {velkdwg::kRecRay, 107},
                                                {velkdwg::kRecXLine, 106},
                                                {velkdwg::kRecDimAligned, 121},
                                                {velkdwg::kRecDimOrdinate, 122},
                                                {velkdwg::kRecDimRotated, 123},
                                                {velkdwg::kRecDimRadial, 124},
                                                {velkdwg::kRecDimDiametric, 125},
                                                {velkdwg::kRecDim2LineAngular, 126},
                                                {velkdwg::kRecDim3PointAngular, 127},
                                                {velkdwg::kRecLeader, 129},
                                                {velkdwg::kRecMLine, 105},
                                                {velkdwg::kRecProxy, 134}};

// With substitutes, the graphics multiline texts show through count too (they come into the
// model in blocks of their own, which an export leaves out).
std::map<int32_t, int> TreeKinds(const velkdwg::RootRecord& r, bool substitutes = true)
{
    std::map<int32_t, int> kinds;
    for (int32_t b = 0; r.blocks && b < r.blocks->count; b++) {
        const velkdwg::BlockRecord* block = r.blocks->items[b];
        for (int32_t i = 0; block && block->entities && i < block->entities->count; i++) {
            const velkdwg::EntityRecord* e = block->entities->items[i];
            kinds[e->kind]++;
            // A proxy's graphics come into a block of their own.
            if (e->kind == velkdwg::kRecProxy)
                if (const auto* g = static_cast<const velkdwg::ProxyRecord*>(e)->graphics)
                    for (int32_t k = 0; k < g->count; k++) kinds[g->items[k]->kind]++;
            if (e->kind == velkdwg::kRecMText && substitutes)
                if (const auto* g = static_cast<const velkdwg::MTextRecord*>(e)->graphics)
                    for (int32_t k = 0; k < g->count; k++) kinds[g->items[k]->kind]++;
        }
    }
    return kinds;
}

std::map<int32_t, int> ModelKinds(const CRoot& root)
{
    std::map<int32_t, int> kinds;
    for (const auto& [h, b] : root.GetBlocks())
        // A polygon mesh's faces, joined in a block of its own, are no entities of the file.
        if (!(b->GetFlags() & CBlock::kNotExported))
            for (const auto& [eh, e] : b->GetEntities()) kinds[e->GetType()]++;
    return kinds;
}

CBoundBox3D Extent(const CEntBase* e)
{
    CBlockInfo info;
    CBoundBox3D box;
    e->AddExtents(&box, info);
    return box;
}

bool SameBox(const CBoundBox3D& a, const CBoundBox3D& b)
{
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    return a.min == b.min && a.max == b.max;
}

std::string Point(const CPoint3D& p)
{
    char s[120];
    std::snprintf(s, sizeof s, "[%.12g, %.12g, %.12g]", p.x, p.y, p.z);
    return s;
}

std::string Points(const std::vector<CPoint3D>& ps)
{
    std::string s = "[";
    for (size_t i = 0; i < ps.size(); i++) s += (i ? ", " : "") + Point(ps[i]);
    return s + "]";
}

std::string Quoted(const std::string& t)
{
    std::string s = "\"";
    for (unsigned char c : t) {
        if (c == '"' || c == '\\')
            s += '\\', s += char(c);
        else if (c < 0x20)
            s += ' ';
        else if (c < 0x80)
            s += char(c);
        else {
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", c);  // the model's texts are code page 1252
            s += u;
        }
    }
    return s + "\"";
}

// One line of what an entity of the drawing's own block shows, by its DXF name.
std::string Describe(const CEntBase* e)
{
    std::ostringstream o;
    o.precision(12);
    std::vector<std::vector<CPoint3D>> strokes, fills;
    const auto* outlined = dynamic_cast<const CEntOutlined*>(e);
    if (outlined) {
        outlined->Outline(&strokes);
        outlined->Fills(&fills);
    }
    std::string strokeList = "[";
    for (size_t i = 0; i < strokes.size(); i++) strokeList += (i ? ", " : "") + Points(strokes[i]);
    strokeList += "]";
    auto head = [&](const char* kind) {
        o << "{\"kind\": \"" << kind << "\", \"strokes\": " << strokeList
          << ", \"fills\": " << fills.size();
    };
    switch (e->GetType()) {
    case 108: {
        const auto* a = static_cast<const CEntArc*>(e);
        head("ARC");
        o << ", \"radius\": " << a->radius << ", \"thickness\": " << a->thickness;
        break;
    }
    case 109:
        head("CIRCLE");
        o << ", \"radius\": " << static_cast<const CEntCircle*>(e)->radius;
        break;
    case 110:
        head("ELLIPSE");
        break;
    case 111:
        head("POINT");
        break;
    case 112:
    case 133: {
        const auto* t = static_cast<const CEntText*>(e);
        head(e->GetType() == 112 ? "TEXT" : "ATTDEF");
        CPoint3D p, u;
        double w;
        t->GetBox(&p, &w, &u);
        o << ", \"text\": " << Quoted(t->text) << ", \"insert\": " << Point(t->position)
          << ", \"align\": " << Point(t->alignment) << ", \"halign\": " << t->horizontalMode
          << ", \"valign\": " << t->verticalMode << ", \"height\": " << t->height
          << ", \"rotation\": " << t->rotation << ", \"width\": " << t->widthFactor
          << ", \"oblique\": " << t->oblique << ", \"shown\": " << Quoted(t->GetShownText());
        break;
    }
    case 113: {
        head("MTEXT");
        o << ", \"lines\": [";
        const std::vector<std::string> lines = static_cast<const CEntMText*>(e)->GetLines();
        for (size_t i = 0; i < lines.size(); i++) o << (i ? ", " : "") << Quoted(lines[i]);
        o << "]";
        break;
    }
    case 114:
    case 115:
        head(e->GetType() == 114 ? "TRACE" : "SOLID");
        o << ", \"corners\": " << Points(static_cast<const CEntTrace*>(e)->GetOutlineCorners());
        break;
    case 116:
        head("3DFACE");
        break;
    case 117:
        head("LWPOLYLINE");
        break;
    case 118:
        head("POLYLINE2D");
        break;
    case 119:
        head("POLYLINE3D");
        break;
    case 131:
        head("POLYMESH");
        break;
    case 120:
        head("POLYFACE");
        break;
    case 128:
        head("SPLINE");
        break;
    case 130: {
        const auto* h = static_cast<const CEntHatch*>(e);
        head("HATCH");
        std::vector<std::vector<CPoint3D>> pattern;
        h->PatternStrokes(&pattern);
        double length = 0;
        for (const auto& st : pattern) length += (st[1] - st[0]).Length();
        o << ", \"solid\": " << (h->solid ? "true" : "false") << ", \"area\": " << h->GetFillArea()
          << ", \"pattern\": " << Quoted(h->patternName) << ", \"pattern_length\": " << length
          << ", \"gradient\": [";
        const std::vector<CEntHatchGradientStop> none;
        const auto& stops = h->gradient ? h->gradient->stops : none;
        for (size_t i = 0; i < stops.size(); i++)
            o << (i ? ", " : "")
              << (stops[i].color.GetRed() << 16 | stops[i].color.GetGreen() << 8 |
                  stops[i].color.GetBlue());
        o << "], \"gradient_fill\": " << (h->gradient ? int64_t(h->GetGradientFill()) : -1);
        break;
    }
    case 106:
    case 107: {
        const auto* x = static_cast<const CEntXLine*>(e);
        o << "{\"kind\": \"" << (e->GetType() == 107 ? "RAY" : "XLINE")
          << "\", \"base\": " << Point(x->base) << ", \"direction\": " << Point(x->direction);
        break;
    }
    case 121:
    case 122:
    case 123:
    case 124:
    case 125:
    case 126:
    case 127: {
        const auto* d = static_cast<const CEntDimension*>(e);
        const CBlock* b = d->GetDimBlock();
        const CBoundBox3D box = Extent(d);
        o << "{\"kind\": \"DIMENSION\", \"type\": " << e->GetType() - 121
          << ", \"block\": " << Quoted(b ? b->GetName() : "")
          << ", \"box\": " << (box.IsEmpty() ? "null" : Points({box.min, box.max}));
        break;
    }
    case 105:
        head("MLINE");
        break;
    case 129: {
        const auto* l = static_cast<const CEntLeader*>(e);
        o << "{\"kind\": \"LEADER\", \"vertices\": " << Points(l->vertices)
          << ", \"type\": " << l->annoType;
        break;
    }
    case 134: {
        // Each entity of its graphics: its DXF kind, colour index and strokes.
        const auto* p = static_cast<const CEntProxyRef*>(e);
        o << "{\"kind\": \"PROXY\", \"dxf\": " << Quoted(p->dxfName) << ", \"graphics\": [";
        int n = 0;
        if (const CBlock* b = p->GetGraphicsBlock())
            for (const auto& [h, g] : b->GetEntities()) {
                std::vector<std::vector<CPoint3D>> ss;
                if (const auto* out = dynamic_cast<const CEntOutlined*>(g)) out->Outline(&ss);
                std::string list = "[";
                for (size_t i = 0; i < ss.size(); i++) list += (i ? ", " : "") + Points(ss[i]);
                o << (n++ ? ", " : "") << "[" << g->GetType() << ", "
                  << (g->GetColor().GetKind() == CColor::INDEX ? g->GetColor().GetIndex() : 256)
                  << ", " << list << "]]";
            }
        o << "]";
        break;
    }
    case 104: {
        const auto* l = static_cast<const CEntLine*>(e);
        o << "{\"kind\": \"LINE\", \"strokes\": [" << Points({l->start, l->end}) << "]";
        break;
    }
    case 101: {
        o << "{\"kind\": \"INSERT\", \"attribs\": [";
        const auto* r = static_cast<const CEntBlockRef*>(e);
        for (size_t i = 0; i < r->values.size(); i++) {
            const CEntAttribute& a = *r->values[i];
            o << (i ? ", " : "") << "[" << Quoted(a.tag) << ", " << Quoted(a.text) << ", "
              << Point(a.position) << ", " << a.flags << "]";
        }
        o << "]";
        break;
    }
    default:
        o << "{\"kind\": \"type " << e->GetType() << "\"";
    }
    o << "}";
    return o.str();
}

// Every kind of the codec's fixtures through the library into the model: each record comes in
// as its class, the whole model comes back from its stored form byte for byte, a copy of every
// entity shows the same, and the model's own record tree holds every kind again (a dimension as
// a reference to its block).
TEST_F(DwgKinds, EveryKindOfTheFixturesComesInAndIsKept)
{
    const fs::path fixtures(ZR_DWG_FIXTURES), samples(ZR_DWG_SAMPLES);
    const fs::path sources[] = {fixtures / "entities-2000.dxf",
                                fixtures / "entities-r12.dxf",
                                fs::path(ZR_SHIPPED_HOME) / "samples" / "dwg" / "flat-plan.dxf",
                                samples / "2000-entities-2d.dwg",
                                samples / "2000-entities-3d.dwg",
                                samples / "example-r14.dwg",
                                fixtures / ".." / ".." / ".." / "custom" / "dwgdirect" / "data" /
                                    "kinds-2004.dxf"};
    const fs::path out = fs::path(ZR_CUSTOM_ARTIFACTS) / "dwgkinds";
    fs::create_directories(out);
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1);
    for (const fs::path& source : sources) {
        SCOPED_TRACE(source.string());
        int32_t flags = 0;
        velkdwg::RootRecord* tree = binding.DwgLoad_(source.string().c_str(), &flags);
        ASSERT_NE(tree, nullptr);
        const std::map<int32_t, int> records = TreeKinds(*tree);
        const std::map<int32_t, int> recordsOut = TreeKinds(*tree, false);
        binding.DwgFreeData_(tree);

        CRoot root;
        std::vector<CBlock*> missing;
        flags = 0;
        CEntBlockRef* placed =
            ImportDwgFile(&root, Copy(source).string().c_str(), &flags, &missing, 1.0);
        ASSERT_NE(placed, nullptr);
        const std::map<int32_t, int> model = ModelKinds(root);
        // Substitute graphics sit in blocks left out of the file's own entities.
        for (const auto& [code, type] : kTypeOfCode) {
            auto r = recordsOut.find(code);
            auto m = model.find(type);
            EXPECT_EQ(m == model.end() ? 0 : m->second, r == recordsOut.end() ? 0 : r->second)
                << "record " << code << " class " << type;
        }

        // The stored form of every class, and copies that keep what each entity shows.
        const std::string stored = StoredModel(root);
        std::unique_ptr<CRoot> back = ModelFromStored(stored);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(StoredModel(*back), stored);
        EXPECT_EQ(ModelKinds(*back), model);
        CBlock* drawing = placed->GetBlock();
        ASSERT_NE(drawing, nullptr);
        std::vector<std::pair<CEntBase*, CEntBase*>> copies;
        for (const auto& [h, e] : drawing->GetEntities())
            copies.push_back({e, e->Clone(drawing, root.NewHandle())});
        for (auto& [e, copy] : copies) {
            ASSERT_NE(copy, nullptr) << e->GetType();
            EXPECT_EQ(copy->GetType(), e->GetType());
            EXPECT_EQ(copy->GetLayerHandle(), e->GetLayerHandle()) << e->GetType();
            EXPECT_EQ(copy->GetLineTypeHandle(), e->GetLineTypeHandle()) << e->GetType();
            EXPECT_TRUE(copy->GetColor() == e->GetColor()) << e->GetType();
            EXPECT_EQ(copy->GetLineweight(), e->GetLineweight()) << e->GetType();
            EXPECT_TRUE(SameBox(Extent(copy), Extent(e))) << e->GetType();
            EXPECT_EQ(Describe(copy), Describe(e));
            delete copy;
        }

        // The model's record tree: every kind again, dimensions as references to their blocks.
        std::unique_ptr<velkdwg::RootRecord> again(root.MakeRecordTree(DwgExportParams {}));
        ASSERT_NE(again, nullptr);
        const std::map<int32_t, int> exported = TreeKinds(*again);
        int dimensions = 0;
        for (const auto& [code, type] : kTypeOfCode) {
            const int had = recordsOut.count(code) ? recordsOut.at(code) : 0;
            if ((type >= 121 && type <= 127) || type == 134) {
                dimensions += type == 134 ? 0 : had;
                continue;
            }
            if (type == 129) {  // leaders have no record of their own: left out, and counted
                EXPECT_EQ(exported.count(code), 0u);
                EXPECT_EQ(CountLeadersLeftOut(root), had);
                continue;
            }
            EXPECT_EQ(exported.count(code) ? exported.at(code) : 0, had) << "record " << code;
        }
        const int refs =
            records.count(velkdwg::kRecBlockRef) ? records.at(velkdwg::kRecBlockRef) : 0;
        const int proxies = records.count(velkdwg::kRecProxy) ? records.at(velkdwg::kRecProxy) : 0;
        // The file's inserts, the dimensions and proxies, and the insert that places the drawing.
        EXPECT_EQ(exported.count(velkdwg::kRecBlockRef) ? exported.at(velkdwg::kRecBlockRef) : 0,
                  refs + dimensions + proxies + 1);

        // Written out as DXF 2000 for ezdxf (kinds_check.py).
        const fs::path written = out / (source.stem().string() + "-exported.dxf");
        fs::remove(written);
        int32_t writeFlags = 0;
        EXPECT_TRUE(
            SaveRecordTree(binding, written.string().c_str(), &writeFlags, again.get(), 8, 1));
        const fs::path dwg = out / (source.stem().string() + "-exported.dwg");
        fs::remove(dwg);
        EXPECT_TRUE(SaveRecordTree(binding, dwg.string().c_str(), &writeFlags, again.get(), 8, 0));
        std::ofstream list(out / (source.stem().string() + ".jsonl"));
        for (const auto& [h, e] : drawing->GetEntities()) list << Describe(e) << "\n";
        EXPECT_TRUE(list.good());
        // The stored model of the first fixture for the reader of the stored form, with the
        // classes it must find in each block.
        if (source == sources[0]) {
            std::ofstream(out / "root.bin", std::ios::binary) << stored;
            std::ofstream kinds(out / "root.txt");
            std::map<std::string, std::vector<const CBlock*>> byName;
            for (const auto& [h, b] : root.GetBlocks()) byName[b->GetName()].push_back(b);
            for (const auto& [name, blocks] : byName)
                for (const CBlock* b : blocks) {
                    std::map<std::string, int> n;
                    for (const auto& [eh, e] : b->GetEntities()) n[GetTypeName(e)]++;
                    kinds << "block " << name << ":";
                    int i = 0;
                    for (const auto& [k, c] : n) kinds << (i++ ? ", " : " ") << k << " " << c;
                    kinds << "\n";
                }
        }
    }
}

// ---- Shapes of the kinds ----

class DwgShapes : public ReportCapture {
protected:
    DwgShapes() : ReportCapture("dwgshapes") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        root.EnsureDefaults();
        ms = root.GetModelSpace();
        // Held by the test: the shapes made and freed here must not free the layer.
        keep.Set(&root, root.FindLayer("0")->GetHandle());
        layer = keep.GetHandle();
    }
    void TearDown() override
    {
        SetDwgShowSwitches(true, true);
        keep.Set(nullptr, 0);
        ReportCapture::TearDown();
    }
    CRoot root;
    CBlock* ms = nullptr;
    DwgHandleRef keep;
    DwgHandle layer = 0;
};

std::vector<CPoint3D> Corners(std::initializer_list<CPoint3D> ps) { return ps; }

// A loop of the type known only by its boundary points, as the library cut them.
void AddPointLoop(CEntHatch* hatch, int32_t type, std::vector<CPoint2D> points)
{
    hatch->AddLoop(CEntHatchLoopBase::Create(type))->boundary = std::move(points);
}

// A solid's corners in drawing order, for the counts a record may bring: four cross over (1, 2,
// 4, 3), a repeated fourth is a triangle, other counts keep their order and fewer than three have
// no area; what has an area is filled and picked inside.
TEST_F(DwgShapes, TraceAndSolidCorners)
{
    const CPoint3D a(0, 0, 0), b(2, 0, 0), c(0, 1, 0), d(2, 1, 0), e(3, 2, 0);
    struct Case {
        std::vector<CPoint3D> corners;
        std::vector<CPoint3D> outline;
    } cases[] = {{Corners({a, b, c, d}), Corners({a, b, d, c})},
                 {Corners({a, b, c, c}), Corners({a, b, c})},
                 {Corners({a, b, c}), Corners({a, b, c})},
                 {Corners({a, b, d, e, c}), Corners({a, b, d, e, c})},
                 {Corners({a, b}), {}},
                 {{}, {}}};
    for (const Case& k : cases) {
        CEntTrace solid(ms, 115);
        solid.SetLayer(layer);
        solid.corners = k.corners;
        const std::vector<CPoint3D> got = solid.GetOutlineCorners();
        ASSERT_EQ(got.size(), k.outline.size()) << k.corners.size();
        for (size_t i = 0; i < got.size(); i++) EXPECT_TRUE(got[i] == k.outline[i]) << i;
        std::vector<std::vector<CPoint3D>> fills;
        solid.Fills(&fills);
        EXPECT_EQ(fills.size(), k.outline.empty() ? 0u : 1u);
        CBlockInfo info;
        EXPECT_EQ(solid.Pick(CPoint2D(1, 0.4), info), k.outline.empty() ? 0 : 1)
            << k.corners.size();
        EXPECT_EQ(solid.Pick(CPoint2D(10, 10), info), 0);
    }
}

// What each kind offers to picking: on, near (2 units either side of a stroke, 4 of a flat
// circle's ring), inside an area, and off; a point without thickness, rays and construction
// lines never; 3D faces and meshes only while their switch is on.
TEST_F(DwgShapes, PicksOfEachKind)
{
    auto arc = std::make_unique<CEntArc>(CPoint3D(0, 0, 0), 10, 0, 1.5707963267948966, 0, 0, ms, 1);
    auto mirrored =
        std::make_unique<CEntArc>(CPoint3D(5, 0, 0), 10, 0, 1.5707963267948966, 0, 0, ms, 2);
    mirrored->normal = CPoint3D(0, 0, -1);  // its plane's x axis runs the other way
    auto wide = std::make_unique<CEntPolyline>(false, 0, 0, ms, 3);
    wide->AddVertex(CPoint3D(0, 0, 0));
    wide->AddVertex(CPoint3D(100, 0, 0));
    wide->constantWidth = 20;
    auto spline = std::make_unique<CEntSpline>(ms);
    spline->controlPoints = {CPoint3D(0, 0, 0), CPoint3D(50, 50, 0), CPoint3D(100, 0, 0)};
    auto fitted = std::make_unique<CEntSpline>(ms);
    fitted->controlPoints = spline->controlPoints;
    fitted->fitPoints = {CPoint3D(0, 0, 0), CPoint3D(100, 0, 0)};
    auto ray = std::make_unique<CEntXLine>(ms, 107);
    auto face = std::make_unique<CEntFace>(ms);
    face->corner[1] = CPoint3D(10, 0, 0);
    face->corner[2] = face->corner[3] = CPoint3D(10, 10, 0);
    face->visibleEdges = 1 | 4;  // the edge from corner 1 (10,0)-(10,10) is hidden
    auto mesh = std::make_unique<CEnt3dPolyline>(ms, 131);
    mesh->mSize = mesh->nSize = 2;
    mesh->points = {CPoint3D(0, 0, 0), CPoint3D(0, 10, 0), CPoint3D(10, 0, 0), CPoint3D(10, 10, 0)};
    auto circle = std::make_unique<CEntCircle>(CPoint3D(50, 50, 0), 10, 0, 0, ms, root.NewHandle());
    auto ellipse = std::make_unique<CEntEllipse>(CPoint3D(0, -50, 0), CPoint3D(20, 0, 0), 0.5, 0,
                                                 3.141592653589793, 0, 0, ms, root.NewHandle());
    auto dot = std::make_unique<CEntPoint>(CPoint3D(30, 30, 0), 0, ms, root.NewHandle());
    auto heavy = std::make_unique<CEnt2dPolyline>(ms);
    heavy->vertices = {{CPoint3D(0, 100, 0)}, {CPoint3D(40, 100, 0)}, {CPoint3D(40, 140, 0)}};
    auto spatial = std::make_unique<CEnt3dPolyline>(ms, 119);
    spatial->points = {CPoint3D(0, 200, 0), CPoint3D(30, 200, 10), CPoint3D(30, 230, 20)};
    auto xline = std::make_unique<CEntXLine>(ms, 106);
    auto shortMesh = std::make_unique<CEnt3dPolyline>(ms, 131);
    shortMesh->mSize = shortMesh->nSize = 3;
    shortMesh->points = mesh->points;  // fewer than 3 x 3: no grid
    struct Case {
        const char* what;
        CEntBase* entity;
        CPoint2D at;
        int32_t hit;
        bool faces;
    } cases[] = {
        {"arc on", arc.get(), CPoint2D(7.0710678, 7.0710678), 1, true},
        {"arc near", arc.get(), CPoint2D(7.0, 8.5), 1, true},
        {"arc off", arc.get(), CPoint2D(-7.07, -7.07), 0, true},
        {"mirrored arc", mirrored.get(), CPoint2D(-12.0710678, 7.0710678), 1, true},
        {"mirrored arc off", mirrored.get(), CPoint2D(12.07, 7.07), 0, true},
        {"wide polyline inside", wide.get(), CPoint2D(50, 8), 1, true},
        {"wide polyline off", wide.get(), CPoint2D(50, 13), 0, true},
        {"spline control polygon", spline.get(), CPoint2D(25, 25), 1, true},
        {"fitted spline off its control polygon", fitted.get(), CPoint2D(25, 25), 0, true},
        {"fitted spline", fitted.get(), CPoint2D(25, 0.5), 1, true},
        {"ray", ray.get(), CPoint2D(0, 0), 0, true},
        {"face edge", face.get(), CPoint2D(5, 0), 1, true},
        {"face hidden edge", face.get(), CPoint2D(10, 5), 0, true},
        {"face switched off", face.get(), CPoint2D(5, 0), 0, false},
        {"mesh column", mesh.get(), CPoint2D(0, 5), 1, true},
        {"mesh switched off", mesh.get(), CPoint2D(0, 5), 0, false},
        {"short mesh", shortMesh.get(), CPoint2D(0, 5), 0, true},
        {"circle on a point of its ring", circle.get(), CPoint2D(60, 50), 1, true},
        {"circle 3.9 units out", circle.get(), CPoint2D(50, 63.9), 1, true},
        {"circle 3.9 units in", circle.get(), CPoint2D(56.1, 50), 1, true},
        {"circle's middle", circle.get(), CPoint2D(50, 50), 0, true},
        {"circle 4 units out", circle.get(), CPoint2D(50, 64), 0, true},
        {"ellipse's top", ellipse.get(), CPoint2D(0, -40), 1, true},
        {"ellipse's missing half", ellipse.get(), CPoint2D(0, -60), 0, true},
        {"point without thickness, never", dot.get(), CPoint2D(30.5, 30.5), 0, true},
        {"2D polyline's second side", heavy.get(), CPoint2D(41, 120), 1, true},
        {"2D polyline open side", heavy.get(), CPoint2D(20, 120), 0, true},
        {"3D polyline in plan", spatial.get(), CPoint2D(30, 215), 1, true},
        {"3D polyline off", spatial.get(), CPoint2D(15, 215), 0, true},
        {"construction line", xline.get(), CPoint2D(5, 0), 0, true},
    };
    for (const Case& c : cases) {
        c.entity->SetLayer(layer);
        SetDwgShowSwitches(true, c.faces);
        CBlockInfo info;
        EXPECT_EQ(c.entity->Pick(c.at, info), c.hit) << c.what;
    }
}

// Thickness and the plane: a thick circle is two rings and a side edge, a thick point a short
// line along its normal, an arc on the other side of its plane runs mirrored, and the bulges of
// a polyline follow their sign.
TEST_F(DwgShapes, PlanesThicknessAndBulges)
{
    CEntCircle ring(CPoint3D(1, 2, 0), 3, 0, 0, ms, 1);
    ring.thickness = 2;
    std::vector<std::vector<CPoint3D>> s;
    ring.Outline(&s);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].size(), 36u);  // radius below 8: steps of 0.18 rad
    EXPECT_NEAR(s[1][5].z, 2, 1e-12);
    EXPECT_TRUE(s[2][0] == CPoint3D(4, 2, 0) && s[2][1] == CPoint3D(4, 2, 2));

    CEntPoint dot(CPoint3D(1, 1, 1), 0, ms, 2);
    dot.thickness = -0.5;
    dot.normal = CPoint3D(0, 0, 2);
    s.clear();
    dot.Outline(&s);
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].size(), 2u);
    EXPECT_TRUE(s[0][1] == CPoint3D(1, 1, 0.5));

    CEntArc back(CPoint3D(1, 0, 0), 1, 0, 1.5707963267948966, 0, 0, ms, 3);
    back.normal = CPoint3D(0, 0, -1);
    s.clear();
    back.Outline(&s);
    EXPECT_TRUE(s[0].front() == CPoint3D(-2, 0, 0)) << Point(s[0].front());
    EXPECT_TRUE(s[0].back() == CPoint3D(-1, 1, 0)) << Point(s[0].back());

    // A half circle bulging each way, and the elevation.
    for (double bulge : {1.0, -1.0}) {
        CEntPolyline p(false, 0, 0, ms, 4);
        p.AddVertex(CPoint3D(0, 0, 0), bulge);
        p.AddVertex(CPoint3D(2, 0, 0));
        p.elevation = 3;
        s.clear();
        p.Outline(&s);
        ASSERT_GT(s[0].size(), 10u);
        for (const CPoint3D& q : s[0]) {
            EXPECT_NEAR(std::hypot(q.x - 1, q.y), 1, 1e-9);
            EXPECT_LE(q.y * bulge, 1e-12);  // a positive bulge turns left, below the chord here
            EXPECT_NEAR(q.z, 3, 1e-12);
        }
    }
}

// Multiline text without its format codes.
TEST_F(DwgShapes, MTextLines)
{
    struct Case {
        const char* contents;
        std::vector<std::string> lines;
    } cases[] = {
        {"Wohnen\\P24,5 m\xB2", {"Wohnen", "24,5 m\xB2"}},
        {"{\\fArial|b1|i0|c0|p34;Bad}\\P{\\H0.7x;klein}", {"Bad", "klein"}},
        {"x\\S1^2;y", {"x1/2y"}},
        {"a\\~b\\\\c\\{d\\}", {"a b\\c{d}"}},
        {"\\LUnder\\l \\Oover\\o", {"Under over"}},
        {"\\P", {"", ""}},
        {"open \\H2", {"open "}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitMTextLines(c.contents), c.lines) << c.contents;
}

// A polyface mesh's visible edges (a negative index hides the edge from its corner, 0 or one
// past the vertices names none), and a mesh of more vertices than its stored form can count
// split into parts that each index at most the limit, every face on the same points.
TEST_F(DwgShapes, PolyfaceEdgesAndParts)
{
    CEntPolyFaceMesh mesh(layer, 0, ms, 0);
    for (int i = 0; i < 10; i++) mesh.vertices.push_back(CPoint3D(i, i * i, 0));
    struct Case {
        CEntPolyFaceMesh::Face face;
        size_t edges;
    } cases[] = {{{{1, 2, 3, 4}}, 4},
                 {{{1, 2, 3, 0}}, 3},
                 {{{1, -2, 3, 3}}, 2},
                 {{{0, 11, 12, -5}}, 0},
                 {{{5, 6, 0, 0}}, 2},
                 {{{-7, -8, -9, 0}}, 0},
                 // A triangle whose repeated third corner hides the closing edge: no stroke
                 // between a corner and its repeat.
                 {{{1, 2, 3, -3}}, 2},
                 {{{1, -2, 3, -3}}, 1},
                 {{{-1, -2, 3, -3}}, 0}};
    for (const Case& c : cases) {
        mesh.faces = {c.face};
        std::vector<std::vector<CPoint3D>> s;
        mesh.Outline(&s);
        EXPECT_EQ(s.size(), c.edges) << c.face.index[0] << " " << c.face.index[1] << " "
                                     << c.face.index[2] << " " << c.face.index[3];
        for (const auto& stroke : s) {
            if (stroke.size() == 2) {
                EXPECT_NE(stroke[0], stroke[1]) << c.face.index[0];
            }
        }
    }
    mesh.faces.clear();
    for (int i = 1; i + 2 <= 10; i++) mesh.faces.push_back({{i, -(i + 1), i + 2, 0}});
    mesh.faces.push_back({{1, 10, 11, 0}});  // 11 names no vertex
    EXPECT_TRUE(SplitPolyFaceMesh(mesh, 10).empty());
    const auto parts = SplitPolyFaceMesh(mesh, 4);
    ASSERT_GT(parts.size(), 1u);
    size_t faces = 0;
    for (const auto& part : parts) {
        EXPECT_LE(part->vertices.size(), 4u);
        EXPECT_EQ(part->GetLayerHandle(), layer);
        for (const auto& f : part->faces) {
            const CEntPolyFaceMesh::Face& was = mesh.faces[faces++];
            for (int c = 0; c < 4; c++) {
                const int32_t k = was.index[c], a = k < 0 ? -k : k;
                if (a < 1 || a > 10) {
                    EXPECT_EQ(f.index[c], 0);
                    continue;
                }
                ASSERT_NE(f.index[c], 0);
                EXPECT_EQ(f.index[c] < 0, k < 0);
                const int32_t b = f.index[c] < 0 ? -f.index[c] : f.index[c];
                EXPECT_TRUE(part->vertices[size_t(b - 1)] == mesh.vertices[size_t(a - 1)]);
            }
        }
    }
    EXPECT_EQ(faces, mesh.faces.size());
}

// An insert taken apart gives its attribute values' texts where it draws them, not its
// definitions' defaults: an exploded door keeps its width.
TEST_F(DwgShapes, AnInsertsAttributeValuesComeWithItsShapes)
{
    struct Sink : CShapeSink {
        std::vector<std::pair<std::string, CPoint3D>> texts;
        void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
        void Text(const CPoint3D& at, const CPoint3D&, const CPoint3D&, const std::string& text,
                  uint32_t) override
        {
            texts.push_back({text, at});
        }
    };
    auto* door = new CBlock("DOOR", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(door);
    door->AddEntity(
        new CEntAttrDef("WIDTH", "Width", "760", 0, 100, layer, 0, door, root.NewHandle()));
    CEntBlockRef ref(door->GetHandle(), CPoint3D(1000, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1),
                     0, layer, 0, ms, root.NewHandle());
    auto value = std::make_unique<CEntAttribute>(ms);
    value->tag = "WIDTH";
    value->text = "885";
    value->position = CPoint3D(1200, 50, 0);
    value->height = 100;
    value->SetLayer(layer);
    ref.values.push_back(std::move(value));
    for (bool withValue : {true, false}) {
        if (!withValue) ref.values.clear();
        Sink sink;
        CBlockInfo info;
        ref.MakeShapes(info, &sink);
        if (!withValue) {
            EXPECT_TRUE(sink.texts.empty()) << sink.texts.front().first;
            continue;
        }
        ASSERT_EQ(sink.texts.size(), 1u);
        EXPECT_EQ(sink.texts[0].first, "885");
        EXPECT_NEAR(sink.texts[0].second.x, 1200, 1e-9);
        EXPECT_NEAR(sink.texts[0].second.y, 50, 1e-9);
    }
}

// What the curves offer to snapping: their strokes' ends, and their centres, the centre of an arc
// on the other side of its plane mirrored; nothing while the layer is not switched to snapping.
TEST_F(DwgShapes, CentresToSnapOnto)
{
    struct Sink : CShapeSink {
        std::vector<CPoint3D> centres, ends;
        void Line(const CPoint3D& a, const CPoint3D& b, uint32_t) override
        {
            ends.push_back(a);
            ends.push_back(b);
        }
        void Centre(const CPoint3D& c, uint32_t) override { centres.push_back(c); }
    };
    CEntCircle circle(CPoint3D(3, 4, 0), 2, layer, 0, ms, 0);
    CEntArc arc(CPoint3D(1, 0, 0), 1, 0, 1.5707963267948966, layer, 0, ms, 0);
    arc.normal = CPoint3D(0, 0, -1);
    CLayer* zero = root.FindLayer("0");
    for (bool snapping : {true, false}) {
        zero->SetSnapTo(snapping);
        Sink sink;
        sink.snappingOnly = true;
        CBlockInfo info;
        circle.MakeShapes(info, &sink);
        arc.MakeShapes(info, &sink);
        if (!snapping) {
            EXPECT_TRUE(sink.centres.empty() && sink.ends.empty());
            continue;
        }
        ASSERT_EQ(sink.centres.size(), 2u);
        EXPECT_TRUE(sink.centres[0] == CPoint3D(3, 4, 0));
        EXPECT_TRUE(sink.centres[1] == CPoint3D(-1, 0, 0));
        // The arc's ends are among its strokes' ends.
        auto has = [&](const CPoint3D& p) {
            for (const CPoint3D& q : sink.ends)
                if (q == p) return true;
            return false;
        };
        EXPECT_TRUE(has(CPoint3D(-2, 0, 0)) && has(CPoint3D(-1, 1, 0)));
    }
    zero->SetSnapTo(false);
}

// The polylines offer every vertex to snap onto: an open one its ends and its corners, a closed
// one each vertex, a bulged piece's corner where it stands.
TEST_F(DwgShapes, PolylinesOfferEachCornerToSnapOnto)
{
    struct Sink : CShapeSink {
        std::vector<CPoint3D> ends;
        void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
        void End(const CPoint3D& p, uint32_t) override { ends.push_back(p); }
    };
    CLayer* zero = root.FindLayer("0");
    zero->SetSnapTo(true);
    auto ends = [](const CEntBase& e) {
        Sink sink;
        sink.snappingOnly = true;
        CBlockInfo info;
        e.MakeShapes(info, &sink);
        return sink.ends;
    };
    auto has = [](const std::vector<CPoint3D>& all, const CPoint3D& p) {
        for (const CPoint3D& q : all)
            if ((q - p).Length() < 1e-12) return true;
        return false;
    };
    const CPoint3D a(0, 0, 0), b(4, 0, 0), c(4, 3, 0), d(0, 3, 0);
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        CEntPolyline light(closed, layer, 0, ms, 0);
        light.AddVertex(a);
        light.AddVertex(b, 0.5);
        light.AddVertex(c);
        light.AddVertex(d);
        CEnt2dPolyline heavy(ms);
        heavy.SetLayer(layer);
        heavy.closed = closed;
        for (const CPoint3D& p : {a, b, c, d}) heavy.vertices.push_back({p});
        CEnt3dPolyline three(ms, 119);
        three.SetLayer(layer);
        three.flags = closed ? 0x100 : 0;
        three.points = {a, b, c, d};
        for (const CEntBase* e :
             {static_cast<const CEntBase*>(&light), static_cast<const CEntBase*>(&heavy),
              static_cast<const CEntBase*>(&three)}) {
            const std::vector<CPoint3D> got = ends(*e);
            for (const CPoint3D& p : {a, b, c, d})
                EXPECT_TRUE(has(got, p)) << e->GetType() << " " << p.x << " " << p.y;
        }
    }
    zero->SetSnapTo(false);
}

// A pattern hatch's strokes: a family of lines clipped to a square with a square hole, then
// dashed one on, one off from the base point; the area counts the hole out. Taken apart, it
// gives its boundary and its strokes.
TEST_F(DwgShapes, HatchPatternWithinItsLoops)
{
    CEntHatch hatch(ms);
    hatch.solid = false;
    AddPointLoop(&hatch, 1, {CPoint2D(0, 0), CPoint2D(10, 0), CPoint2D(10, 10), CPoint2D(0, 10)});
    AddPointLoop(&hatch, 0, {CPoint2D(4, 4), CPoint2D(6, 4), CPoint2D(6, 6), CPoint2D(4, 6)});
    hatch.elevation = 2;
    hatch.patternDefs = {{0, CPoint2D(0, 0.5), CPoint2D(0, 1), {}}};
    EXPECT_NEAR(hatch.GetFillArea(), 96, 1e-9);
    struct Case {
        std::vector<double> dashes;
        double length;
        size_t strokes;
    } cases[] = {{{}, 96, 12}, {{1, -1}, 48, 48}};
    for (const Case& c : cases) {
        hatch.patternDefs[0].dashes = c.dashes;
        std::vector<std::vector<CPoint3D>> s;
        hatch.PatternStrokes(&s);
        double length = 0;
        for (const auto& st : s) {
            length += (st[1] - st[0]).Length();
            EXPECT_NEAR(st[0].z, 2, 1e-12);
            const bool inHole = st[0].y > 4 && st[0].y < 6 && (st[0].x + st[1].x) / 2 > 4 &&
                                (st[0].x + st[1].x) / 2 < 6;
            EXPECT_FALSE(inHole) << st[0].x << " " << st[0].y;
        }
        EXPECT_NEAR(length, c.length, 1e-9) << c.dashes.size();
        EXPECT_EQ(s.size(), c.strokes);
    }
    // Taken apart as drawn: the two loops' 48 of boundary in 8 lines and the dashed strokes; a
    // pattern of dots adds no line.
    struct Sink : CShapeSink {
        double length = 0;
        int lines = 0;
        void Line(const CPoint3D& a, const CPoint3D& b, uint32_t) override
        {
            length += (b - a).Length();
            lines++;
        }
    };
    hatch.SetLayer(layer);
    struct Apart {
        std::vector<double> dashes;
        double length;
        int lines;
    } aparts[] = {{{1, -1}, 48 + 48, 8 + 48}, {{0, -1}, 48, 8}};
    for (const Apart& a : aparts) {
        hatch.patternDefs[0].dashes = a.dashes;
        Sink sink;
        CBlockInfo info;
        hatch.MakeShapes(info, &sink);
        EXPECT_NEAR(sink.length, a.length, 1e-9) << a.dashes[0];
        EXPECT_EQ(sink.lines, a.lines) << a.dashes[0];
    }
    hatch.solid = true;
    std::vector<std::vector<CPoint3D>> none;
    hatch.PatternStrokes(&none);
    EXPECT_TRUE(none.empty());
    Sink solid;
    CBlockInfo info;
    hatch.MakeShapes(info, &solid);
    EXPECT_NEAR(solid.length, 48, 1e-9);
}

// Taken apart for a sink that takes arcs, a flat arc comes as one arc and a circle as two (thick
// ones seen from above too), also through a mirroring transform (which runs them the other way);
// a tilted view gives lines.
TEST_F(DwgShapes, ArcsTakenApartAsArcs)
{
    struct Sink : CShapeSink {
        struct A {
            CPoint3D c;
            double r, a0, a1;
        };
        std::vector<A> arcs;
        int lines = 0;
        void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { lines++; }
        bool Arc(const CPoint3D& c, double r, double a0, double a1, uint32_t) override
        {
            arcs.push_back({c, r, a0, a1});
            return true;
        }
    };
    constexpr double kHalf = 1.5707963267948966;
    CEntArc arc(CPoint3D(1, 2, 0), 1, 0, kHalf, layer, 0, ms, 0);
    CEntCircle circle(CPoint3D(0, 0, 0), 2, layer, 0, ms, 0);
    struct Case {
        CMatrix4x3 m;
        double a0, a1;  // the arc's output angles
        CPoint3D centre;
        double radius;
    } cases[] = {
        {CMatrix4x3(), 0, kHalf, CPoint3D(1, 2, 0), 1},
        {CMatrix4x3(CPoint3D(2, -2, 2), CPoint3D(10, 0, 0)), -kHalf, 0, CPoint3D(12, -4, 0), 2}};
    for (const Case& c : cases) {
        Sink sink;
        CBlockInfo info;
        info.PushTransform(c.m);
        arc.MakeShapes(info, &sink);
        circle.MakeShapes(info, &sink);
        ASSERT_EQ(sink.arcs.size(), 3u);
        EXPECT_EQ(sink.lines, 0);
        EXPECT_TRUE(sink.arcs[0].c == c.centre);
        EXPECT_NEAR(sink.arcs[0].r, c.radius, 1e-12);
        EXPECT_NEAR(sink.arcs[0].a0, c.a0, 1e-12);
        EXPECT_NEAR(sink.arcs[0].a1, c.a1, 1e-12);
        EXPECT_NEAR(sink.arcs[1].a1 - sink.arcs[1].a0 + sink.arcs[2].a1 - sink.arcs[2].a0,
                    4 * kHalf, 1e-12);
    }
    // Seen from above, a thick arc and circle are their arcs too.
    arc.thickness = circle.thickness = 0.5;
    Sink thick;
    CBlockInfo above;
    arc.MakeShapes(above, &thick);
    circle.MakeShapes(above, &thick);
    EXPECT_EQ(thick.arcs.size(), 3u);
    EXPECT_EQ(thick.lines, 0);
    arc.thickness = circle.thickness = 0;
    // Seen from the side: no arc in the output plane.
    Sink tilted;
    CBlockInfo side;
    side.PushTransform(
        CMatrix4x3(CPoint3D(1, 0, 0), CPoint3D(0, 0, 1), CPoint3D(0, 1, 0), CPoint3D(0, 0, 0)));
    arc.MakeShapes(side, &tilted);
    EXPECT_TRUE(tilted.arcs.empty());
    EXPECT_GT(tilted.lines, 2);
}

// The special codes of a single-line text.
TEST_F(DwgShapes, TextCodes)
{
    struct Case {
        std::string in, out;
    } cases[] = {{"45%%d", "45\xB0"},
                 {"%%%", "%"},
                 {"100%", "100%"},
                 {"a%%", "a%%"},
                 {"%%065B", "AB"},
                 {"%%c20 %%p5", "\xD8"
                                "20 \xB1"
                                "5"},
                 {"%%uunder%%U", "under"},
                 {"%%x", "%%x"},
                 {"%%1", "%%1"},
                 {std::string(1000, 'x'), std::string(799, 'x')}};
    for (const Case& c : cases) EXPECT_EQ(DecodeDwgTextCodes(c.in), c.out) << c.in;
    CEntAttrDef def("SIZE", "Size?", "", 0, 1, layer, 0, ms, 0);
    EXPECT_EQ(def.GetShownText(), "SIZE");
    def.text = "%%c80";
    EXPECT_EQ(def.GetShownText(), "\xD8"
                                  "80");
}

// A dimension shows its block: drawn, bounded and picked through it, the pick naming the
// dimension; its copy keeps the block; a block that holds the dimension again is walked once.
TEST_F(DwgShapes, DimensionsShowTheirBlock)
{
    auto* block = new CBlock("*D1", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(block);
    block->AddEntity(
        new CEntLine(CPoint3D(0, 0, 0), CPoint3D(10, 0, 0), layer, 0, block, root.NewHandle()));
    velkdwg::DimensionRecord record(velkdwg::kRecDimRotated);
    record.block = int64_t(block->GetHandle());
    record.measurement = 10;
    record.layer = int64_t(layer);
    auto* dim = new CEntDimension(record, ms);
    ms->AddEntity(dim);
    EXPECT_EQ(dim->GetType(), 123);
    EXPECT_EQ(dim->GetDimBlock(), block);
    CBlockInfo info;
    CBoundBox3D box;
    dim->AddExtents(&box, info);
    EXPECT_TRUE(box.min == CPoint3D(0, 0, 0) && box.max == CPoint3D(10, 0, 0))
        << Points({box.min, box.max});
    root.SetLastHit(nullptr);
    EXPECT_EQ(dim->Pick(CPoint2D(5, 0), info), 1);
    EXPECT_EQ(root.GetLastHit(), dim);
    EXPECT_EQ(dim->Pick(CPoint2D(5, 5), info), 0);
    std::unique_ptr<CEntBase> copy(dim->Clone(ms, root.NewHandle()));
    EXPECT_EQ(static_cast<CEntDimension*>(copy.get())->GetDimBlock(), block);
    EXPECT_DOUBLE_EQ(static_cast<CEntDimension*>(copy.get())->measurement, 10);
    std::unique_ptr<velkdwg::EntityRecord> ref(dim->MakeExchangeRecord(nullptr));
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->kind, velkdwg::kRecBlockRef);
    EXPECT_EQ(static_cast<velkdwg::BlockRefRecord*>(ref.get())->block, int64_t(block->GetHandle()));
    // The block holding the dimension itself.
    velkdwg::DimensionRecord inner(velkdwg::kRecDimAligned);
    inner.block = int64_t(block->GetHandle());
    inner.layer = int64_t(layer);
    block->AddEntity(new CEntDimension(inner, block));
    CBoundBox3D again;
    dim->AddExtents(&again, info);
    EXPECT_TRUE(again.max == CPoint3D(10, 0, 0));
}

// Filled areas and texts into a memory canvas, the drawing's y turned upwards: a solid and a
// wide polyline are filled, a text of 10 units (12 pixels in Arial) stands on its base line, a
// multiline text gives a line per paragraph, and a text below 4 pixels is not drawn.
TEST_F(DwgShapes, FillsAndTextsOnTheScreen)
{
    MemCanvas canvas(100, 100);
    CBlockInfo info;
    info.PushTransform(CMatrix4x3(CPoint3D(1, -1, 1), CPoint3D(0, 100, 0)));
    auto draw = [&](CEntBase* e, RECT* ink) {
        canvas.Fill(kWhite);
        e->SetLayer(layer);
        e->Draw(canvas.px, kEntOutputScreen, info, nullptr);
        return canvas.InkBox(ink);
    };
    RECT ink;
    CEntTrace solid(ms, 115);
    solid.corners = {CPoint3D(10, 80, 0), CPoint3D(30, 80, 0), CPoint3D(10, 90, 0),
                     CPoint3D(30, 90, 0)};
    ASSERT_TRUE(draw(&solid, &ink));
    EXPECT_NE(canvas.At(20, 15), kWhite);  // inside, not only on the outline
    EXPECT_TRUE(ink.left == 10 && ink.top == 10 && ink.right >= 29 && ink.bottom >= 19);
    CEntPolyline band(false, 0, 0, ms, 0);
    band.AddVertex(CPoint3D(40, 80, 0));
    band.AddVertex(CPoint3D(80, 80, 0));
    band.constantWidth = 8;
    ASSERT_TRUE(draw(&band, &ink));
    EXPECT_NE(canvas.At(60, 17), kWhite);
    EXPECT_NE(canvas.At(60, 23), kWhite);
    EXPECT_EQ(canvas.At(60, 26), kWhite);

    CEntText text("Bad", CPoint3D(40, 50, 0), 0, 10, 0, layer, ms, 0);
    ASSERT_TRUE(draw(&text, &ink));
    EXPECT_GE(ink.left, 40);
    EXPECT_LE(ink.left, 43);
    EXPECT_LE(ink.bottom, 51);  // on the base line at y 50
    EXPECT_GE(ink.bottom, 48);
    EXPECT_LE(ink.top, 42);  // the capital B stands about 9 pixels high
    EXPECT_GE(ink.top, 36);
    EXPECT_GT(ink.right, 55);
    // Right-justified on its second point: the text ends there.
    text.horizontalMode = 2;
    text.alignment = CPoint3D(90, 50, 0);
    ASSERT_TRUE(draw(&text, &ink));
    EXPECT_LE(ink.right, 91);
    EXPECT_GE(ink.right, 85);
    // Its width factor widens it; turned a quarter upwards, its box turns with it.
    text.horizontalMode = 0;
    RECT plain;
    ASSERT_TRUE(draw(&text, &plain));
    struct Turn {
        double widthFactor, rotation;
    } turns[] = {{2, 0}, {0.5, 0}, {1, 1.5707963267948966}, {2, 1.5707963267948966}};
    for (const Turn& t : turns) {
        text.widthFactor = t.widthFactor;
        text.rotation = t.rotation;
        ASSERT_TRUE(draw(&text, &ink)) << t.widthFactor << " " << t.rotation;
        const double length = (plain.right - plain.left) * t.widthFactor;
        const LONG along = t.rotation == 0 ? ink.right - ink.left : ink.bottom - ink.top;
        EXPECT_NEAR(double(along), length, 2.0) << t.widthFactor << " " << t.rotation;
        if (t.rotation != 0) {
            // Standing on its base line at x 40, reading upwards from y 50.
            EXPECT_NEAR(double(ink.bottom), 50 - (plain.left - 40) * t.widthFactor, 1.5)
                << t.widthFactor;
            EXPECT_NEAR(double(ink.right), 40 - (50 - plain.bottom), 1.5) << t.widthFactor;
        }
    }
    text.widthFactor = 1;
    text.rotation = 0;
    // Leaning 30 degrees to the right: the capitals' tops reach further right, their feet stay.
    text.oblique = 0.5235987755982988;
    ASSERT_TRUE(draw(&text, &ink));
    EXPECT_NEAR(double(ink.left), plain.left, 1.5);
    EXPECT_NEAR(double(ink.right), plain.right + (50 - plain.top) * 0.57735, 2.0);
    text.oblique = 0;
    CEntText small("Bad", CPoint3D(40, 50, 0), 0, 3, 0, layer, ms, 0);
    EXPECT_FALSE(draw(&small, &ink));  // 3.6 pixels

    CEntMText two(ms);
    two.contents = "Wohnen\\P{\\H0.7x;24,5 m\xB2}";
    two.position = CPoint3D(10, 60, 0);
    two.height = 8;
    ASSERT_TRUE(draw(&two, &ink));
    EXPECT_GE(ink.top, 40);  // below the insertion point at y 40, its first line's top
    EXPECT_LE(ink.top, 43);
    EXPECT_GE(ink.bottom, 40 + 8 + 13);  // the second line 5/3 of the height lower
    info.PopTransform();
}

// A text's lean comes back from the stored form and from a copy; a lean beyond 80 degrees in a
// record is taken as none.
TEST_F(DwgShapes, ObliqueTextsAreKept)
{
    auto* text = new CEntText("Flur", CPoint3D(1, 2, 0), 0, 10, 0, layer, ms, root.NewHandle());
    text->oblique = -0.25;
    ms->AddEntity(text);
    const std::unique_ptr<CRoot> back = ModelFromStored(StoredModel(root));
    ASSERT_NE(back, nullptr);
    int found = 0;
    for (const auto& [h, e] : back->GetModelSpace()->GetEntities())
        if (e->GetType() == kDwgEntText) {
            EXPECT_EQ(static_cast<const CEntText*>(e)->oblique, -0.25);
            found++;
        }
    EXPECT_EQ(found, 1);
    std::unique_ptr<CEntBase> copy(text->Clone(ms, 0));
    EXPECT_EQ(static_cast<CEntText*>(copy.get())->oblique, -0.25);
    velkdwg::TextRecord r;
    r.height = 1;
    for (auto [lean, kept] : {std::pair {0.5, 0.5}, std::pair {1.5, 0.0}, std::pair {-1.5, 0.0}}) {
        r.oblique = lean;
        EXPECT_EQ(CEntText(r, ms).oblique, kept) << lean;
    }
}

// A room's name, a text with the degree code, a widened and a leant text and a solid into a PDF
// page (20 output units to the point, the drawing's y turned): kinds_check.py reads the texts
// back with pdftotext (the widened word twice as wide), finds the lean and the solid filled in
// poppler's rendering.
TEST_F(DwgShapes, TextsAndFillsIntoPdf)
{
    const fs::path out = fs::path(ZR_CUSTOM_ARTIFACTS) / "dwgkinds";
    fs::create_directories(out);
    const fs::path file = out / "kinds.pdf";
    fs::remove(file);
    CEntMText room(ms);
    room.contents = "Wohnen 24,5 m\xB2\\PK\xFC"
                    "che";
    room.position = CPoint3D(100, 700, 0);
    room.height = 12;
    CEntText angle("45%%d", CPoint3D(100, 600, 0), 0, 12, 0, layer, ms, 0);
    // The same word plain and twice as wide, and upright strokes leant by 0.5 radians.
    CEntText plain("Flur", CPoint3D(100, 500, 0), 0, 12, 0, layer, ms, 0);
    CEntText wide("Flur", CPoint3D(100, 450, 0), 0, 12, 0, layer, ms, 0);
    wide.widthFactor = 2;
    CEntText lean("IIIII", CPoint3D(100, 380, 0), 0, 30, 0, layer, ms, 0);
    lean.oblique = 0.5;
    CEntTrace solid(ms, 115);
    solid.corners = {CPoint3D(300, 500, 0), CPoint3D(400, 500, 0), CPoint3D(300, 600, 0),
                     CPoint3D(400, 600, 0)};
    // A solid hatch with a hole.
    CEntHatch hatch(ms);
    AddPointLoop(&hatch, 1,
                 {CPoint2D(450, 500), CPoint2D(550, 500), CPoint2D(550, 600), CPoint2D(450, 600)});
    AddPointLoop(&hatch, 0,
                 {CPoint2D(480, 530), CPoint2D(520, 530), CPoint2D(520, 570), CPoint2D(480, 570)});
    hatch.SetLayer(layer);
    room.SetLayer(layer);
    solid.SetLayer(layer);
    // Curves in the lower part of the page, 0.5 mm wide: a circle, a half arc, a spline through
    // its fit points and a polyline whose bulge is a half circle below its chord.
    const DwgHandle cont = root.FindLineType("Continuous")->GetHandle();
    CEntCircle circle(CPoint3D(150, 200, 0), 50, layer, cont, ms, 0);
    CEntArc arc(CPoint3D(350, 200, 0), 40, 0, 3.141592653589793, layer, cont, ms, 0);
    CEntSpline spline(ms);
    spline.SetLayer(layer);
    spline.fitPoints = {CPoint3D(100, 60, 0), CPoint3D(200, 110, 0), CPoint3D(300, 60, 0)};
    spline.controlPoints = {CPoint3D(100, 60, 0), CPoint3D(200, 160, 0), CPoint3D(300, 60, 0)};
    CEntPolyline bulged(false, layer, cont, ms, 0);
    bulged.AddVertex(CPoint3D(550, 150, 0), 1);
    bulged.AddVertex(CPoint3D(450, 150, 0));
    for (CEntBase* e : std::initializer_list<CEntBase*> {&circle, &arc, &spline, &bulged})
        e->SetLineweight(50);
    ZrSetPdfLibraryFile(nullptr);
    ZrPdfSetRealPageSize(595.28, 841.89);
    ZrPdfSetPageWidth(555.28);
    ZrPdfSetPageHeight(801.89);
    ZrPdfSetPageMargins(20, 20);
    ASSERT_EQ(ZrPdfOpen(file.string().c_str(), 0), 1);
    PixWindowRec* px = ZrPdfNewPixWindow();
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    CBlockInfo info;
    // Points of the drawing to output units: y turned, 20 units to the point.
    info.PushTransform(CMatrix4x3(CPoint3D(20, -20, 20), CPoint3D(0, 20 * 800, 0)));
    for (CEntBase* e : std::initializer_list<CEntBase*> {
             &room, &angle, &plain, &wide, &lean, &solid, &hatch, &circle, &arc, &spline, &bulged})
        e->Draw(px, kEntOutputPdf, info, nullptr);
    info.PopTransform();
    ZrPdfEndPage();
    ZrPdfDeletePixWindow(px);
    ZrPdfClose();
    EXPECT_GT(fs::file_size(file), 0u);
}

}  // namespace dwgkinds_test

namespace dwgkinds_test {

std::string DumpText(const CEntBase& e)
{
    TempDir dir("dwgkinds");
    const fs::path path = dir.path() / "dump.txt";
    FILE* f = std::fopen(path.string().c_str(), "wb");
    EXPECT_NE(f, nullptr);
    XmlDumpContext w {f, 0};
    e.Dump(&w);
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A leader is carried: every field survives the stored form (its annotation type in 16 bits)
// and a copy; it draws, bounds and picks nothing, dumps its vertex count, and has no record.
TEST_F(DwgShapes, LeadersAreCarried)
{
    struct Case {
        int32_t type, stored;
    } cases[] = {{3, 3}, {70000, 4464}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CRoot model;
        model.EnsureDefaults();
        velkdwg::LeaderRecord r(model.NewHandle());
        r.layer = int64_t(model.FindLayer("0")->GetHandle());
        r.firstRef = 0x51, r.secondRef = 0x77;
        r.vertices = new velkdwg::ValueArray<velkdwg::Point3>(3);
        r.vertices->items[0] = {0, -70, 0}, r.vertices->items[1] = {3, -67, 0};
        r.vertices->items[2] = {6, -67, 0};
        r.annoHeight = 2.5, r.annoWidth = 7.25, r.annoType = c.type;
        auto* leader = static_cast<CEntLeader*>(
            CreateEntFromRecord(velkdwg::kRecLeader, &r, model.GetModelSpace()));
        ASSERT_NE(leader, nullptr);
        model.GetModelSpace()->AddEntity(leader);
        EXPECT_EQ(CountLeadersLeftOut(model), 1);
        std::unique_ptr<CRoot> back = ModelFromStored(StoredModel(model));
        ASSERT_NE(back, nullptr);
        const auto& ents = back->GetModelSpace()->GetEntities();
        auto it = ents.find(DwgHandle(r.handle));
        ASSERT_NE(it, ents.end());
        ASSERT_EQ(it->second->GetType(), 129);
        std::unique_ptr<CEntBase> copy(it->second->Clone(ms, root.NewHandle()));
        ASSERT_NE(copy, nullptr);
        for (const CEntBase* e : {it->second, copy.get()}) {
            const auto* l = static_cast<const CEntLeader*>(e);
            EXPECT_EQ(Points(l->vertices), "[[0, -70, 0], [3, -67, 0], [6, -67, 0]]");
            EXPECT_EQ(l->annoType, c.stored);
            EXPECT_DOUBLE_EQ(l->annoHeight, 2.5);
            EXPECT_DOUBLE_EQ(l->annoWidth, 7.25);
            EXPECT_EQ(l->GetFirstRef(), DwgHandle(0x51));
            EXPECT_EQ(l->GetSecondRef(), DwgHandle(0x77));
            EXPECT_EQ(l->GetLayerHandle(), leader->GetLayerHandle());
            EXPECT_TRUE(Extent(l).IsEmpty());
            CBlockInfo info;
            EXPECT_EQ(l->Pick(CPoint2D(3, -67), info), 0);
            EXPECT_EQ(l->MakeExchangeRecord(new velkdwg::ExportContext {}), nullptr);
        }
    }
    CEntLeader five(ms);
    for (int i = 0; i < 5; i++) five.vertices.push_back(CPoint3D(i, 0, 0));
    const std::string dump = DumpText(five);
    EXPECT_NE(dump.find("<vertices nr=\"5\">"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("x 4"), std::string::npos) << dump;
    EXPECT_NE(dump.find("<annoType>0</annoType>"), std::string::npos) << dump;
}

// A multiline's element lines lie at the vertices plus the miters times each element's first
// segment parameter, as many as its style has elements (the style's own offsets and the scale
// play no part); closed ones run back to the first vertex; a vertex lacking an element's
// parameters leaves it out there; the record, the stored form and a copy keep every field.
TEST_F(DwgShapes, MultilineElementLines)
{
    auto* dict = new CDictionary(&root);
    root.SetDictionary(dict);
    velkdwg::MLineStyleRecord sr(int64_t(root.NewHandle()));
    sr.name = velkdwg::CopyRecordText("Wall");
    sr.elements = new velkdwg::PtrArray<velkdwg::MLineElementRecord>(2);
    for (int i = 0; i < 2; i++) {
        sr.elements->items[i] = new velkdwg::MLineElementRecord;
        sr.elements->items[i]->offset = 40.0 * (i + 1);  // not used
        sr.elements->items[i]->color = {1, 0, 0, 0, 0, int16_t(i ? 5 : 1), 0};
    }
    auto* style = new CMLineStyle(dict, sr);
    dict->AddNode("Wall", style);
    using Segs = std::vector<std::vector<double>>;
    auto make = [&](std::vector<CPoint3D> points, Segs segs, int32_t flags) {
        velkdwg::MLineRecord r(int64_t(root.NewHandle()));
        r.layer = int64_t(layer);
        r.style = sr.handle;
        r.scale = 20;
        r.justification = 2;
        r.flags2 = flags;
        r.vertices = new velkdwg::PtrArray<velkdwg::MLineVertexRecord>(int32_t(points.size()));
        for (size_t j = 0; j < points.size(); j++) {
            auto* v = new velkdwg::MLineVertexRecord;
            r.vertices->items[j] = v;
            v->point = {points[j].x, points[j].y, points[j].z};
            v->axis = {1, 0, 0};
            v->miter = {0, 1, 0};
            v->parameters =
                new velkdwg::PtrArray<velkdwg::MLineParametersRecord>(int32_t(segs[j].size()));
            for (size_t k = 0; k < segs[j].size(); k++) {
                auto* p = new velkdwg::MLineParametersRecord;
                v->parameters->items[k] = p;
                p->segments = new velkdwg::ValueArray<double>(2);
                p->segments->items[0] = segs[j][k];
                p->segments->items[1] = 9;
                if (k == 1) p->areaFills = new velkdwg::ValueArray<double>(3);
            }
        }
        auto* m = static_cast<CEntMLine*>(CreateEntFromRecord(velkdwg::kRecMLine, &r, ms));
        EXPECT_NE(m, nullptr);
        ms->AddEntity(m);
        return m;
    };
    auto outline = [](const CEntOutlined* e) {
        std::vector<std::vector<CPoint3D>> s;
        e->Outline(&s);
        std::string t;
        for (const auto& l : s) t += Points(l);
        return t;
    };
    struct Case {
        const char* what;
        std::vector<CPoint3D> points;
        Segs segs;
        int32_t flags;
        std::string lines;
    } cases[] = {
        {"open",
         {{0, 0, 0}, {10, 0, 0}},
         {{0.5, -0.5}, {0.5, -0.5}},
         0,
         "[[0, 0.5, 0], [10, 0.5, 0]][[0, -0.5, 0], [10, -0.5, 0]]"},
        {"closed",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
         {{1, 0}, {1, 0}, {1, 0}},
         1,
         "[[0, 1, 0], [10, 1, 0], [10, 11, 0], [0, 1, 0]][[0, 0, 0], [10, 0, 0], [10, 10, 0], "
         "[0, 0, 0]]"},
        {"short",
         {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
         {{1, 2}, {1}, {}},
         0,
         "[[0, 1, 0], [10, 1, 0]][[0, 2, 0]]"},
        {"one vertex", {{0, 0, 0}}, {{1, 2}}, 0, "[[0, 1, 0]][[0, 2, 0]]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEntMLine* m = make(c.points, c.segs, c.flags);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetElementCount(), 2);
        EXPECT_EQ(outline(m), c.lines);
        std::unique_ptr<velkdwg::EntityRecord> rec(m->MakeExchangeRecord(nullptr));
        ASSERT_NE(rec, nullptr);
        ASSERT_EQ(rec->kind, velkdwg::kRecMLine);
        const auto* mr = static_cast<const velkdwg::MLineRecord*>(rec.get());
        EXPECT_EQ(mr->justification, 2);
        EXPECT_EQ(mr->flags2, c.flags);
        EXPECT_EQ(mr->style, sr.handle);
        std::unique_ptr<CEntBase> again(CreateEntFromRecord(velkdwg::kRecMLine, rec.get(), ms));
        std::unique_ptr<CEntBase> copy(m->Clone(ms, root.NewHandle()));
        for (const CEntBase* e : {again.get(), copy.get()}) {
            ASSERT_NE(e, nullptr);
            const auto* x = static_cast<const CEntMLine*>(e);
            EXPECT_EQ(outline(x), c.lines);
            EXPECT_EQ(x->justification, 2);
            EXPECT_DOUBLE_EQ(x->scale, 20);
            ASSERT_EQ(x->vertices.size(), c.points.size());
            if (c.segs[0].size() > 1) {
                EXPECT_EQ(x->vertices[0].parameters[1].areaFills.size(), 3u);
                EXPECT_EQ(x->vertices[0].parameters[1].segments.size(), 2u);
            }
        }
    }
    // Picked on an element line only, and the stored form brings every field back.
    CEntMLine* open = make({{0, 0, 0}, {10, 0, 0}}, {{0.5, -0.5}, {0.5, -0.5}}, 0);
    CBlockInfo info;
    EXPECT_EQ(open->Pick(CPoint2D(5, 0.5), info), 1);
    EXPECT_EQ(open->Pick(CPoint2D(5, -0.5), info), 1);
    EXPECT_EQ(open->Pick(CPoint2D(5, 5), info), 0);
    CBoundBox3D box = Extent(open);
    EXPECT_EQ(Points({box.min, box.max}), "[[0, -0.5, 0], [10, 0.5, 0]]");
    const std::string stored = StoredModel(root);
    std::unique_ptr<CRoot> back = ModelFromStored(stored);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(StoredModel(*back), stored);
    const auto& ents = back->GetModelSpace()->GetEntities();
    auto it = ents.find(open->GetHandle());
    ASSERT_NE(it, ents.end());
    ASSERT_EQ(it->second->GetType(), 105);
    EXPECT_EQ(outline(static_cast<const CEntMLine*>(it->second)), outline(open));
    EXPECT_EQ(static_cast<const CEntMLine*>(it->second)->justification, 2);
    // Without its style a multiline shows nothing, and keeps its vertices.
    velkdwg::MLineRecord lost(int64_t(root.NewHandle()));
    lost.style = 0x7fff0;
    lost.vertices = new velkdwg::PtrArray<velkdwg::MLineVertexRecord>(1);
    lost.vertices->items[0] = new velkdwg::MLineVertexRecord;
    CEntMLine orphan(lost, ms);
    EXPECT_EQ(orphan.GetElementCount(), 0);
    EXPECT_EQ(outline(&orphan), "");
    EXPECT_EQ(orphan.vertices.size(), 1u);
}

}  // namespace dwgkinds_test

namespace dwgkinds_test {

// A proxy shows its graphics through a "*P" block of its own: drawn, bounded and picked through
// it (the pick naming the proxy); two proxies get two blocks of that name; a copy shares the
// block; the record it goes out as is a reference to the block; its names, a missing one too,
// survive the stored form; without graphics it shows nothing yet still goes out.
TEST_F(DwgShapes, ProxiesShowTheirGraphicsBlock)
{
    auto make = [&](bool graphics, const char* className) {
        velkdwg::ProxyRecord r(int64_t(root.NewHandle()));
        r.layer = int64_t(layer);
        r.dxfName = velkdwg::CopyRecordText("ACAD_TABLE");
        r.className = velkdwg::CopyRecordText(className);
        if (graphics) {
            r.graphics = new velkdwg::PtrArray<velkdwg::EntityRecord>(2);
            auto* l = new velkdwg::LineRecord(int64_t(root.NewHandle()));
            l->layer = int64_t(layer);
            l->start = {0, 0, 0}, l->end = {10, 0, 0};
            auto* c = new velkdwg::CircleRecord(int64_t(root.NewHandle()));
            c->layer = int64_t(layer);
            c->centre = {20, 0, 0}, c->radius = 2;
            r.graphics->items[0] = l, r.graphics->items[1] = c;
        }
        auto* p = static_cast<CEntProxyRef*>(CreateEntFromRecord(velkdwg::kRecProxy, &r, ms));
        EXPECT_NE(p, nullptr);
        ms->AddEntity(p);
        return p;
    };
    CEntProxyRef* table = make(true, "AcDbTable");
    CEntProxyRef* other = make(true, nullptr);
    ASSERT_NE(table->GetGraphicsBlock(), nullptr);
    EXPECT_STREQ(table->GetGraphicsBlock()->GetName(), "*P");
    EXPECT_STREQ(other->GetGraphicsBlock()->GetName(), "*P");
    EXPECT_NE(table->GetGraphicsBlock(), other->GetGraphicsBlock());
    EXPECT_EQ(table->GetGraphicsBlock()->GetEntities().size(), 2u);
    CBoundBox3D box = Extent(table);
    // The line and the circle's outline.
    EXPECT_EQ(box.min.x, 0);
    EXPECT_EQ(box.max.x, 22);
    EXPECT_NEAR(box.min.y, -2, 0.01);
    EXPECT_NEAR(box.max.y, 2, 0.01);
    CBlockInfo info;
    root.SetLastHit(nullptr);
    EXPECT_EQ(table->Pick(CPoint2D(5, 0), info), 1);
    EXPECT_EQ(root.GetLastHit(), table);
    EXPECT_EQ(table->Pick(CPoint2D(5, 5), info), 0);
    std::unique_ptr<CEntBase> copy(table->Clone(ms, root.NewHandle()));
    EXPECT_EQ(static_cast<CEntProxyRef*>(copy.get())->GetGraphicsBlock(),
              table->GetGraphicsBlock());
    std::unique_ptr<velkdwg::EntityRecord> ref(table->MakeExchangeRecord(nullptr));
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->kind, velkdwg::kRecBlockRef);
    EXPECT_EQ(static_cast<velkdwg::BlockRefRecord*>(ref.get())->block,
              int64_t(table->GetGraphicsBlock()->GetHandle()));
    CEntProxyRef* empty = make(false, "AcDbEmpty");
    ASSERT_NE(empty->GetGraphicsBlock(), nullptr);
    EXPECT_TRUE(Extent(empty).IsEmpty());
    std::unique_ptr<velkdwg::EntityRecord> emptyRef(empty->MakeExchangeRecord(nullptr));
    ASSERT_NE(emptyRef, nullptr);
    EXPECT_EQ(emptyRef->kind, velkdwg::kRecBlockRef);

    const std::string stored = StoredModel(root);
    std::unique_ptr<CRoot> back = ModelFromStored(stored);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(StoredModel(*back), stored);
    const auto& ents = back->GetModelSpace()->GetEntities();
    for (const CEntProxyRef* p : {table, other}) {
        auto it = ents.find(p->GetHandle());
        ASSERT_NE(it, ents.end());
        ASSERT_EQ(it->second->GetType(), 134);
        const auto* again = static_cast<const CEntProxyRef*>(it->second);
        EXPECT_EQ(again->hasClassName, p->hasClassName);
        EXPECT_EQ(again->className, p->className);
        EXPECT_EQ(again->dxfName, "ACAD_TABLE");
        EXPECT_TRUE(SameBox(Extent(again), Extent(p)));
    }
    EXPECT_FALSE(other->hasClassName);
    const std::string dump = DumpText(*table);
    EXPECT_NE(dump.find("\">*P</reftoBlock>"), std::string::npos) << dump;
    EXPECT_NE(dump.find("<className>AcDbTable</className>"), std::string::npos) << dump;
}

// A proxy's graphics stream as a file brings it (kinds-2004.dxf), and cut short at each of its
// commands: what comes before the cut is drawn, nothing is read beyond it.
TEST_F(DwgKinds, ACutProxyGraphicsStreamKeepsWhatCameBefore)
{
    const fs::path source = fs::path(ZR_DWG_FIXTURES) / ".." / ".." / ".." / "custom" /
                            "dwgdirect" / "data" / "kinds-2004.dxf";
    std::ifstream in(source);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string dxf = text.str();
    // The stream: the hex lines between its size and the data size after it.
    const size_t proxyAt = dxf.find("AcDbProxyEntity");
    ASSERT_NE(proxyAt, std::string::npos);
    const size_t sizeAt = dxf.find("\n 92\n", proxyAt), dataAt = dxf.find("\n 93\n", proxyAt);
    ASSERT_NE(sizeAt, std::string::npos);
    ASSERT_NE(dataAt, std::string::npos);
    std::string hex;
    std::istringstream lines(dxf.substr(sizeAt + 1, dataAt - sizeAt));
    for (std::string code, value; std::getline(lines, code) && std::getline(lines, value);)
        if (code == "310") hex += value;
    ASSERT_EQ(hex.size(), 2u * 364);
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1);
    // The stream's bytes up to the end of its header, its circle, colour, arc, polyline and
    // polygon, and all of it; each cut within a command too.
    struct Case {
        size_t bytes;
        size_t graphics;
    } cases[] = {{4, 0},   {8, 0},   {40, 0},  {72, 1},  {84, 1}, {150, 1},
                 {184, 2}, {268, 3}, {340, 3}, {352, 4}, {364, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string cut = dxf.substr(0, sizeAt) + "\n 92\n" + std::to_string(c.bytes);
        for (size_t i = 0; i < 2 * c.bytes; i += 254)
            cut += "\n310\n" + hex.substr(i, std::min<size_t>(254, 2 * c.bytes - i));
        cut += dxf.substr(dataAt);
        const fs::path file = dir() / "cut.dxf";
        std::ofstream(file, std::ios::binary) << cut;
        CRoot root;
        int32_t flags = 0;
        std::vector<CBlock*> missing;
        CEntBlockRef* placed = ImportDwgFile(&root, file.string().c_str(), &flags, &missing, 1.0);
        ASSERT_NE(placed, nullptr);
        const CEntProxyRef* proxy = nullptr;
        for (const auto& [h, e] : placed->GetBlock()->GetEntities())
            if (e->GetType() == 134) proxy = static_cast<const CEntProxyRef*>(e);
        ASSERT_NE(proxy, nullptr);
        ASSERT_NE(proxy->GetGraphicsBlock(), nullptr);
        EXPECT_EQ(proxy->GetGraphicsBlock()->GetEntities().size(), c.graphics);
    }
}

}  // namespace dwgkinds_test

namespace dwgkinds_test {

// A gradient hatch is filled on the screen in the colour halfway between its two (blue and
// yellow give grey), its hole left open; the stored form keeps the gradient behind a presence
// byte, and a hatch without one comes back without.
TEST_F(DwgShapes, GradientHatchesAreFilledAndKept)
{
    SetDwgShowSwitches(true, true);
    auto* hatch = new CEntHatch(ms);
    hatch->SetLayer(layer);
    const std::vector<CPoint2D> outer = {CPoint2D(10, 10), CPoint2D(90, 10), CPoint2D(90, 90),
                                         CPoint2D(10, 90)},
                                inner = {CPoint2D(40, 40), CPoint2D(60, 40), CPoint2D(60, 60),
                                         CPoint2D(40, 60)};
    AddPointLoop(hatch, 1, outer);
    AddPointLoop(hatch, 0, inner);
    hatch->solid = false;
    hatch->patternName = "LINEAR";
    hatch->gradient = std::make_unique<CEntHatchGradient>();
    hatch->gradient->name = "LINEAR";
    hatch->gradient->gradientFlag = 0;
    hatch->gradient->gradientValue1 = 0.5;
    hatch->gradient->stops = {{CColor::Rgb(0, 0, 255), 0}, {CColor::Rgb(255, 255, 0), 1}};
    ms->AddEntity(hatch);
    auto* plain = new CEntHatch(ms);
    plain->SetLayer(layer);
    AddPointLoop(plain, 1, outer);
    AddPointLoop(plain, 0, inner);
    ms->AddEntity(plain);
    MemCanvas canvas(100, 100);
    CBlockInfo info;
    info.PushTransform(CMatrix4x3(CPoint3D(1, -1, 1), CPoint3D(0, 100, 0)));
    hatch->Draw(canvas.px, kEntOutputScreen, info, nullptr);
    const uint32_t grey = canvas.At(25, 25);
    EXPECT_EQ(grey & 0xFFFFFF, 0x808080u) << std::hex << grey;
    EXPECT_EQ(canvas.At(50, 50), kWhite);  // the hole
    const std::string stored = StoredModel(root);
    std::unique_ptr<CRoot> back = ModelFromStored(stored);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(StoredModel(*back), stored);
    const auto& ents = back->GetModelSpace()->GetEntities();
    ASSERT_TRUE(ents.count(hatch->GetHandle()) && ents.count(plain->GetHandle()));
    const auto* g = static_cast<const CEntHatch*>(ents.at(hatch->GetHandle()));
    ASSERT_NE(g->gradient, nullptr);
    ASSERT_EQ(g->gradient->stops.size(), 2u);
    EXPECT_TRUE(g->gradient->stops[1].color == CColor::Rgb(255, 255, 0));
    EXPECT_EQ(g->gradient->name, "LINEAR");
    EXPECT_DOUBLE_EQ(g->gradient->gradientValue1, 0.5);
    EXPECT_EQ(static_cast<const CEntHatch*>(ents.at(plain->GetHandle()))->gradient, nullptr);
    std::unique_ptr<CEntBase> copy(hatch->Clone(ms, root.NewHandle()));
    EXPECT_EQ(static_cast<CEntHatch*>(copy.get())->GetGradientFill(), hatch->GetGradientFill());
    std::unique_ptr<velkdwg::EntityRecord> rec(hatch->MakeExchangeRecord(nullptr));
    ASSERT_NE(rec, nullptr);
    const auto* hr = static_cast<const velkdwg::HatchRecord*>(rec.get());
    EXPECT_EQ(hr->gradient, 1);
    ASSERT_NE(hr->gradientColours, nullptr);
    EXPECT_EQ(hr->gradientColours->At(1), 0xFFFF00);
}

}  // namespace dwgkinds_test

namespace dwgkinds_test {

// On the screen each element line of a multiline is drawn in its style element's colour (red and
// blue here), by layer in the colour of the multiline's layer.
TEST_F(DwgShapes, MultilineElementsInTheirColours)
{
    auto* dict = new CDictionary(&root);
    root.SetDictionary(dict);
    velkdwg::MLineStyleRecord sr(int64_t(root.NewHandle()));
    sr.name = velkdwg::CopyRecordText("Colours");
    sr.elements = new velkdwg::PtrArray<velkdwg::MLineElementRecord>(3);
    const velkdwg::Color colours[3] = {
        {1, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 5, 0}, {3, 0, 0, 0, 0, 0, 0}};
    for (int i = 0; i < 3; i++) {
        sr.elements->items[i] = new velkdwg::MLineElementRecord;
        sr.elements->items[i]->color = colours[i];
    }
    auto* style = new CMLineStyle(dict, sr);
    dict->AddNode("Colours", style);
    velkdwg::MLineRecord r(int64_t(root.NewHandle()));
    r.layer = int64_t(layer);
    r.style = int64_t(style->GetHandle());
    r.vertices = new velkdwg::PtrArray<velkdwg::MLineVertexRecord>(2);
    for (int j = 0; j < 2; j++) {
        auto* v = new velkdwg::MLineVertexRecord;
        r.vertices->items[j] = v;
        v->point = {10.0 + 80 * j, 50, 0};
        v->miter = {0, 1, 0};
        v->parameters = new velkdwg::PtrArray<velkdwg::MLineParametersRecord>(3);
        for (int k = 0; k < 3; k++) {
            v->parameters->items[k] = new velkdwg::MLineParametersRecord;
            v->parameters->items[k]->segments = new velkdwg::ValueArray<double>(1);
            v->parameters->items[k]->segments->items[0] = 10.0 * (k - 1);  // -10, 0, 10
        }
    }
    CEntMLine line(r, ms);
    ASSERT_EQ(line.GetElementCount(), 3);
    MemCanvas canvas(100, 100);
    CBlockInfo info;
    info.PushTransform(CMatrix4x3(CPoint3D(1, -1, 1), CPoint3D(0, 100, 0)));
    line.Draw(canvas.px, kEntOutputScreen, info, nullptr);
    const CColor own = static_cast<CLayer*>(root.FindLayer("0"))->GetColor();
    auto rgbOf = [](const CColor& c) { return uint32_t(c.GetRgb()) & 0xFFFFFF; };
    auto shown = [&](int y) {  // 0xBBGGRR as the canvas holds it turned round
        const uint32_t p = canvas.At(50, y);
        return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    };
    EXPECT_EQ(shown(60), rgbOf(CColor::Index(1)));  // element 0 at y 40 of the drawing
    EXPECT_EQ(shown(50), rgbOf(CColor::Index(5)));
    EXPECT_EQ(shown(40), rgbOf(own));
    EXPECT_EQ(canvas.At(50, 45), kWhite);
}

// A multiline text that comes with substitute graphics (kinds-2004.dxf: a polygon around a
// circle, away from its text) shows through them: bounds, picks naming the text, shapes; the
// stored form and copies keep the link; its record and the export carry the text, not the
// graphics; empty contents show nothing.
TEST_F(DwgKinds, AMultilineTextShowsThroughItsSubstituteGraphics)
{
    const fs::path source = fs::path(ZR_DWG_FIXTURES) / ".." / ".." / ".." / "custom" /
                            "dwgdirect" / "data" / "kinds-2004.dxf";
    CRoot root;
    int32_t flags = 0;
    std::vector<CBlock*> missing;
    CEntBlockRef* placed =
        ImportDwgFile(&root, Copy(source).string().c_str(), &flags, &missing, 1.0);
    ASSERT_NE(placed, nullptr);
    CEntMText* text = nullptr;
    for (const auto& [h, e] : placed->GetBlock()->GetEntities())
        if (e->GetType() == 113 && static_cast<CEntMText*>(e)->GetGraphicsBlock())
            text = static_cast<CEntMText*>(e);
    ASSERT_NE(text, nullptr);
    CBlock* graphics = text->GetGraphicsBlock();
    EXPECT_STREQ(graphics->GetName(), "*P");
    EXPECT_EQ(graphics->GetEntities().size(), 2u);
    EXPECT_EQ(text->GetLines(), (std::vector<std::string> {"Abstellraum", "2,1 m\xb2"}));

    const CBoundBox3D box = Extent(text);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_NEAR(box.min.x, 60, 1e-9);
    EXPECT_NEAR(box.max.x, 80, 1e-9);
    EXPECT_NEAR(box.min.y, -10, 1e-9);
    EXPECT_NEAR(box.max.y, -4, 1e-9);
    CBlockInfo info;
    root.SetLastHit(nullptr);
    EXPECT_EQ(text->Pick(CPoint2D(70, -10), info), 1);
    EXPECT_EQ(root.GetLastHit(), text);
    EXPECT_EQ(text->Pick(CPoint2D(60, -1.25), info), 0);  // on its own first line

    struct Sink : CShapeSink {
        int lines = 0;
        std::vector<std::string> texts;
        void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { lines++; }
        void Text(const CPoint3D&, const CPoint3D&, const CPoint3D&, const std::string& t,
                  uint32_t) override
        {
            texts.push_back(t);
        }
    } sink;
    text->MakeShapes(info, &sink);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_GE(sink.lines, 4 + 8);  // the polygon's sides and the circle's strokes

    std::unique_ptr<CEntBase> copy(text->Clone(placed->GetBlock(), root.NewHandle()));
    EXPECT_EQ(static_cast<CEntMText*>(copy.get())->GetGraphicsBlock(), graphics);
    EXPECT_TRUE(SameBox(Extent(copy.get()), box));

    std::unique_ptr<velkdwg::EntityRecord> record(text->MakeExchangeRecord(nullptr));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->kind, velkdwg::kRecMText);
    const auto* m = static_cast<const velkdwg::MTextRecord*>(record.get());
    EXPECT_EQ(m->graphics, nullptr);
    EXPECT_STREQ(m->contents, text->contents.c_str());
    std::unique_ptr<velkdwg::RootRecord> tree(root.MakeRecordTree(DwgExportParams {}));
    ASSERT_NE(tree, nullptr);
    int exportedBlocks = 0;
    for (int32_t b = 0; tree->blocks && b < tree->blocks->count; b++)
        if (const velkdwg::BlockRecord* r = tree->blocks->items[b]) {
            EXPECT_NE(r->handle, int64_t(graphics->GetHandle()));
            exportedBlocks++;
        }
    EXPECT_GT(exportedBlocks, 0);

    const std::string stored = StoredModel(root);
    std::unique_ptr<CRoot> back = ModelFromStored(stored);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(StoredModel(*back), stored);
    CBasic* again = back->FindByHandle(text->GetHandle());
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetType(), 113);
    const auto* t = static_cast<const CEntMText*>(again);
    ASSERT_NE(t->GetGraphicsBlock(), nullptr);
    EXPECT_EQ(t->GetGraphicsBlock()->GetEntities().size(), 2u);
    EXPECT_TRUE(SameBox(Extent(t), box));

    text->contents.clear();
    EXPECT_TRUE(Extent(text).IsEmpty());
    EXPECT_EQ(text->Pick(CPoint2D(70, -10), info), 0);
}

}  // namespace dwgkinds_test

namespace dwgkinds_test {

// A stored edge of a kind beyond the four: its fields cannot be passed over, the load fails.
// (What each kind carries goes through in hatch_test.cpp.)
TEST_F(DwgShapes, HatchLoopsKeepTheirEdges)
{
    // A stored edge of a kind beyond the four: its fields cannot be passed over, the load fails.
    auto* hatch = new CEntHatch(ms);
    hatch->SetLayer(layer);
    hatch->AddLoop(new CEntHatchEdgeLoop(1))
        ->curves.emplace_back(new CEntHatchLineEdge(CPoint2D(0, 0), CPoint2D(10, 0)));
    ms->AddEntity(hatch);
    std::string stored = StoredModel(root);
    std::unique_ptr<CRoot> fine = ModelFromStored(stored);
    ASSERT_NE(fine, nullptr);
    // The loop's edge count 1, then the edge's kind 0, its version 1 and its start (0, 0) and
    // end (10, 0), as the stored form writes them (high byte first).
    const double ten = 10;
    uint64_t bits = 0;
    std::memcpy(&bits, &ten, 8);
    std::string tenBytes;
    for (int k = 7; k >= 0; k--) tenBytes += char(bits >> (8 * k));
    const std::string edge =
        std::string("\0\0\0\x01\0\0\0\0\0\x01", 10) + std::string(16, '\0') + tenBytes;
    const size_t at = stored.find(edge);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(stored.find(edge, at + 1), std::string::npos);
    stored[at + 7] = 7;
    const int saved = GetBinFileMode();
    TempDir dir("dwgkinds");
    const fs::path file = dir.path() / "root.bin";
    std::ofstream(file, std::ios::binary) << stored;
    SetBinFileMode(1);
    ASSERT_TRUE(BinOpen(file.string().c_str(), "rb"));
    std::string why;
    std::unique_ptr<CRoot> damaged(LoadDwgModel(&why));
    BinClose();
    SetBinFileMode(saved);
    EXPECT_EQ(damaged, nullptr);
    EXPECT_FALSE(why.empty());
}

}  // namespace dwgkinds_test

namespace dwgkinds_test {

// An attribute definition shows the insert's value inside an insert that has one, else its
// default, else its tag (a constant one its own inside inserts too); what one walk showed does
// not carry over into the next, in either order.
TEST_F(DwgShapes, AttributeDefinitionsShowValueDefaultOrTag)
{
    struct Sink : CShapeSink {
        std::vector<std::string> texts;
        void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
        void Text(const CPoint3D&, const CPoint3D&, const CPoint3D&, const std::string& t,
                  uint32_t) override
        {
            texts.push_back(t);
        }
    };
    auto* door = new CBlock("DOOR", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(door);
    auto* def = new CEntAttrDef("WIDTH", "Width", "760", 0, 100, layer, 0, door, root.NewHandle());
    door->AddEntity(def);
    CEntBlockRef withValue(door->GetHandle(), CPoint3D(1000, 0, 0), CPoint3D(1, 1, 1),
                           CPoint3D(0, 0, 1), 0, layer, 0, ms, root.NewHandle());
    auto value = std::make_unique<CEntAttribute>(ms);
    value->tag = "WIDTH";
    value->text = "885";
    value->height = 100;
    value->SetLayer(layer);
    withValue.values.push_back(std::move(value));
    CEntBlockRef without(door->GetHandle(), CPoint3D(3000, 0, 0), CPoint3D(1, 1, 1),
                         CPoint3D(0, 0, 1), 0, layer, 0, ms, root.NewHandle());
    auto shown = [&](const CEntBase& e) {
        Sink sink;
        CBlockInfo info;
        e.MakeShapes(info, &sink);
        return sink.texts;
    };
    using Texts = std::vector<std::string>;
    // Inside an insert a definition that is not constant gives way to the insert's values, and
    // shows nothing where the insert has none.
    struct Case {
        const char* defaultText;
        int32_t flags;
        Texts valued, bare, alone;
    } cases[] = {{"760", 0, {"885"}, {}, {"760"}},
                 {"", 0, {"885"}, {}, {"WIDTH"}},
                 {"760", 8, {"760", "885"}, {"760"}, {"760"}},
                 {"", 8, {"WIDTH", "885"}, {"WIDTH"}, {"WIDTH"}}};
    for (const Case& c : cases) {
        def->text = c.defaultText;
        def->flags = c.flags;
        for (bool valuedFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.defaultText) +
                         (valuedFirst ? " valued first" : " bare first"));
            if (valuedFirst) {
                EXPECT_EQ(shown(withValue), c.valued);
            }
            EXPECT_EQ(shown(without), c.bare);
            EXPECT_EQ(shown(*def), c.alone);
            if (!valuedFirst) {
                EXPECT_EQ(shown(withValue), c.valued);
            }
            EXPECT_EQ(shown(without), c.bare);
        }
    }
}

}  // namespace dwgkinds_test
