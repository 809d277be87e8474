// The 3D form of an imported drawing, read back from the scene kit: which entities become faces,
// lines and texts (meshes, polyfaces with damaged corners, thick lines, solids, texts), where the
// unit map and the object's placement put them, the layers' 3D modes (left out, extruded from
// floor to height), hidden layers, a block inserting itself, the drawing's 3D switch, and the
// architect's sample plan with its walls raised.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/colour.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/surface3d.h"
#include "kernel/ui/popup/surface.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/body3d.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/surfaces.h"
#include "std/common/t3d/import/model.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/temp_dir.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

void NoNotice(const char*, const char*, int32_t) { }

class ACad3Body : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        ResetSceneKit();
        // The surfaces' looks reach the kit as in the program.
        RegisterSurface3D();
        PutACad3Model(NewACad3Model());
        SetACad3NoticeSink(&NoNotice);
        ACad3Model* m = GetACad3Model();
        drawing_ = new ACad3DrawingRec;
        drawing_->own = NewACad3Handle(m);
        drawing_->unit = 0.001;
        ASSERT_EQ(AddDrawingItem(m, drawing_), 1);
        for (const char* name : {"0", "WALL", "GONE", "RAISED", "OFF"}) {
            auto* layer = new ACad3LayerRec;
            layer->name = name;
            layer->own = NewACad3Handle(m);
            layer->color = 7;
            AddLayerItem(m, layer, 1);
            layers_.push_back(layer);
        }
        Layer("GONE")->show3D = kACad3LayerLeftOut;
        Layer("RAISED")->show3D = kACad3LayerExtruded;
        Layer("RAISED")->floor = 0.1;
        Layer("RAISED")->height = 2.6;
        Layer("OFF")->on = 0;
    }
    void TearDown() override
    {
        SetACad3NoticeSink(nullptr);
        Std3DTest::TearDown();
        RemoveSceneKit();
        SetSurface3DHooks({});
    }
    ACad3LayerRec* Layer(const char* name)
    {
        for (ACad3LayerRec* l : layers_)
            if (l->name == name) return l;
        return nullptr;
    }
    ACad3EntPtr Ent(int16_t kind, const char* layer = "0")
    {
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kind;
        e->header.layer = ShareACad3Handle(Layer(layer)->own);
        e->payload.reset(new ACad3Payload);
        return e;
    }
    // An object (or a part of the class) at (x, y) turned by rot holding the entities.
    Snapper* Object(std::vector<ACad3EntPtr> ents, double x = 0, double y = 0, double rot = 0,
                    const char* klass = "ACad3")
    {
        Snapper* obj = Place(Class(klass), x, y, rot, 2);
        ACad3Data data;
        data.ents = std::move(ents);
        data.drawingptr = ShareACad3Handle(drawing_->own);
        data.loaded = 1;
        PutACad3Data(obj, &data);
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
        return obj;
    }
    static std::vector<ACad3EntPtr> One(ACad3EntPtr e)
    {
        std::vector<ACad3EntPtr> v;
        v.push_back(std::move(e));
        return v;
    }
    ACad3DrawingRec* drawing_ = nullptr;
    std::vector<ACad3LayerRec*> layers_;
};

struct Box3 {
    float lo[3], hi[3];
};
Box3 BodyBox(Obj3D prim)
{
    Box3 b {};
    GetPrimBounds3D(prim, b.lo, b.hi);
    return b;
}

