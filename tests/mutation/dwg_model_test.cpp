// The mutation test of the exchange model of imported DWG drawings as the drawing file stores it:
// a root with every stored class, read back damaged into a new root; and the values a DwgBlock
// stores with it.
#include <filesystem>
#include <memory>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

// Written last in both seeds and read last: a reader that took fewer or more bytes than were saved
// is very unlikely to find this number next, so the case fails.
constexpr int32_t kEnd = 0x0D3C0DE1;

// Fills the root with objects that refer to one another by handle, so the order counts: the text
// style comes before the dash that uses it, the line type before the layer, the layer before the
// lines, and a block or style before the entity that names it. Table entries and entities are made
// with new and handed to the root, a block or a dictionary; nothing is deleted here.
void BuildSeed(CRoot& root)
{
    root.EnsureDefaults();
    auto* style =
        new CStyle("Ostravend Arial", nullptr, "Arial", false, true, 0, 0, &root, root.NewHandle());
    root.AddTextStyle(style);
    auto* dashed = new CLineType("Dashed", "_ _", 0.75, &root, root.NewHandle());
    dashed->AddDash(0.5);
    // Unlike the plain dash before it, this one carries a text and the handle of its style, so
    // damage can also strike a reference from a line type to a style.
    dashed->AddDash(-0.25, "X", &root, style->GetHandle(), 3, true, 1, 0, 0, 0);
    root.AddLineType(dashed);
    root.AddLayer(new CLayer("Walls", "walls", dashed->GetHandle(), 0, CColor::Rgb(1, 2, 3), 211,
                             CLayer::kOn | CLayer::kShow3d, &root, root.NewHandle()));
    root.AddRegApp(new CRegApp("DRAVIK", &root, root.NewHandle()));
    auto* block = new CBlock("Chair", "", CPoint3D(1, 2, 0), &root, root.NewHandle());
    root.AddBlock(block);
    // Lines at x = 0, 1 and 2 go into the new block and into model space alike. Each is
    // constructed with the block b it is then added to; the two must stay the same.
    for (CBlock* b : {block, root.GetModelSpace()}) {
        for (int i = 0; i < 3; i++) {
            auto* line = new CEntLine(CPoint3D(i, 0, 0), CPoint3D(i, 1, 0),
                                      root.FindLayer("Walls")->GetHandle(), dashed->GetHandle(), b,
                                      root.NewHandle());
            // The first line stores 211, the number its layer was made with, the other two a
            // negative value, so the seed holds both signs of this field.
            line->SetLineweight(i == 0 ? 211 : -2);
            b->AddEntity(line);
        }
    }
    // One of each entity an export builds.
    const DwgHandle walls = root.FindLayer("Walls")->GetHandle(), lt = dashed->GetHandle();
    block->AddEntity(new CEntArc(CPoint3D(1, 1, 0), 2, 0.5, 2, walls, lt, block, root.NewHandle()));
    block->AddEntity(new CEntCircle(CPoint3D(2, 1, 0), 0.5, walls, lt, block, root.NewHandle()));
    block->AddEntity(new CEntEllipse(CPoint3D(0, 3, 0), CPoint3D(2, 0, 0), 0.5, 0, 3, walls, lt,
                                     block, root.NewHandle()));
    block->AddEntity(new CEntPoint(CPoint3D(5, 5, 0), walls, block, root.NewHandle()));
    auto* poly = new CEntPolyline(true, walls, lt, block, root.NewHandle());
    poly->AddVertex(CPoint3D(0, 0, 0), 0.5);
    poly->AddVertex(CPoint3D(1, 0, 0));
    poly->AddVertex(CPoint3D(1, 1, 0));
    block->AddEntity(poly);
    block->AddEntity(new CEntText("Regal", CPoint3D(0, 2, 0), style->GetHandle(), 0.2, 0.3, walls,
                                  block, root.NewHandle()));
    block->AddEntity(new CEntAttrDef("Ostravend Class Name", "Class", "DravikQ5::Q5Shelf", 3, 0.1,
                                     walls, lt, block, root.NewHandle()));
    auto* mesh = new CEntPolyFaceMesh(walls, 0, block, root.NewHandle());
    mesh->vertices = {CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 1)};
    // Face indices count from 1: 1, 2 and 3 name the three vertices above, and the fourth repeats
    // the first, which leaves a triangle.
    mesh->faces.push_back({{1, 2, 3, 1}});
    block->AddEntity(mesh);
    // One of each kind an import brings, with the fields of their plane and widths.
    poly->normal = CPoint3D(0, 0, -1);
    poly->thickness = 0.5;
    poly->vertices[1].startWidth = 0.25;
    // The spline, solid, heavy, grid, face, ray and note are only made and filled here; a loop
    // further down adds them to the block.
    auto* spline = new CEntSpline(block);
    spline->controlPoints = {CPoint3D(0, 0, 0), CPoint3D(1, 2, 0), CPoint3D(3, 0, 0)};
    spline->fitPoints = {CPoint3D(0, 0, 0), CPoint3D(3, 0, 0)};
    // Three control points and six knots fit a quadratic curve, as 3 + 2 + 1 = 6; the threefold
    // end knots make it start and end on its outer control points.
    spline->knots = {0, 0, 0, 1, 1, 1};
    auto* solid = new CEntTrace(block, 115);
    solid->corners = {CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0), CPoint3D(1, 1, 0)};
    auto* heavy = new CEnt2dPolyline(block);
    heavy->vertices = {{CPoint3D(0, 0, 0), 0, 0.1, 0.5, 0}, {CPoint3D(2, 0, 0), 0.1, 0, 0, 0}};
    auto* grid = new CEnt3dPolyline(block, 131);
    // The sizes and both lists have to agree: 2 by 2 gives four points and four flags.
    grid->mSize = grid->nSize = 2;
    grid->points = {CPoint3D(0, 0, 0), CPoint3D(0, 1, 0), CPoint3D(1, 0, 0), CPoint3D(1, 1, 1)};
    grid->pointFlags = {64, 64, 64, 64};
    auto* face = new CEntFace(block);
    face->corner[1] = CPoint3D(1, 0, 0);
    // Corners 2 and 3 coincide, so the four-cornered face has the shape of a triangle.
    face->corner[2] = face->corner[3] = CPoint3D(1, 1, 1);
    face->visibleEdges = 5;
    auto* ray = new CEntXLine(block, 107);
    ray->direction = CPoint3D(0, 1, 0);
    auto* note = new CEntMText(block);
    // In a multiline text \P starts a new paragraph; the superscript two is the single byte B2,
    // not its UTF-8 pair.
    note->contents = "Wohnen\\P24,5 m\xB2";
    note->height = 0.3;
    note->attachment = 5;
    auto* hatch = new CEntHatch(block);
    hatch->AddLoop(new CEntHatchEdgeLoop(1))->boundary = {CPoint2D(0, 0), CPoint2D(4, 0),
                                                          CPoint2D(4, 3)};
    // This loop lies inside the first one: at x = 2 the outer slanted edge is at 1.5, above this
    // loop's highest point at 1.
    hatch->AddLoop(new CEntHatchEdgeLoop(0))->boundary = {CPoint2D(1, 0.5), CPoint2D(2, 0.5),
                                                          CPoint2D(2, 1)};
    hatch->patternName = "SOLID";
    hatch->elevation = 0.5;
    hatch->gradient = std::make_unique<CEntHatchGradient>();
    hatch->gradient->name = "CYLINDER";
    hatch->gradient->stops = {{CColor::Rgb(0, 0, 255), 0}, {CColor::Rgb(255, 255, 0), 1}};
    block->AddEntity(hatch);
    // A pattern hatch of a polyline loop with a bulge and an edge loop of every edge kind.
    auto* edged = new CEntHatch(block);
    edged->patternName = "ANSI31";
    edged->solid = false;
    auto* outer = edged->AddLoop(new CEntHatchEdgeLoop(1));
    outer->boundary = {CPoint2D(0, 0), CPoint2D(4, 0), CPoint2D(4, 3)};
    for (int32_t kind = 0; kind < 4; kind++) {
        velkdwg::HatchEdgeRecord e;
        e.type = kind;
        // The point differs for each kind, from (1, 0) for kind 0 to (4, 0) for kind 3, so the
        // edges can be told apart.
        e.b = {double(kind + 1), 0};
        e.radius = 0.5;
        // Only kind 3, the spline edge, gets arrays. Their lengths belong together: two control
        // points of degree 1 need 2 + 1 + 1 = 4 knots, and there is one weight for each control
        // point.
        if (kind == 3) {
            e.degree = 1;
            e.knots = new velkdwg::ValueArray<double>(4);
            e.knots->items[2] = e.knots->items[3] = 1;
            e.weights = new velkdwg::ValueArray<double>(2);
            e.weights->items[0] = e.weights->items[1] = 1;
            e.controlPoints = new velkdwg::ValueArray<velkdwg::Point2>(2);
            e.controlPoints->items[1] = {1, 1};
        }
        outer->curves.emplace_back(CEntHatchEdgeBase::FromRecord(e));
    }
    auto* hole = edged->AddLoop(new CEntHatchPolylineLoop(2));
    hole->boundary = {CPoint2D(1, 1), CPoint2D(2, 1), CPoint2D(2, 2)};
    // The same three points as in boundary, now each with its bulge, the tangent of a quarter of
    // the arc's angle: 0.5 bends the first side into an arc of about 106 degrees.
    hole->vertices = {{CPoint2D(1, 1), 0.5}, {CPoint2D(2, 1), 0}, {CPoint2D(2, 2), 0}};
    // 0.785 is about 45 degrees in radians, and the step (-0.1, 0.1) is at right angles to that
    // direction.
    edged->patternDefs.push_back({0.785, CPoint2D(0, 0), CPoint2D(-0.1, 0.1), {}});
    block->AddEntity(edged);
    // The list's type is spelled out because pointers to different classes give the compiler no
    // common element type to deduce.
    for (CEntBase* e :
         std::initializer_list<CEntBase*> {spline, solid, heavy, grid, face, ray, note})
        block->AddEntity(e);
    // The dimension refers to this block by handle, so the block is made first; its line runs from
    // 0 to 4, which agrees with the measurement of 4.
    auto* dimBlock = new CBlock("*D", "", CPoint3D(0, 0, 0), &root, root.NewHandle());
    root.AddBlock(dimBlock);
    dimBlock->AddEntity(
        new CEntLine(CPoint3D(0, 0, 0), CPoint3D(4, 0, 0), walls, lt, dimBlock, root.NewHandle()));
    velkdwg::DimensionRecord dim(velkdwg::kRecDimAligned, int64_t(root.NewHandle()));
    dim.block = int64_t(dimBlock->GetHandle());
    dim.layer = int64_t(walls);
    dim.measurement = 4;
    block->AddEntity(new CEntDimension(dim, block));
    // A polygon mesh as an import brings it: its cell as a face, joined in a block of its own.
    velkdwg::PolygonMeshRecord cells(int64_t(root.NewHandle()));
    cells.layer = int64_t(walls);
    cells.mSize = cells.nSize = 2;
    cells.vertices = new velkdwg::PtrArray<velkdwg::FlagVertex>(4);
    // The second index runs fastest: i = 0 to 3 gives (0, 0), (0, 1), (1, 0) and (1, 1).
    for (int i = 0; i < 4; i++)
        cells.vertices->items[i] = new velkdwg::FlagVertex {{double(i / 2), double(i % 2), 0}, 64};
    cells.graphics = new velkdwg::PtrArray<velkdwg::EntityRecord>(1);
    auto* cell = new velkdwg::FaceRecord(int64_t(root.NewHandle()));
    cell->layer = int64_t(walls);
    cell->corners = new velkdwg::PtrArray<velkdwg::FaceCorner>(4);
    // A face goes round its outline instead of row by row: i = 0 to 3 gives (0, 0), (1, 0), (1, 1)
    // and (0, 1). In the vertices' order the sides would cross.
    for (int i = 0; i < 4; i++)
        cell->corners->items[i] =
            new velkdwg::FaceCorner {{double(i == 1 || i == 2), double(i >= 2), 0}, 1};
    cells.graphics->items[0] = cell;
    block->AddEntity(new CEnt3dPolyline(cells, block));
    auto* top = new CDictionary(&root);
    root.SetDictionary(top);
    // The style hangs two levels below the root, in a dictionary within the top one; the multiline
    // below names it by handle.
    auto* styles = new CDictionary(&root);
    top->AddNode("ACAD_MLINESTYLE", styles);
    auto* ml = new CMLineStyle(styles);
    ml->Set("Double", "", 1, 0, CColor::Index(3), 5);
    ml->AddElement(dashed->GetHandle(), CColor::Index(1), 0.5);
    styles->AddNode("Double", ml);
    // A multiline of that style and a leader, as an import brings them.
    velkdwg::MLineRecord wall(int64_t(root.NewHandle()));
    wall.layer = int64_t(walls);
    wall.style = int64_t(ml->GetHandle());
    wall.vertices = new velkdwg::PtrArray<velkdwg::MLineVertexRecord>(2);
    for (int i = 0; i < 2; i++) {
        auto* v = new velkdwg::MLineVertexRecord;
        wall.vertices->items[i] = v;
        v->point = {double(i), 4, 0};
        v->miter = {0, 1, 0};
        // One entry for each vertex, to match the single element added to the style above.
        v->parameters = new velkdwg::PtrArray<velkdwg::MLineParametersRecord>(1);
        v->parameters->items[0] = new velkdwg::MLineParametersRecord;
        v->parameters->items[0]->segments = new velkdwg::ValueArray<double>(2);
        v->parameters->items[0]->areaFills = new velkdwg::ValueArray<double>(1);
    }
    block->AddEntity(new CEntMLine(wall, block));
    velkdwg::LeaderRecord arrow(int64_t(root.NewHandle()));
    arrow.layer = int64_t(walls);
    arrow.vertices = new velkdwg::ValueArray<velkdwg::Point3>(2);
    arrow.vertices->items[1] = {2, 2, 0};
    arrow.annoType = 3;
    block->AddEntity(new CEntLeader(arrow, block));
    velkdwg::ProxyRecord table(int64_t(root.NewHandle()));
    table.layer = int64_t(walls);
    table.dxfName = velkdwg::CopyRecordText("ACAD_TABLE");
    table.graphics = new velkdwg::PtrArray<velkdwg::EntityRecord>(1);
    auto* rule = new velkdwg::LineRecord(int64_t(root.NewHandle()));
    rule->layer = int64_t(walls);
    rule->end = {3, 0, 0};
    table.graphics->items[0] = rule;
    block->AddEntity(new CEntProxyRef(table, block));
    // A multiline text shown through its substitute graphics.
    velkdwg::MTextRecord label(int64_t(root.NewHandle()));
    label.layer = int64_t(walls);
    label.contents = velkdwg::CopyRecordText("Abstellraum");
    label.geometry[0] = 0.25;
    label.values[0] = 1;
    label.graphicsBlock = int64_t(root.NewHandle());
    label.graphics = new velkdwg::PtrArray<velkdwg::EntityRecord>(1);
    auto* frame = new velkdwg::CircleRecord(int64_t(root.NewHandle()));
    frame->layer = int64_t(walls);
    frame->radius = 0.5;
    label.graphics->items[0] = frame;
    block->AddEntity(new CEntMText(label, block));
    // Model space has had lines since the first loop, so begin() has an entity to give; the insert
    // info is filed under that entity's own handle.
    CEntBase* first = root.GetModelSpace()->GetEntities().begin()->second;
    root.AddInsertInfo(first->GetHandle(),
                       new CInsertInfo(first, nullptr, CPoint2D(1, 2), CPoint2D(0, 0), 1, 0));
}

}  // namespace