TEST_F(ACad3Body, EachKindBecomesItsFacesLinesOrTextsWhereTheUnitMapPutsIt)
{
    auto face = [&](const char* layer) {
        ACad3EntPtr e = Ent(kACad3Face3D, layer);
        e->payload->p[0] = {0, 0, 0};
        e->payload->p[1] = {1000, 0, 0};
        e->payload->p[2] = {1000, 2000, 500};
        e->payload->p[3] = {0, 2000, 500};
        return e;
    };
    auto line = [&](const char* layer, double thickness) {
        ACad3EntPtr e = Ent(kACad3Line, layer);
        e->payload->p[1] = {3000, 0, 0};
        e->header.thickness = thickness;
        return e;
    };
    // An m x n polygon mesh of vertices (i, j, i j) metres, or fewer than it needs.
    auto mesh = [&](int32_t m, int32_t n, size_t count) {
        ACad3EntPtr e = Ent(kACad3Polyline);
        e->payload->i[3] = m, e->payload->i[4] = n, e->payload->i[5] = 16;
        for (size_t k = 0; k < count; k++) {
            const double i = double(k / size_t(n)), j = double(k % size_t(n));
            e->payload->vertices.push_back({{1000 * i, 1000 * j, 1000 * i * j}, 64});
        }
        return e;
    };
    // Four positions and faces of corner numbers (count first).
    auto polyface = [&](std::vector<std::vector<int32_t>> faces) {
        ACad3EntPtr e = Ent(kACad3Polyline);
        e->payload->i[5] = 64;
        for (int k = 0; k < 4; k++)
            e->payload->vertices.push_back({{1000.0 * (k % 2), 1000.0 * (k / 2), 0}, 192});
        for (const auto& corners : faces) {
            ACad3Vertex f;
            f.flags = 128;
            for (size_t k = 0; k < corners.size() && k < 5; k++) f.face[k] = corners[k];
            e->payload->vertices.push_back(f);
        }
        return e;
    };
    auto solid = [&](double thickness) {
        ACad3EntPtr e = Ent(kACad3Solid);
        e->payload->p[1] = {1000, 0, 0};
        e->payload->p[2] = {0, 500, 0};
        e->payload->p[3] = {1000, 500, 0};
        e->header.thickness = thickness;
        return e;
    };
    auto text = [&](const char* what) {
        ACad3EntPtr e = Ent(kACad3Text);
        e->payload->p[0] = {2000, 1000, 0};
        e->payload->attrs.height = 250;
        e->payload->text = what;
        return e;
    };
    struct Case {
        const char* what;
        ACad3EntPtr ent;
        int64_t faces, lines, texts;
        Box3 box;  // z down: the drawing's 500 up is -0.5
    };
    std::vector<Case> cases;
    cases.push_back({"a 3D face", face("0"), 1, 0, 0, {{0, -2, -0.5f}, {1, 0, 0}}});
    cases.push_back({"a thin line", line("0", 0), 0, 1, 0, {{0, 0, 0}, {3, 0, 0}}});
    cases.push_back({"a thick line", line("0", 2600), 1, 0, 0, {{0, 0, -2.6f}, {3, 0, 0}}});
    cases.push_back({"a 3 x 4 mesh", mesh(3, 4, 12), 6, 0, 0, {{0, -3, -6}, {2, 0, 0}}});
    cases.push_back({"a 3 x 4 mesh of 11 vertices", mesh(3, 4, 11), 0, 0, 0, {}});
    cases.push_back({"polyface faces, one with corner 0 and one past the positions",
                     polyface({{3, 1, 2, 3}, {4, 1, 2, 4, 3}, {3, 1, 0, 2}, {3, 1, 2, 9}, {0}}),
                     2,
                     0,
                     0,
                     {{0, -1, 0}, {1, 0, 0}}});
    cases.push_back({"a flat solid", solid(0), 1, 0, 0, {{0, -0.5f, 0}, {1, 0, 0}}});
    cases.push_back({"a thick solid: a box", solid(300), 6, 0, 0, {{0, -0.5f, -0.3f}, {1, 0, 0}}});
    cases.push_back({"a text", text("AB"), 0, 0, 1, {}});
    cases.push_back({"a text of spaces", text("  "), 0, 0, 0, {}});
    cases.push_back({"a face on a layer left out of 3D", face("GONE"), 0, 0, 0, {}});
    cases.push_back({"a face on a layer that is off", face("OFF"), 0, 0, 0, {}});
    cases.push_back({"a thin line on an extruded layer",
                     line("RAISED", 0),
                     1,
                     0,
                     0,
                     {{0, 0, -2.7f}, {3, 0, -0.1f}}});
    cases.push_back({"a thick line on an extruded layer", line("RAISED", 2600), 0, 0, 0, {}});
    for (Case& c : cases) {
        Snapper* obj = Object(One(std::move(c.ent)));
        ACad3Body3DCount count;
        const Obj3D body = MakeACad3Body3D(obj, &count);
        EXPECT_EQ(count.faces, c.faces) << c.what;
        EXPECT_EQ(count.lines, c.lines) << c.what;
        EXPECT_EQ(count.texts, c.texts) << c.what;
        EXPECT_EQ(body != 0, c.faces + c.lines + c.texts > 0) << c.what;
        if (body && c.texts == 0) {
            const Box3 b = BodyBox(body);
            for (int i = 0; i < 3; i++) {
                EXPECT_NEAR(b.lo[i], c.box.lo[i], 1e-5) << c.what << " " << i;
                EXPECT_NEAR(b.hi[i], c.box.hi[i], 1e-5) << c.what << " " << i;
            }
        }
        RemoveFromAllViews(obj);
    }
}

TEST_F(ACad3Body, ATextStandsAtItsPointAsHighAsItsCapsAndTheObjectCarriesTheBody)
{
    // "H" 250 high at (2000, 1000): in the plan from y -1 up to -1.25 (y turned over).
    ACad3EntPtr e = Ent(kACad3Text);
    e->payload->p[0] = {2000, 1000, 0};
    e->payload->attrs.height = 250;
    e->payload->text = "H";
    Snapper* obj = Object(One(std::move(e)));
    Obj3D body = MakeACad3Body3D(obj);
    ASSERT_NE(body, 0u);
    Box3 b = BodyBox(body);
    EXPECT_NEAR(b.hi[1], -1.0, 1e-4);
    EXPECT_NEAR(b.lo[1], -1.25, 1e-4);
    EXPECT_GE(b.lo[0], 2.0 - 1e-4);
    EXPECT_LT(b.hi[0], 2.25);
    RemoveFromAllViews(obj);

    // The same face in an object at (5, 1) turned a quarter and lifted 0.9: the drawing's x runs
    // along the plan's y.
    ACad3EntPtr f = Ent(kACad3Face3D);
    f->payload->p[1] = {1000, 0, 0};
    f->payload->p[2] = {1000, 2000, 0};
    f->payload->p[3] = {0, 2000, 0};
    Snapper* turned = Object(One(std::move(f)), 5, 1, 3.14159265358979323846 / 2);
    PutRealProp(turned, &zp::z, -0.9);
    body = MakeACad3Body3D(turned);
    ASSERT_NE(body, 0u);
    b = BodyBox(body);
    EXPECT_NEAR(b.lo[0], 5, 1e-5);
    EXPECT_NEAR(b.hi[0], 7, 1e-5);
    EXPECT_NEAR(b.lo[1], 1, 1e-5);
    EXPECT_NEAR(b.hi[1], 2, 1e-5);
    EXPECT_NEAR(b.lo[2], -0.9, 1e-5);
    EXPECT_NEAR(b.hi[2], -0.9, 1e-5);
    // Through the class's slot, as the 3D view and the renders take it.
    auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(turned, kSlotGet3D);
    ASSERT_NE(get3D, nullptr);
    EXPECT_NE(get3D(turned, 0), 0);
    // Not shown in 3D: nothing.
    drawing_->show3D = 0;
    EXPECT_EQ(MakeACad3Body3D(turned), 0u);
    RemoveFromAllViews(turned);
}