TEST_F(Readers, DwgExchangeModel)
{
    // The file mode is shared by all binary reading and writing, so it is put back after the run.
    const int savedMode = GetBinFileMode();
    SetBinFileMode(1);
    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path seed = SeedFolder() / "dwgmodel.bin";
    {
        CRoot root;
        BuildSeed(root);
        ASSERT_TRUE(BinOpen(seed.string().c_str(), "wb"));
        root.Save();
        BinPutInt(kEnd);
        ASSERT_EQ(BinClose(), 0);
    }

    ReaderSpec spec {"DWG exchange model", {seed}, CaseFile("dwgmodel.bin")};
    spec.text = false;
    // The end marker is the file's last value, so a copy cut short has lost at least part of it.
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        // The count is shared between cases; errors left from an earlier one would fail this one
        // at the final test.
        ResetBinErrorCount();
        if (!BinOpen(path.c_str(), "rb")) return false;
        // Closes the file on every return below. The return expression is worked out before
        // destructors run, so the end marker is still read from an open file.
        struct Closer {
            ~Closer() { BinClose(); }
        } closer;
        std::string message;
        std::unique_ptr<CRoot> root(LoadDwgModel(&message));
        if (!root) return false;
        // What was read is walked: every reference resolves to an object of the model or to
        // nothing, and every entity is found under its handle.
        for (const auto& [h, block] : root->GetBlocks()) {
            for (const auto& [eh, e] : block->GetEntities()) {
                // Compares pointers, not handles: if damage gives two entities in different blocks
                // the same handle, the lookup can return only one of them and the other fails
                // here.
                if (root->FindByHandle(eh) != e) return false;
            }
        }
        return BinGetInt() == kEnd && BinErrorCount() == 0;
    };
    spec.reset = [] { ResetBinErrorCount(); };
    Run(spec);

    SetBinFileMode(savedMode);
    ResetBinErrorCount();
}