TEST_F(ACad3Body, InsertsPlaceTheirBlocksAndABlockInsertingItselfIsTakenOnce)
{
    ACad3Model* m = GetACad3Model();
    auto* block = new ACad3BlockRec;
    block->header.name = "COLUMN";
    block->header.own = NewACad3Handle(m);
    ASSERT_EQ(AddBlockItem(m, block), 1);
    // A 1 m high column face on its own layer, and an insert of the block itself.
    ACad3EntPtr face = Ent(kACad3Face3D, "WALL");
    face->payload->p[1] = {100, 0, 0};
    face->payload->p[2] = {100, 0, 1000};
    face->payload->p[3] = {0, 0, 1000};
    block->ents.push_back(std::move(face));
    auto insert = [&](const char* layer, double x, int32_t columns) {
        ACad3EntPtr e = Ent(kACad3Insert, layer);
        e->payload->block = block->header.own;
        e->payload->p[0] = {x, 0, 0};
        e->payload->d[0] = e->payload->d[1] = e->payload->d[2] = 1;
        e->payload->i[1] = columns;
        e->payload->d[5] = 1000;
        return e;
    };
    block->ents.push_back(insert("0", 0, 1));
    // Three columns a metre apart at x 2 m, on a layer that is off: the block's faces stand on
    // their own layer, so they come.
    Snapper* obj = Object(One(insert("OFF", 2000, 3)));
    ACad3Body3DCount count;
    Obj3D body = MakeACad3Body3D(obj, &count);
    ASSERT_NE(body, 0u);
    EXPECT_EQ(count.faces, 3);
    const Box3 b = BodyBox(body);
    EXPECT_NEAR(b.lo[0], 2, 1e-5);
    EXPECT_NEAR(b.hi[0], 4.1, 1e-5);
    EXPECT_NEAR(b.lo[2], -1, 1e-5);
    EXPECT_NEAR(b.hi[2], 0, 1e-5);
    RemoveFromAllViews(obj);
    // On a layer left out of 3D the insert brings nothing.
    obj = Object(One(insert("GONE", 0, 1)));
    EXPECT_EQ(MakeACad3Body3D(obj, &count), 0u);
    EXPECT_EQ(count.faces, 0);
    RemoveFromAllViews(obj);
}

TEST_F(ACad3Body, TheArchitectsPlanRaisesItsWallsToTheLayersHeight)
{
    Snapper* obj = Place(Class("ACad3"), 0, 0, 0, 2);
    ACad3Data data;
    const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data), 1);
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    auto* walls = static_cast<ACad3LayerRec*>(GetItemByName(GetACad3Model(), "A-WALL", 2));
    ASSERT_NE(walls, nullptr);
    // As drawn the plan is flat: lines and texts.
    ACad3Body3DCount flat;
    Obj3D body = MakeACad3Body3D(obj, &flat);
    ASSERT_NE(body, 0u);
    EXPECT_GT(flat.lines, 20);
    EXPECT_GE(flat.texts, 2);
    Box3 b = BodyBox(body);
    EXPECT_NEAR(b.hi[2] - b.lo[2], 0, 1e-3);
    walls->show3D = kACad3LayerExtruded;
    walls->height = 2.6;
    ACad3Body3DCount raised;
    body = MakeACad3Body3D(obj, &raised);
    ASSERT_NE(body, 0u);
    EXPECT_GT(raised.faces, 8);
    EXPECT_LT(raised.lines, flat.lines);
    b = BodyBox(body);
    EXPECT_NEAR(b.lo[2], -2.6, 1e-4);
    // The walls' outline: 9 x 7 m.
    EXPECT_GE(b.hi[0] - b.lo[0], 9 - 1e-4);
    EXPECT_GE(b.hi[1] - b.lo[1], 7 - 1e-4);
    RemoveFromAllViews(obj);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The developer's Viz3I export: one block named after the drawing's file, one mesh a layer with