// A DwgBlock's stored values: the DwgDataRef value that carries a model of its own (as older
// files, copies and group files have it), then the DwgFile value, read into the drawing's model.
TEST_F(Readers, DwgBlockValues)
{
    const int savedMode = GetBinFileMode();
    SetBinFileMode(1);
    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path seed = SeedFolder() / "dwgvalues.bin";
    {
        // Written as a copy writes it: the entity with what it draws from, in a model of its own.
        CRoot* model = GetDwgModel(true);
        BuildSeed(*model);
        auto* chair = new CEntBlockRef(
            model->FindBlock("Chair")->GetHandle(), CPoint3D(4, 0, 0), CPoint3D(1, 1, 1),
            CPoint3D(0, 0, 1), 0.5, model->FindLayer("Walls")->GetHandle(),
            model->FindLineType("Dashed")->GetHandle(), model->GetModelSpace(), model->NewHandle());
        model->GetModelSpace()->AddEntity(chair);
        DwgDataRefInfo info;
        info.handle = chair->GetHandle();
        info.offset = CPoint2D(-1.5, 2.0);
        info.scale = 0.05;
        ASSERT_TRUE(BinOpen(seed.string().c_str(), "wb"));
        // The info holds only the entity's handle, so the model must still exist while the value
        // is written.
        SaveDwgDataRefValue(&info, true);
        // Deleted before any reading, so that a case cannot resolve its handle in the model the
        // seed was built from.
        DeleteDwgModel();
        DwgFileInfo("c:\\plans\\flat.dxf", "50", "", "1000").Save(nullptr, 0);
        BinPutInt(kEnd);
        ASSERT_EQ(BinClose(), 0);
    }

    ReaderSpec spec {"DwgBlock values", {seed}, CaseFile("dwgvalues.bin")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        ResetBinErrorCount();
        if (!BinOpen(path.c_str(), "rb")) return false;
        struct Closer {
            ~Closer() { BinClose(); }
        } closer;
        int32_t ok = 0;
        std::string message;
        std::unique_ptr<DwgDataRefInfo> value(LoadDwgDataRefValue(&ok, &message));
        // Both are needed: a value may come back although the loader reports failure through ok.
        if (!value || !ok) return false;
        const bool resolved = ResolveDwgDataRef(value.get()) != nullptr;
        // Values are read in the order they were written, the reference, the file settings, then
        // the marker. A failed resolve does not stop the reading; it only makes the result false.
        DwgFileInfo file("", "", "", "");
        file.Load(nullptr, 0);
        return resolved && BinGetInt() == kEnd && BinErrorCount() == 0;
    };
    // A case may leave a partly read model behind; without this the next damaged copy would be
    // read into it.
    spec.reset = [] {
        ResetBinErrorCount();
        DeleteDwgModel();
    };
    Run(spec);

    DeleteDwgModel();
    SetBinFileMode(savedMode);
    ResetBinErrorCount();
}

}  // namespace mutation