// the faces of every placement of an inserted block (three columns of a MINSERT) and of the
// walls the layers raise; a layer left out brings no mesh. Both forms are written for the
// independent reader (check_acad3_viz3i.py) and read back here.
TEST_F(ACad3Body, TheViz3IExportWritesOneMeshALayerWithEveryPlacementsFaces)
{
    ACad3Model* m = GetACad3Model();
    drawing_->path = "C:\\plans\\flat-plan.dxf";
    auto* block = new ACad3BlockRec;
    block->header.name = "COLUMN";
    block->header.own = NewACad3Handle(m);
    ASSERT_EQ(AddBlockItem(m, block), 1);
    ACad3EntPtr face = Ent(kACad3Face3D, "WALL");
    face->payload->p[1] = {100, 0, 0};
    face->payload->p[2] = {100, 0, 1000};
    face->payload->p[3] = {0, 0, 1000};
    block->ents.push_back(std::move(face));
    std::vector<ACad3EntPtr> ents;
    ACad3EntPtr columns = Ent(kACad3Insert, "0");
    columns->payload->block = block->header.own;
    columns->payload->d[0] = columns->payload->d[1] = columns->payload->d[2] = 1;
    columns->payload->i[1] = 3;
    columns->payload->d[5] = 1000;
    ents.push_back(std::move(columns));
    for (const char* layer : {"RAISED", "0", "GONE"}) {
        ACad3EntPtr line = Ent(kACad3Line, layer);
        line->payload->p[1] = {3000, 0, 0};
        line->header.thickness = std::string(layer) == "RAISED" ? 0 : 500;
        ents.push_back(std::move(line));
    }
    Snapper* obj = Object(std::move(ents));
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "acad3-viz3i";
    fs::create_directories(dir);
    for (const char* name : {"flat-plan.3d", "flat-plan.3dc"}) {
        SCOPED_TRACE(name);
        const fs::path path = dir / name;
        fs::remove(path);
        EXPECT_EQ(WriteACad3Viz3I(obj, path.string().c_str()), 3);
        Import3DModel* back = LoadViz3IModel(path.string().c_str());
        ASSERT_NE(back, nullptr);
        std::map<std::string, size_t> faces;
        for (const ImportMesh& mesh : back->meshes) faces[mesh.name] += mesh.counts.size();
        EXPECT_EQ(faces, (std::map<std::string, size_t> {{"0", 1}, {"RAISED", 1}, {"WALL", 3}}));
        FreeImport3DModel(back);
    }
    EXPECT_EQ(WriteACad3Viz3I(nullptr, (dir / "none.3d").string().c_str()), 0);
    EXPECT_FALSE(fs::exists(dir / "none.3d"));
    RemoveFromAllViews(obj);
}

}  // namespace

namespace {

// A hatch in 3D: its polyline path a flat face at its elevation, a circle path a round face, and
// on a raised layer the closed body between the layer's floor and height.
TEST_F(ACad3Body, AHatchBecomesItsAreaFlatOrRaisedByItsLayer)
{
    auto hatch = [&](const char* layer) {
        ACad3EntPtr e = Ent(kACad3Hatch, layer);
        e->payload->hatch.reset(new ACad3Hatch);
        e->payload->hatch->elevation = {0, 0, 300};
        ACad3HatchPath box;
        box.flags = 2;
        box.points = {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}};
        e->payload->hatch->paths.push_back(box);
        return e;
    };
    const struct {
        const char* layer;
        int64_t faces;
        float zLo, zHi;
    } cases[] = {{"WALL", 1, -0.3f, -0.3f}, {"RAISED", 6, -2.7f - 0.3f, -0.1f - 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        Snapper* obj = Object(One(hatch(c.layer)));
        ACad3Body3DCount count;
        Obj3D body = MakeACad3Body3D(obj, &count);
        ASSERT_NE(body, 0u);
        EXPECT_EQ(count.faces, c.faces);
        const Box3 b = BodyBox(body);
        EXPECT_NEAR(b.lo[0], 0, 1e-5);
        EXPECT_NEAR(b.hi[0], 2, 1e-5);
        EXPECT_NEAR(b.lo[1], -1, 1e-5);
        EXPECT_NEAR(b.hi[1], 0, 1e-5);
        EXPECT_NEAR(b.lo[2], c.zLo, 1e-5);
        EXPECT_NEAR(b.hi[2], c.zHi, 1e-5);
        RemoveFromAllViews(obj);
    }
    // A circle edge of 1 m radius: one round face; a path of no area none.
    ACad3EntPtr round = Ent(kACad3Hatch, "WALL");
    round->payload->hatch.reset(new ACad3Hatch);
    ACad3HatchPath circle;
    ACad3HatchEdge edge;
    edge.type = 2;
    edge.a = {5000, 0};
    edge.radius = 1000;
    edge.start = 0;
    edge.end = 2 * 3.141592653589793;
    circle.edges.push_back(edge);
    round->payload->hatch->paths.push_back(circle);
    ACad3HatchPath flat;
    flat.flags = 2;
    flat.points = {{0, 0}, {1000, 0}};
    round->payload->hatch->paths.push_back(flat);
    Snapper* obj = Object(One(std::move(round)));
    ACad3Body3DCount count;
    Obj3D body = MakeACad3Body3D(obj, &count);
    ASSERT_NE(body, 0u);
    EXPECT_EQ(count.faces, 1);
    const Box3 b = BodyBox(body);
    EXPECT_NEAR(b.lo[0], 4, 1e-3);
    EXPECT_NEAR(b.hi[0], 6, 1e-3);
    RemoveFromAllViews(obj);
}

}  // namespace

namespace {

// The drawing's developer option optimises the exported meshes: corners within the tolerance
// welded, a face left with two corners dropped; without it they go as made.
TEST_F(ACad3Body, TheDevelopersOptimisedExportWeldsCornersAndDropsEmptyFaces)
{
    drawing_->path = "optimised.dxf";
    auto face = [&](double dx) {
        ACad3EntPtr e = Ent(kACad3Face3D, "WALL");
        e->payload->p[0] = {dx, 0, 0};
        e->payload->p[1] = {dx + 1000, 0, 0};
        e->payload->p[2] = {dx + 1000, 1000, 0};
        e->payload->p[3] = {dx, 1000, 0};
        return e;
    };
    std::vector<ACad3EntPtr> ents;
    ents.push_back(face(0));
    ents.push_back(face(1000.3));  // shares an edge, 0.3 mm off
    ACad3EntPtr sliver = Ent(kACad3Face3D, "WALL");
    sliver->payload->p[0] = {0, 0, 0};
    sliver->payload->p[1] = {0.4, 0, 0};
    sliver->payload->p[2] = {0.4, 1000, 0};
    sliver->payload->p[3] = {0, 1000, 0};
    ents.push_back(std::move(sliver));
    Snapper* obj = Object(std::move(ents));
    const fs::path dir = fs::path(ZR_RENDER3D_ARTIFACTS) / "acad3-viz3i";
    fs::create_directories(dir);
    const struct {
        int32_t optimise;
        size_t faces, vertices;
    } cases[] = {{1, 2, 6}, {0, 3, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.optimise);
        // A file of its own for each case.
        const fs::path path = dir / ("optimised-" + std::to_string(c.optimise) + ".3d");
        drawing_->optimise3D = c.optimise;
        drawing_->precision3D = 0.001;
        fs::remove(path);
        ASSERT_EQ(WriteACad3Viz3I(obj, path.string().c_str()), 1);
        // The text form's mesh header: (Mesh "name" faces vertices.
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        in.close();
        const size_t at = text.find("(Mesh \"WALL\" ");
        ASSERT_NE(at, std::string::npos) << text;
        unsigned faces = 0, vertices = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + at, "(Mesh \"WALL\" %u %u", &faces, &vertices), 2);
        EXPECT_EQ(faces, unsigned(c.faces));
        EXPECT_EQ(vertices, unsigned(c.vertices));
        fs::remove(path);
    }
    RemoveFromAllViews(obj);
}

}  // namespace

namespace {

std::array<int, 3> Triple(rgb c) { return {GetRgbRed(c), GetRgbGreen(c), GetRgbBlue(c)}; }

// A plain shader's colour as a 0-255 triple into the set; other objects add none.
void AddShaderColour(const KitObject& o, std::set<std::array<int, 3>>* out)
{
    auto it = o.kind == KitObject::kShader ? o.args.find("colour") : o.args.end();
    if (it == o.args.end()) return;
    const float* t = it->second.value.triple;
    out->insert(
        {int(std::lround(t[0] * 255)), int(std::lround(t[1] * 255)), int(std::lround(t[2] * 255))});
}

// The colours of the plain shaders that dress the 3D object, found from it through its members,
// materials and instances.
std::set<std::array<int, 3>> ColoursOf(Obj3D root)
{
    std::set<std::array<int, 3>> out;
    std::vector<LtHandle> pending {static_cast<LtHandle>(root)};
    std::set<LtHandle> seen;
    while (!pending.empty()) {
        const LtHandle h = pending.back();
        pending.pop_back();
        const KitObject* o = h && seen.insert(h).second ? Scene().Find(h) : nullptr;
        if (!o) continue;
        pending.insert(pending.end(), o->members.begin(), o->members.end());
        pending.push_back(o->material);
        pending.push_back(o->list);
        for (const auto& [cls, shader] : o->shaders) pending.push_back(shader);
        AddShaderColour(*o, &out);
    }
    return out;
}

// The colours of the plain shaders alive in the kit, as 0-255 triples.
std::set<std::array<int, 3>> KitColours()
{
    std::set<std::array<int, 3>> out;
    for (const auto& [h, o] : Scene().objects)
        if (!o.dead) AddShaderColour(o, &out);
    return out;
}

// A plain colour chosen for the layer's surface in the layers' holder.
void PutHeldColour(Snapper* holder, const char* layer, rgb colour)
{
    ReplaceSurfaceInTable(GetOwnSurfaces(holder), layer,
                          NewSurface(layer, layer, kSurfaceRgb, 0,
                                     NewSurfaceColor(colour, nullptr, nullptr, nullptr), nullptr,
                                     nullptr, NewTextureSpace("local auto axis", 0)));
}

// A colour chosen for a layer's surface in the layers' holder is the colour of that layer's 3D.
TEST_F(ACad3Body, TheLayersSurfaceColoursItsBodies)
{
    Snapper* obj = Place(Class("ACad3"), 0, 0, 0, 2);
    ACad3Data data;
    const std::string path = std::string(ZR_SHIPPED_HOME) + "/samples/dwg/flat-plan.dxf";
    ASSERT_EQ(LoadACad3File(path.c_str(), 0, &data), 1);
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    auto* walls = static_cast<ACad3LayerRec*>(GetItemByName(GetACad3Model(), "A-WALL", 2));
    ASSERT_NE(walls, nullptr);
    walls->show3D = kACad3LayerExtruded;
    walls->height = 2.6;
    const std::array<int, 3> chosen {12, 201, 34};
    ASSERT_NE(MakeACad3Body3D(obj), 0u);
    EXPECT_EQ(KitColours().count(chosen), 0u);
    Snapper* holder = GetOrMakeACad3Surfaces();
    ASSERT_NE(holder, nullptr);
    PutHeldColour(holder, "A-WALL", MakeRgb(chosen[0], chosen[1], chosen[2]));
    ASSERT_NE(MakeACad3Body3D(obj), 0u);
    EXPECT_EQ(KitColours().count(chosen), 1u);
    // A colour chosen for the layer in the layer dialog is its surface's colour again.
    ResetACad3LayerSurface(walls);
    EXPECT_EQ(GetACad3LayerSurfaceRgb("A-WALL", 0), GetACad3LayerColor(walls));
    RemoveFromAllViews(obj);
    RemoveFromAllViews(holder);
}

// A part's 3D dresses what takes its colour from a layer in the part's own surface of that layer
// (the colour entry's, changed by the user: not the layer's colour), without one in the layers'
// holder's surface, else in the layer's colour; what has a colour of its own keeps it.
TEST_F(ACad3Body, APartsOwnLayerSurfaceColoursItsBodiesBeforeTheHoldersAndTheLayers)
{
    ACad3LayerRec* walls = Layer("WALL");
    walls->color = 3;
    // A line that takes its layer's colour, and one of a colour of its own.
    std::vector<ACad3EntPtr> ents;
    for (const int16_t colour : {int16_t(256), int16_t(5)}) {
        ents.push_back(Ent(kACad3Line, "WALL"));
        ents.back()->header.color = colour;
        ents.back()->payload->p[1] = {900, colour == 5 ? 0.0 : 900.0, 0};
    }
    Snapper* block = Object(std::move(ents), 0, 0, 0, "ACad3Block");
    ASSERT_EQ(IsACad3Block(block), 1);
    using Colours = std::set<std::array<int, 3>>;
    auto colours = [&] {
        const Obj3D body = MakeACad3Body3D(block);
        return body ? ColoursOf(body) : Colours {};
    };
    const Colours drawn = colours();
    EXPECT_EQ(drawn, (Colours {Triple(GetACIColor(3)), Triple(GetACIColor(5))}));

    ASSERT_EQ(FillACad3ObjSurfaces(block), 1);
    const rgb chosen = MakeRgb(12, 201, 34);
    SetSurfaceColor(GetSurface(GetHolderSurfaces(block), "WALL"),
                    NewSurfaceColor(chosen, "green", nullptr, nullptr));
    EXPECT_EQ(colours(), (Colours {Triple(chosen), Triple(GetACIColor(5))}));
    walls->color = 2;
    EXPECT_EQ(colours(), (Colours {Triple(chosen), Triple(GetACIColor(5))}))
        << "the layer's colour, not the part's surface";
    RemovePropIfAny(block, &zcs::Surfaces);
    EXPECT_EQ(colours(), (Colours {Triple(GetACIColor(2)), Triple(GetACIColor(5))}));

    Snapper* holder = GetOrMakeACad3Surfaces();
    ASSERT_NE(holder, nullptr);
    const rgb held = MakeRgb(140, 30, 180);
    PutHeldColour(holder, "WALL", held);
    EXPECT_EQ(colours(), (Colours {Triple(held), Triple(GetACIColor(5))}));
    RemoveFromAllViews(block);
    RemoveFromAllViews(holder);
}

int gInvalidated = 0;

// The primitives dressed in the texture: a wrapped image of the file with a texture space.
int TexturedWith(const std::string& file)
{
    int n = 0;
    for (auto& [h, o] : Scene().objects) {
        if (o.dead || (o.kind != KitObject::kPrimitive && o.kind != KitObject::kList) ||
            !o.material || !o.textureSpace)
            continue;
        const KitObject* material = Scene().Find(o.material);
        if (!material) continue;
        for (const auto& [cls, shader] : material->shaders) {
            const KitObject* sh = Scene().Find(shader);
            if (!sh || sh->name != "wrapped image") continue;
            auto it = sh->texts.find("file name");
            if (it != sh->texts.end() && it->second.find(file) != std::string::npos) n++;
        }
    }
    return n;
}

// A layer's surface made a texture in the surface window: the window's refresh of the holder
// draws the 3D view again, whose body then wears the texture on what takes the layer's colour;
// a line of its own colour stays plain blue.
TEST_F(ACad3Body, ALayersTextureReachesTheBodiesShownAtOnce)
{
    ACad3EntPtr face = Ent(kACad3Face3D, "WALL");
    face->header.color = 256;
    for (int i = 0; i < 4; i++)
        face->payload->p[i] = {i == 1 || i == 2 ? 1000.0 : 0.0, i >= 2 ? 1000.0 : 0.0, 0};
    ACad3EntPtr line = Ent(kACad3Line, "WALL");
    line->header.color = 5;
    line->payload->p[1] = {1000, 0, 0};
    std::vector<ACad3EntPtr> ents;
    ents.push_back(std::move(face));
    ents.push_back(std::move(line));
    Snapper* obj = Object(std::move(ents));
    Snapper* camera = PlaceCamera(0, 3);
    PutActiveCamera(camera);
    const PreviewHooks before = GetPreviewHooks();
    PreviewHooks counting {};
    counting.invalidate = [] { gInvalidated++; };
    SetPreviewHooks(&counting);
    gInvalidated = 0;

    TempDir dir("acad3-texture");
    const std::string file = (dir.path() / "wood.bmp").string();
    std::ofstream(file, std::ios::binary) << "BM texture";
    ASSERT_NE(MakeACad3Body3D(obj), 0u);
    EXPECT_EQ(TexturedWith("wood.bmp"), 0);
    Snapper* holder = GetOrMakeACad3Surfaces();
    ASSERT_NE(holder, nullptr);
    ReplaceSurfaceInTable(GetOwnSurfaces(holder), "WALL",
                          NewSurface("WALL", "WALL", kSurfaceTexture, 0, nullptr, nullptr,
                                     NewSurfaceMaterialName(file.c_str()), nullptr));
    RefreshSurfacedObject(holder);
    EXPECT_GE(gInvalidated, 1) << "the 3D view was not drawn again";
    ASSERT_NE(MakeACad3Body3D(obj), 0u);
    EXPECT_EQ(TexturedWith("wood.bmp"), 1);
    EXPECT_EQ(KitColours().count({0, 0, 255}), 1u);
    SetPreviewHooks(&before);
    PutActiveCamera(nullptr);
    RemoveFromAllViews(camera);
    RemoveFromAllViews(obj);
    RemoveFromAllViews(holder);
}

}  // namespace
