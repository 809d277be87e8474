// Imported DWG/DXF drawings in the ACad3 model: handles and their maps, the registry (names,
// aliases, listeners, refusals), entity copies, visibility, colours, object coordinate systems,
// use counts through self-inserting blocks, and the loader on the codec's fixtures: counts equal
// to ezdxf's, keep or replace of a second file, references and their notices.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/colour.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/smallheap.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/surface/surface.h"
#include "std/common/acad/body3d.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/drawing3.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/ocs.h"
#include "std/common/acad/storage.h"
#include "std/common/acad/transform.h"
#include "std/common/acad/undo.h"
#include "tests/std/common/acad_oldform.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::pair<std::string, std::string>> gNotices;

void RecordNotice(const char* caption, const char* text, int32_t)
{
    gNotices.emplace_back(caption ? caption : "", text ? text : "");
}

class ACad3 : public ReportCapture {
protected:
    ACad3() : ReportCapture("acad") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        PutACad3Model(NewACad3Model());
        gNotices.clear();
        SetACad3NoticeSink(&RecordNotice);
    }
    void TearDown() override
    {
        SetACad3NoticeSink(nullptr);
        PutACad3Model(nullptr);
        ReportCapture::TearDown();
    }
    ACad3Model* m() { return GetACad3Model(); }

    ACad3LayerRec* Layer(const char* name, int16_t colour)
    {
        auto* l = new ACad3LayerRec;
        l->name = name;
        l->color = colour;
        l->own = NewACad3Handle(m());
        EXPECT_EQ(AddLayerItem(m(), l, 0), 1);
        return l;
    }
    ACad3BlockRec* Block(const char* name)
    {
        auto* b = new ACad3BlockRec;
        b->header.name = name;
        b->header.own = NewACad3Handle(m());
        EXPECT_EQ(AddBlockItem(m(), b), 1);
        return b;
    }
    static ACad3EntPtr Ent(int16_t kind, ACad3LayerRec* layer, int16_t colour = 256)
    {
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kind;
        e->header.layer = layer ? ShareACad3Handle(layer->own) : nullptr;
        e->header.color = colour;
        if (HasACad3Payload(kind)) e->payload.reset(new ACad3Payload);
        return e;
    }
    static ACad3EntPtr Insert(ACad3BlockRec* block, ACad3LayerRec* layer, int16_t colour = 256)
    {
        ACad3EntPtr e = Ent(kACad3Insert, layer, colour);
        e->payload->block = ShareACad3Handle(block->header.own);
        return e;
    }
};

TEST_F(ACad3, KeysHashAndMapsAsWritten)
{
    const struct {
        ACad3Key key;
        uint32_t hash;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 1, 0x2A}, 0x3A},
        {{1, 0, 0, 0, 0, 0, 0, 0}, 0x10000000},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFEFu},
    };
    for (const auto& c : cases) EXPECT_EQ(ACad3KeyHash(c.key), c.hash) << ACad3KeyText(c.key);
    EXPECT_STREQ(ACad3KeyText(ACad3KeyFromInt(0x012A)), "000000000000012a");

    ACad3AMap amap;
    ACad3Handle *a = NewACad3Handle(), *b = NewACad3Handle();
    const ACad3Key key = ACad3KeyFromInt(0x42);
    ACad3AMapPut(&amap, key, a);
    ACad3AMapPut(&amap, key, b);
    EXPECT_EQ(amap.map.size(), 1u);
    EXPECT_EQ(ACad3AMapGet(&amap, key), b);
    ACad3MapPut(&amap, ACad3Key {}, a);  // the zero key enters nothing
    EXPECT_EQ(amap.map.size(), 1u);
    EXPECT_EQ(ACad3AMapGet(&amap, ACad3Key {}), nullptr);
    ACad3AMapPut(nullptr, key, a);  // null maps are ignored
    EXPECT_EQ(ACad3AMapGet(nullptr, key), nullptr);

    ACad3RMap rmap;
    ACad3RMapPut(&rmap, a, ACad3KeyFromInt(1));
    ACad3RMapPut(&rmap, a, ACad3KeyFromInt(2));
    ASSERT_NE(ACad3RMapGet(&rmap, a), nullptr);
    EXPECT_EQ(*ACad3RMapGet(&rmap, a), ACad3KeyFromInt(2));
    EXPECT_EQ(rmap.map.size(), 1u);
    ACad3RMapPut(&rmap, nullptr, ACad3KeyFromInt(3));
    EXPECT_EQ(rmap.map.size(), 1u);
}

TEST_F(ACad3, RegistryNamesAliasesAndRefusals)
{
    // Names kept out of the name map, and names that are found.
    const struct {
        const char* name;
        bool found;
    } names[] = {{"*Model", false}, {"VELK_12", false}, {"VELK_12a", true},
                 {"VELK_", true},   {"A*B", true},      {"Walls", true}};
    for (const auto& n : names) {
        ACad3LayerRec* l = Layer(n.name, 1);
        EXPECT_EQ(GetItemByName(m(), n.name, kACad3LayerItem) == l, n.found) << n.name;
        EXPECT_EQ(GetItem(l->own, kACad3LayerItem), l) << n.name;
        EXPECT_EQ(IsAnonymousName(n.name), n.found ? 0 : 1) << n.name;
    }
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 6u);
    EXPECT_EQ(GetItemByName(m(), "Walls", kACad3BlockItem), nullptr);  // by type too

    // A null record or handle is refused and changes nothing.
    ACad3Handle* fresh = NewACad3Handle(m());
    EXPECT_EQ(AddItem(m(), fresh, "X", kACad3LayerItem, nullptr, 0), 0);
    EXPECT_EQ(fresh->type, 0);
    ACad3LayerRec loose;
    EXPECT_EQ(AddItem(m(), nullptr, "X", kACad3LayerItem, &loose, 0), 0);
    EXPECT_EQ(GetItemByName(m(), "X", kACad3LayerItem), nullptr);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 6u);

    // Registering another record under a used handle retargets it.
    ACad3BlockRec* first = Block("B");
    auto* second = new ACad3BlockRec;
    second->header.name = "B";
    second->header.own = first->header.own;
    RemoveItem(m(), first->header.own, "B", kACad3BlockItem, first, 0);
    delete first;
    ASSERT_EQ(AddBlockItem(m(), second), 1);
    EXPECT_EQ(GetItem(second->header.own, kACad3BlockItem), second);

    // Alias chains: an alias of an alias answers for the requested type, null for another.
    ACad3LayerRec* walls = static_cast<ACad3LayerRec*>(GetItemByName(m(), "Walls", 2));
    auto* a1 = new ACad3Alias {NewACad3Handle(m()), walls->own, kACad3LayerItem};
    ASSERT_EQ(AddAlias(m(), a1), 1);
    auto* a2 = new ACad3Alias {NewACad3Handle(m()), a1->objhandle, kACad3AliasItem};
    ASSERT_EQ(AddAlias(m(), a2), 1);
    EXPECT_EQ(GetItem(a2->objhandle, kACad3LayerItem), walls);
    EXPECT_EQ(GetItem(a2->objhandle, kACad3BlockItem), nullptr);
    auto* dangling = new ACad3Alias {NewACad3Handle(m()), NewACad3Handle(), kACad3LayerItem};
    EXPECT_EQ(AddAlias(m(), dangling), 0);  // its destination names nothing
    delete dangling;
    EXPECT_EQ(ACad3ItemCount(m(), kACad3AliasItem), 2u);
    RemoveAllACad3Aliases(m());
    EXPECT_EQ(ACad3ItemCount(m(), kACad3AliasItem), 0u);

    // RemoveItem with a record that is not the handle's still clears handle and name.
    ACad3LayerRec other;
    ACad3Handle* wallsHandle = walls->own;
    RemoveItem(m(), wallsHandle, "Walls", kACad3LayerItem, &other, 1);
    EXPECT_EQ(wallsHandle->item, nullptr);
    EXPECT_EQ(wallsHandle->type, -1);
    EXPECT_EQ(GetItemByName(m(), "Walls", kACad3LayerItem), nullptr);
    // Walls stays in the layer set (the record given was another): the model frees it.
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 6u);
}

TEST_F(ACad3, ListenersAreToldUnlessQuiet)
{
    std::vector<int32_t> told;
    AddACad3Listener(m(), &told, [](const ACad3Change& c, void* user) {
        static_cast<std::vector<int32_t>*>(user)->push_back(c.added * 10 + c.type);
    });
    ACad3LayerRec* l = Layer("L", 1);
    auto* q = new ACad3LayerRec;
    q->name = "Q";
    q->own = NewACad3Handle(m());
    AddLayerItem(m(), q, 1);
    RemoveAndFreeItem(m(), kACad3LayerItem, l, 0);
    RemoveAllACad3Layers(m(), 1);
    EXPECT_EQ(told, (std::vector<int32_t> {12, 2}));
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 0u);
}

TEST_F(ACad3, CopiesOwnTheirAttributesAndShareHandles)
{
    ACad3LayerRec* l = Layer("L", 1);
    ACad3BlockRec* b = Block("B");
    ACad3EntPtr ins = Insert(b, l);
    ACad3EntPtr att = Ent(kACad3Attrib, l);
    att->payload->text = "2 m";
    ins->payload->attribs.push_back(std::move(att));
    const int32_t uses = l->own->useCount;
    ACad3EntPtr copy = CopyACad3Ent(ins.get());
    ASSERT_EQ(copy->payload->attribs.size(), 1u);
    EXPECT_NE(copy->payload->attribs[0].get(), ins->payload->attribs[0].get());
    EXPECT_EQ(copy->payload->attribs[0]->payload->text, "2 m");
    EXPECT_EQ(l->own->useCount, uses + 2);  // the copy and its attribute
    ACad3EntDelete(std::move(copy));
    EXPECT_EQ(ins->payload->attribs[0]->payload->text, "2 m");
    EXPECT_EQ(GetItem(l->own, kACad3LayerItem), l);  // handles outlive their records' copies
    EXPECT_EQ(CopyACad3Ent(nullptr), nullptr);
}

TEST_F(ACad3, VisibilityAndExtrusionAxes)
{
    ACad3LayerRec on, off, frozen, black;
    off.on = 0;
    frozen.frozen = 1;
    black.color = 0;
    const struct {
        int16_t kind;
        ACad3LayerRec* layer;
        uint8_t flags;
        int32_t visible;
    } cases[] = {
        {kACad3Line, &on, 0, 1},     {kACad3Line, &on, 4, 0},       {kACad3Line, &off, 0, 0},
        {kACad3Insert, &off, 0, 1},  {kACad3Insert, &frozen, 0, 0}, {kACad3Line, &black, 0, 0},
        {kACad3Line, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        ACad3EntPtr e = Ent(c.kind, nullptr);
        e->header.flags = c.flags;
        EXPECT_EQ(IsACad3EntVisible(e.get(), c.layer), c.visible) << c.kind << " " << int(c.flags);
    }
    EXPECT_EQ(IsACad3EntVisible(nullptr, &on), 0);

    const struct {
        int16_t kind;
        int32_t polylineFlags;
        int32_t axes;
    } axes[] = {{kACad3Circle, 0, 1},   {kACad3Text, 0, 1},     {kACad3Insert, 0, 1},
                {kACad3LwPoly, 0, 1},   {kACad3Line, 0, 0},     {kACad3Face3D, 0, 0},
                {kACad3Polyline, 0, 0}, {kACad3Polyline, 8, 1}, {kACad3Polyline, 64, 1}};
    for (const auto& c : axes) {
        ACad3EntPtr e = Ent(c.kind, nullptr);
        e->payload->i[5] = c.polylineFlags;
        EXPECT_EQ(UsesACad3ExtrusionAxes(e.get()), c.axes) << c.kind;
    }
}

TEST_F(ACad3, PaletteAndColourSources)
{
    const struct {
        int32_t index;
        int r, g, b;
    } palette[] = {{1, 255, 0, 0},    {2, 255, 255, 0},    {5, 0, 0, 255},   {7, 0, 0, 0},
                   {0, 0, 0, 0},      {256, 0, 0, 0},      {-3, 0, 0, 0},    {8, 132, 130, 132},
                   {10, 255, 0, 0},   {11, 255, 125, 123}, {128, 0, 77, 57}, {171, 123, 125, 255},
                   {250, 49, 48, 49}, {255, 255, 255, 255}};
    for (const auto& p : palette)
        EXPECT_EQ(GetACIColor(p.index), MakeRgb(p.r, p.g, p.b)) << p.index;

    ACad3LayerRec* zero = Layer("0", 7);
    ACad3LayerRec* green = Layer("Green", 3);
    ACad3LayerRec* blue = Layer("Blue", 5);
    ACad3LayerRec* none = Layer("None", 0);
    ACad3BlockRec* b = Block("B");
    ACad3EntPtr insRed = Insert(b, blue, 1), insByLayer = Insert(b, blue, 256);
    const ACad3InsertContext top;
    const ACad3InsertContext inRed {1, insRed.get(), blue}, inByLayer {1, insByLayer.get(), blue};
    ACad3DrawingRec forced, own;
    forced.forceColor = 2;
    own.forceColor = -2;
    const struct {
        ACad3LayerRec* layer;
        int16_t colour;
        const ACad3InsertContext* context;
        ACad3DrawingRec* drawing;
        int32_t index;
    } cases[] = {
        {green, 256, &top, nullptr, 3},       // by layer at the top level
        {green, 4, &top, &own, 4},            // its own colour, the drawing forces none
        {zero, 256, &inRed, nullptr, 5},      // layer "0" inside an insert: the insert's layer
        {green, 256, &inRed, nullptr, 3},     // a coloured layer inside an insert: its own
        {none, 256, &inRed, nullptr, 1},      // a layer of colour 0: the insert's colour
        {none, 256, &inByLayer, nullptr, 5},  // ... or its layer's
        {green, 0, &inRed, nullptr, 1},       // by block: the insert's colour
        {green, 0, &inByLayer, nullptr, 5},
        {green, 0, &top, nullptr, 0},  // by block outside any insert: black
        {green, 6, &inRed, nullptr, 6},
        {green, 6, &inRed, &forced, 2},  // the drawing's forced colour wins
    };
    for (const auto& c : cases) {
        ACad3EntPtr e = Ent(kACad3Line, c.layer, c.colour);
        EXPECT_EQ(GetACad3EntColorIndex(e.get(), c.layer, c.drawing, *c.context), c.index)
            << c.layer->name << " " << c.colour;
    }
    ACad3EntPtr e = Ent(kACad3Line, green, 256);
    EXPECT_EQ(GetACad3EntRgb(e.get(), green, nullptr, top), MakeRgb(0, 255, 0));
}

TEST_F(ACad3, OcsMatchesEzdxf)
{
    // ezdxf's OCS(n).ux and .uy for unit extrusions.
    const struct {
        ACad3Point n, ax, ay;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{0.01559809434124297, 0.0009998778423873699, 0.9998778423873699},
         {0.9998783422045305, 0.0, -0.015598102138390676},
         {-1.559619671147189e-05, 0.9999995001220252, -0.0009997561994533263}},
        {{0.3030457633656632, -0.5050762722761053, 0.8081220356417685},
         {0.8574929257125442, 0.5144957554275266, 0},
         {-0.41577535720514236, 0.6929589286752371, 0.5890150893739515}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const ACad3Ocs o = GetOcsMatrix(c.n);
        EXPECT_NEAR(o.ax.x, c.ax.x, 1e-12);
        EXPECT_NEAR(o.ax.y, c.ax.y, 1e-12);
        EXPECT_NEAR(o.ax.z, c.ax.z, 1e-12);
        EXPECT_NEAR(o.ay.x, c.ay.x, 1e-12);
        EXPECT_NEAR(o.ay.y, c.ay.y, 1e-12);
        EXPECT_NEAR(o.ay.z, c.ay.z, 1e-12);
    }
    // Exactly on the 1/64 limit the world z axis is taken.
    const ACad3Ocs edge = GetOcsMatrix({0.015625, 0, 1});
    EXPECT_NEAR(edge.ax.y, 1, 1e-12);
    const ACad3Point w = OcsToWorld(GetOcsMatrix({0, 0, -1}), {2, 3, 4});
    EXPECT_DOUBLE_EQ(w.x, -2);
    EXPECT_DOUBLE_EQ(w.y, 3);
    EXPECT_DOUBLE_EQ(w.z, -4);
    const ACad3Point p {1, 2, 3};
    EXPECT_DOUBLE_EQ(MakeACad3Point3D(&p, 1, 7).z, 7);
    EXPECT_DOUBLE_EQ(MakeACad3Point3D(&p, 0, 7).z, 10);
    EXPECT_DOUBLE_EQ(MakeACad3Point3D(nullptr, 0, 7).z, 0);
}

TEST_F(ACad3, UseCountsThroughNestedAndSelfInsertingBlocks)
{
    ACad3LayerRec* l0 = Layer("0", 7);
    ACad3LayerRec* walls = Layer("Walls", 1);
    ACad3BlockRec* inner = Block("INNER");
    ACad3BlockRec* outer = Block("OUTER");
    inner->ents.push_back(Ent(kACad3Line, walls));
    inner->ents.push_back(Ent(kACad3Circle, walls));
    outer->ents.push_back(Insert(inner, l0));
    outer->ents.push_back(Insert(inner, l0));
    outer->ents.push_back(Insert(outer, l0));     // inserts itself
    inner->ents.push_back(Insert(outer, walls));  // and through the other block
    ACad3Ents top;
    top.push_back(Insert(outer, l0));
    top.push_back(Ent(kACad3Line, l0));
    std::unordered_map<const ACad3LayerRec*, int64_t> uses;
    CountLayerUse(top, &uses);
    // top: insert (0), line (0); OUTER: 3 inserts (0); each INNER: line, circle, insert (Walls).
    EXPECT_EQ(uses[l0], 5);
    EXPECT_EQ(uses[walls], 6);

    // An entity on layer "0" counts for the layer of the insert it is drawn through.
    ACad3BlockRec* zero = Block("ZERO");
    zero->ents.push_back(Ent(kACad3Line, l0));
    ACad3Ents placed;
    placed.push_back(Insert(zero, walls));
    placed.push_back(Insert(zero, walls));
    placed.push_back(Ent(kACad3Line, l0));
    uses.clear();
    CountLayerUse(placed, &uses);
    EXPECT_EQ(uses[walls], 4);
    EXPECT_EQ(uses[l0], 1);
}

TEST_F(ACad3, LayerNamesCompare)
{
    EXPECT_LT(CompareLayerNames("A", "B", 1), 0);
    EXPECT_GT(CompareLayerNames("A", "B", 0), 0);
    EXPECT_LT(CompareLayerNames("-A", "B", 1), 0);  // the '-' does not change the order
    EXPECT_GT(CompareLayerNames("-A", "A", 1), 0);  // but sorts after the same name
    EXPECT_GT(CompareLayerNames("-A", "A", 0), 0);
    EXPECT_EQ(CompareLayerNames("A", "A", 0), 0);
}

std::string Fixture(const char* name) { return std::string(ZR_DWG_DATA) + "/" + name; }

size_t CountKind(const ACad3Ents& ents, int16_t kind)
{
    size_t n = 0;
    for (const auto& e : ents) n += e && e->header.kind == kind;
    return n;
}

TEST_F(ACad3, LoaderCountsEqualEzdxfs)
{
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("entities-2000.dxf").c_str(), 0, &data), 1);
    EXPECT_EQ(data.loaded, 1);
    // ezdxf's counts of the fixture: layers, line types, dimension styles, blocks (without model
    // and paper space) and the model-space entities of every kind the model keeps.
    std::string layers;
    for (void* l : ACad3Items(m(), kACad3LayerItem))
        layers += static_cast<ACad3LayerRec*>(l)->name + " ";
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 6u) << layers;
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LTypeItem), 22u);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3DimStyleItem), 12u);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3BlockItem), 13u);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3DrawingItem), 1u);
    const struct {
        int16_t kind;
        size_t count;
    } kinds[] = {
        {kACad3Line, 5},     {kACad3PointEnt, 1},  {kACad3Circle, 1},    {kACad3Arc, 2},
        {kACad3Text, 2},     {kACad3Trace, 1},     {kACad3Solid, 1},     {kACad3Face3D, 1},
        {kACad3Polyline, 4}, {kACad3Insert, 4},    {kACad3Dimension, 7}, {kACad3Ellipse, 1},
        {kACad3Spline, 2},   {kACad3Mtext, 1},     {kACad3LwPoly, 1},    {kACad3Ray, 1},
        {kACad3Xline, 1},    {kACad3Tolerance, 1}, {kACad3Solid3D, 1},   {kACad3Region, 1},
        {kACad3Body, 1},     {kACad3Hatch, 2},     {kACad3Leader, 1},    {kACad3Mline, 1}};
    size_t total = 0;
    for (const auto& k : kinds) {
        EXPECT_EQ(CountKind(data.ents, k.kind), k.count) << k.kind;
        total += k.count;
    }
    EXPECT_EQ(data.ents.size(), total);
    // The hatches and the leader as ezdxf reads them: the solid one by a polyline path, the
    // pattern one by an edge path and its pattern lines; the leader's three vertices.
    std::map<std::string, const ACad3Hatch*> hatches;
    for (const auto& e : data.ents) {
        if (e->header.kind == kACad3Hatch && e->payload->hatch)
            hatches[e->payload->hatch->pattern] = e->payload->hatch.get();
        if (e->header.kind == kACad3Leader) {
            const std::vector<ACad3Point>& v = e->payload->points;
            ASSERT_EQ(v.size(), 3u);
            EXPECT_DOUBLE_EQ(v[0].y, -70);
            EXPECT_DOUBLE_EQ(v[2].x, 6);
            EXPECT_DOUBLE_EQ(v[2].y, -67);
        }
    }
    ASSERT_EQ(hatches.size(), 2u);
    ASSERT_EQ(hatches["SOLID"]->paths.size(), 1u);
    EXPECT_TRUE(hatches["SOLID"]->paths[0].flags & 2);
    ASSERT_EQ(hatches["ANSI31"]->paths.size(), 1u);
    EXPECT_FALSE(hatches["ANSI31"]->paths[0].edges.empty());
    EXPECT_FALSE(hatches["ANSI31"]->lines.empty());
    // Every entity's layer resolves; every insert finds its block; polylines got their vertices.
    for (const auto& e : data.ents) {
        EXPECT_NE(GetItem(e->header.layer, kACad3LayerItem), nullptr) << e->header.kind;
        if (e->header.kind == kACad3Insert) {
            EXPECT_NE(GetItem(e->payload->block, kACad3BlockItem), nullptr);
        }
        if (e->header.kind == kACad3Polyline) {
            EXPECT_GE(e->payload->vertices.size(), 2u);
        }
    }
    auto* drawing = GetItemAs<ACad3DrawingRec>(data.drawingptr, kACad3DrawingItem);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(m()->mainDrawing, drawing->own);
    ASSERT_NE(drawing->viewport, nullptr);
    EXPECT_EQ(drawing->viewport->Name(), "*Active");
    EXPECT_EQ(drawing->id.size(), 36u);
    // Neither proxies (ARCALIGNEDTEXT is none) nor references: nothing is told.
    EXPECT_TRUE(gNotices.empty()) << ::testing::PrintToString(gNotices);
}

// Of viewports named "*ACTIVE" in any case the last one stays in the drawing record; a drawing
// with several proxies says so once.
TEST_F(ACad3, TheLastActiveViewportStaysAndProxiesAreToldOnce)
{
    std::ifstream in(Fixture("entities-r12.dxf"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string entry = "  0\nVPORT\n  5\n23\n  2\n*Active\n";
    const std::string count = "VPORT\n 70\n1\n";
    const size_t first = text.find(entry), header = text.find(count);
    const size_t end = text.find("  0\nENDTAB", first);
    ASSERT_TRUE(first != std::string::npos && header != std::string::npos &&
                end != std::string::npos)
        << "the fixture's viewport table is not where it was";
    // A second entry: another handle, the name in capitals, its centre at (7.5, 2.5).
    std::string second = text.substr(first, end - first);
    const std::string handle = "\n23\n", centre = " 12\n0.0\n 22\n0.0\n";
    second.replace(second.find(handle), handle.size(), "\nFF0\n");
    second.replace(second.find("*Active"), 7, "*ACTIVE");
    const size_t at = second.find(centre);
    ASSERT_NE(at, std::string::npos);
    second.replace(at, centre.size(), " 12\n7.5\n 22\n2.5\n");
    text.insert(end, second);
    text.replace(header, count.size(), "VPORT\n 70\n2\n");
    const std::filesystem::path two = dir() / "two-viewports.dxf";
    std::ofstream(two, std::ios::binary) << text;
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(two.string().c_str(), 0, &data), 1);
    auto* drawing = GetItemAs<ACad3DrawingRec>(data.drawingptr, kACad3DrawingItem);
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(drawing->viewport, nullptr);
    EXPECT_EQ(drawing->viewport->Name(), "*ACTIVE");
    EXPECT_DOUBLE_EQ(drawing->viewport->f[ACad3ViewportRec::kCorners + 2].d[0], 7.5);
    EXPECT_DOUBLE_EQ(drawing->viewport->f[ACad3ViewportRec::kCorners + 2].d[1], 2.5);

    gNotices.clear();
    ACad3Data proxies;
    const std::filesystem::path kinds = std::filesystem::path(ZR_DWG_DATA) / ".." / ".." / ".." /
                                        "custom" / "dwgdirect" / "data" / "kinds-2004.dxf";
    ASSERT_EQ(LoadACad3File(kinds.string().c_str(), 0, &proxies), 1);
    const std::string told = GetRs("StdCommon", "ACadLoadedDrawingContainedProxyEntities");
    int n = 0;
    for (const auto& [caption, said] : gNotices) n += said == told ? 1 : 0;
    EXPECT_EQ(n, 1) << gNotices.size() << " notices";
}

TEST_F(ACad3, SecondFileKeepsLayersAndReplacesBlocksUnlessLinked)
{
    ACad3Data first, second, linked;
    ASSERT_EQ(LoadACad3File(Fixture("entities-2000.dxf").c_str(), 0, &first), 1);
    auto* walls = GetItemByName(m(), "Walls", kACad3LayerItem);
    auto* inner = static_cast<ACad3BlockRec*>(GetItemByName(m(), "INNER", kACad3BlockItem));
    ASSERT_NE(walls, nullptr);
    ASSERT_NE(inner, nullptr);
    ACad3Handle* innerHandle = inner->header.own;
    // Not linked: the block of the same name is replaced under the same handle, the layer kept.
    ASSERT_EQ(LoadACad3File(Fixture("entities-r12.dxf").c_str(), 0, &second), 1);
    EXPECT_EQ(GetItemByName(m(), "Walls", kACad3LayerItem), walls);
    auto* inner2 = static_cast<ACad3BlockRec*>(GetItemByName(m(), "INNER", kACad3BlockItem));
    EXPECT_EQ(inner2->header.own, innerHandle);
    EXPECT_EQ(GetItem(innerHandle, kACad3BlockItem), inner2);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 6u);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3DrawingItem), 2u);
    // Linked: every registered block is kept; the file's inserts lead to it.
    ASSERT_EQ(LoadACad3File(Fixture("entities-r12.dxf").c_str(), 1, &linked), 1);
    EXPECT_EQ(GetItemByName(m(), "INNER", kACad3BlockItem), inner2);
    for (const auto& e : linked.ents)
        if (e->header.kind == kACad3Insert && GetItem(e->payload->block, 1) == inner2) return;
    ADD_FAILURE() << "no insert of the linked file leads to the kept block";
}

TEST_F(ACad3, ReferencesAreFollowedOnceAndMissingOnesNamed)
{
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("xref-host.dxf").c_str(), 0, &data), 1);
    // The host's line and insert, then the part's line and circle.
    EXPECT_EQ(CountKind(data.ents, kACad3Line), 2u);
    EXPECT_EQ(CountKind(data.ents, kACad3Circle), 1u);
    EXPECT_TRUE(gNotices.empty());

    // A copy of the host without its part: one notice naming the reference.
    TempDir dir("acad");
    std::filesystem::copy_file(Fixture("xref-host.dxf"), dir.path() / "host.dxf");
    ACad3Data alone;
    ASSERT_EQ(LoadACad3File((dir.path() / "host.dxf").string().c_str(), 0, &alone), 1);
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_NE(gNotices[0].second.find("xref-part.dxf"), std::string::npos) << gNotices[0].second;
    EXPECT_EQ(CountKind(alone.ents, kACad3Circle), 0u);
}

TEST_F(ACad3, UnreadableFilesLeaveTheDataAsItWas)
{
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("xref-part.dxf").c_str(), 0, &data), 1);
    const size_t before = data.ents.size();
    EXPECT_EQ(LoadACad3File("", 0, &data), 0);
    TempDir dir("acad");
    EXPECT_EQ(LoadACad3File((dir.path() / "missing.dxf").string().c_str(), 0, &data), 0);
    ASSERT_EQ(gNotices.size(), 2u);
    EXPECT_NE(gNotices[1].second.find("missing.dxf"), std::string::npos);
    EXPECT_EQ(data.ents.size(), before);
}

}  // namespace

// ---- the drawing file ----

std::vector<const ACad3Data*> gObjects;
std::vector<const ACad3Data*> Objects() { return gObjects; }

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ACad3File : public ACad3 {
protected:
    void SetUp() override
    {
        ACad3::SetUp();
        savedMode_ = GetBinFileMode();
        savedVersion_ = BinLoadVersion();
        SetBinFileMode(1);
        SetACad3DataSource(&Objects);
        gObjects.clear();
    }
    void TearDown() override
    {
        SetACad3DataSource(nullptr);
        gObjects.clear();
        SetBinFileMode(savedMode_);
        SetBinLoadVersion(savedVersion_);
        ResetBinErrorCount();
        ACad3::TearDown();
    }
    // The section and the values of the objects, as a drawing file holds them.
    std::string Save(const std::vector<ACad3Data*>& objects)
    {
        const std::filesystem::path file = dir() / "model.bin";
        EXPECT_TRUE(BinOpen(file.string().c_str(), "wb"));
        EXPECT_EQ(SaveACad3ModelSection(), 1);
        for (const ACad3Data* d : objects) SaveACad3DataValue(d);
        BinPutInt(kEnd);
        EXPECT_EQ(BinClose(), 0);
        return Slurp(file);
    }
    // Reads them into the current model: the values, or nothing when the read failed.
    bool Load(const std::string& bytes, size_t values, std::vector<ACad3Data*>* out,
              int32_t version = 560)
    {
        const std::filesystem::path file = dir() / "read.bin";
        std::ofstream(file, std::ios::binary) << bytes;
        SetBinLoadVersion(version);
        ResetBinErrorCount();
        if (!BinOpen(file.string().c_str(), "rb")) return false;
        bool ok = LoadACad3ModelSection() == 1;
        for (size_t i = 0; ok && i < values; i++) {
            int32_t good = 0;
            ACad3Data* d = LoadACad3DataValue(&good);
            ok = good == 1;
            if (d) out->push_back(d);
        }
        ok = ok && BinGetInt() == kEnd && BinErrorCount() == 0;
        BinClose();
        return ok;
    }
    static constexpr int32_t kEnd = 0x5EA1ED;
    int savedMode_ = 0;
    int32_t savedVersion_ = 0;
};

TEST_F(ACad3File, NoObjectsWriteOneZeroByte)
{
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("entities-2000.dxf").c_str(), 0, &data), 1);
    const std::string bytes = Save({});
    EXPECT_EQ(bytes.size(), 1u + 4);
    EXPECT_EQ(bytes[0], 0);
}

// What a user would compare of an entity: its kind, layer, place, text, vertices and block.
std::string Describe(const ACad3Ent& e)
{
    std::string s = std::to_string(e.header.kind);
    if (auto* l = GetItemAs<ACad3LayerRec>(e.header.layer, kACad3LayerItem)) s += " " + l->name;
    if (!e.payload) return s;
    const ACad3Payload& p = *e.payload;
    char point[80];
    std::snprintf(point, sizeof point, " (%.17g %.17g %.17g)", p.p[0].x, p.p[0].y, p.p[0].z);
    s += point + p.text;
    s += " v" + std::to_string(p.vertices.size()) + " w" + std::to_string(p.lwVertices.size());
    s += " a" + std::to_string(p.attribs.size()) + " m" + std::to_string(p.pieces.size());
    if (auto* b = GetItemAs<ACad3BlockRec>(p.block, kACad3BlockItem))
        s += " " + b->header.name + "/" + std::to_string(b->ents.size());
    return s;
}

std::vector<std::string> Describe(const ACad3Ents& ents)
{
    std::vector<std::string> out;
    for (const auto& e : ents) out.push_back(Describe(*e));
    return out;
}

TEST_F(ACad3File, ModelAndEntitiesRoundTripByteForByte)
{
    ACad3Data a, b;
    ASSERT_EQ(LoadACad3File(Fixture("entities-2000.dxf").c_str(), 0, &a), 1);
    ASSERT_EQ(LoadACad3File(Fixture("xref-part.dxf").c_str(), 0, &b), 1);
    gObjects = {&a, &b};
    const std::string first = Save({&a, &b});
    const size_t layers = ACad3ItemCount(m(), kACad3LayerItem);
    const size_t blocks = ACad3ItemCount(m(), kACad3BlockItem);
    const size_t ltypes = ACad3ItemCount(m(), kACad3LTypeItem);
    const size_t styles = ACad3ItemCount(m(), kACad3StyleItem);
    const std::vector<std::string> before = Describe(a.ents), beforeB = Describe(b.ents);
    const std::string id = a.drawing->id;

    // Into a new drawing's model.
    PutACad3Model(NewACad3Model());
    std::vector<ACad3Data*> read;
    ASSERT_TRUE(Load(first, 2, &read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), layers);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3BlockItem), blocks);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LTypeItem), ltypes);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3StyleItem), styles);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3DrawingItem), 2u);
    EXPECT_EQ(Describe(read[0]->ents), before);
    EXPECT_EQ(Describe(read[1]->ents), beforeB);
    ASSERT_NE(read[0]->drawing, nullptr);
    EXPECT_EQ(read[0]->drawing->id, id);
    ASSERT_NE(read[0]->drawing->viewport, nullptr);
    EXPECT_EQ(read[0]->drawing->viewport->Name(), "*Active");
    EXPECT_EQ(m()->mainDrawing, read[0]->drawingptr);

    // Written again, byte for byte.
    gObjects.assign(read.begin(), read.end());
    EXPECT_TRUE(Save({read[0], read[1]}) == first);
    for (ACad3Data* d : read) {
        for (auto& e : d->ents) ACad3EntDelete(std::move(e));
        delete d;
    }
}

TEST_F(ACad3File, LinkedDrawingsStoreNoEntitiesAndAreReadAgain)
{
    TempDir files("acadlinked");
    const std::filesystem::path dxf = files.path() / "part.dxf";
    std::filesystem::copy_file(Fixture("xref-part.dxf"), dxf);
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(dxf.string().c_str(), 1, &data), 1);
    ASSERT_EQ(data.ents.size(), 2u);
    gObjects = {&data};
    const std::string bytes = Save({&data});
    // Read again from the file.
    PutACad3Model(NewACad3Model());
    std::vector<ACad3Data*> read;
    ASSERT_TRUE(Load(bytes, 1, &read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->ents.size(), 2u);
    EXPECT_TRUE(gNotices.empty());
    // Moved along with the drawing file: found beside it, and the path follows.
    TempDir moved("acadmoved");
    std::filesystem::rename(dxf, moved.path() / "part.dxf");
    SetACad3ReadFolder(moved.path().string().c_str());
    PutACad3Model(NewACad3Model());
    std::vector<ACad3Data*> beside;
    ASSERT_TRUE(Load(bytes, 1, &beside));
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(beside[0]->ents.size(), 2u);
    EXPECT_EQ(beside[0]->drawing->path, moved.path().string() + "\\part.dxf");
    std::filesystem::rename(moved.path() / "part.dxf", dxf);
    SetACad3ReadFolder(nullptr);
    // The file gone: one notice, the object kept without entities, the drawing marked.
    std::filesystem::remove(dxf);
    PutACad3Model(NewACad3Model());
    std::vector<ACad3Data*> gone;
    ASSERT_TRUE(Load(bytes, 1, &gone));
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_TRUE(gone[0]->ents.empty());
    ASSERT_NE(gone[0]->drawing, nullptr);
    EXPECT_EQ(gone[0]->drawing->failed, 1);
    EXPECT_EQ(gone[0]->drawing->path, dxf.string());
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_NE(gNotices[0].second.find("part.dxf"), std::string::npos);
    for (auto* v : {&read, &beside, &gone})
        for (ACad3Data* d : *v) {
            for (auto& e : d->ents) ACad3EntDelete(std::move(e));
            delete d;
        }
}

TEST_F(ACad3File, DamagedSectionsFailAndRegisterNothing)
{
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("entities-2000.dxf").c_str(), 0, &data), 1);
    gObjects = {&data};
    const std::string bytes = Save({});  // the section alone
    // Cut anywhere, or a count made huge: the read fails and the new model stays empty.
    const size_t cuts[] = {1, 9, 40, bytes.size() / 3, bytes.size() / 2, bytes.size() - 6};
    for (size_t cut : cuts) {
        PutACad3Model(NewACad3Model());
        std::vector<ACad3Data*> read;
        EXPECT_FALSE(Load(bytes.substr(0, cut), 0, &read)) << cut;
        EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 0u) << cut;
        EXPECT_EQ(ACad3ItemCount(m(), kACad3BlockItem), 0u) << cut;
        for (ACad3Data* d : read) delete d;
    }
    std::string huge = bytes;
    // The drawing count follows the present byte, the scratch key and the empty surface table.
    const size_t at = 1 + 8 + 8;
    huge[at] = 0x7F;
    PutACad3Model(NewACad3Model());
    std::vector<ACad3Data*> read;
    EXPECT_FALSE(Load(huge, 0, &read));
    EXPECT_EQ(ACad3ItemCount(m(), kACad3DrawingItem), 0u);
    ResetBinErrorCount();
}

// What a section of file version v holds, as read into the current model: what the version
// stores, and the defaults where it stores nothing.
void ExpectGateModel(int32_t v, const ACad3Data& d)
{
    const ACad3Model* model = GetACad3Model();
    EXPECT_EQ(ACad3ItemCount(model, kACad3StyleItem), v > 412 ? 1u : 0u) << v;
    EXPECT_EQ(ACad3ItemCount(model, kACad3DimStyleItem), v > 414 ? 1u : 0u) << v;
    EXPECT_EQ(ACad3ItemCount(model, kACad3AliasItem), v > 414 ? 1u : 0u) << v;
    auto* layer = static_cast<ACad3LayerRec*>(GetItemByName(model, "A-WALL", 2));
    ASSERT_NE(layer, nullptr) << v;
    EXPECT_EQ(layer->color, 3);
    EXPECT_EQ(GetItemAs<ACad3LTypeRec>(layer->ltype, 4)->dashes.size(), 2u);
    EXPECT_DOUBLE_EQ(layer->height, v > 413 ? 2.6 : 0) << v;
    ASSERT_EQ(d.ents.size(), 4u) << v;
    auto* block = GetItemAs<ACad3BlockRec>(d.ents[0]->payload->block, kACad3BlockItem);
    ASSERT_NE(block, nullptr) << v;
    ASSERT_EQ(block->ents.size(), 1u);
    // The block's line reaches the layer, through the alias where the file has one.
    EXPECT_EQ(GetItem(block->ents[0]->header.layer, kACad3LayerItem), layer) << v;
    EXPECT_DOUBLE_EQ(block->ents[0]->payload->p[1].x, 900);
    EXPECT_EQ(d.ents[1]->payload->text, "Wohnen");
    EXPECT_EQ(GetItem(d.ents[1]->payload->attrs.style, kACad3StyleItem) != nullptr, v > 412);
    // The hatch's boundary from 416 on; its pattern and seeds always.
    ASSERT_NE(d.ents[2]->payload->hatch, nullptr) << v;
    const ACad3Hatch& h = *d.ents[2]->payload->hatch;
    EXPECT_EQ(h.pattern, "ANSI31");
    EXPECT_DOUBLE_EQ(h.scale, 2);
    EXPECT_DOUBLE_EQ(h.pixelSize, 3);
    ASSERT_EQ(h.paths.size(), v >= 416 ? 2u : 0u) << v;
    if (v >= 416) {
        ASSERT_EQ(h.paths[0].points.size(), 3u);
        EXPECT_DOUBLE_EQ(h.paths[0].bulges[0], 0.5);
        EXPECT_DOUBLE_EQ(h.paths[0].points[2].y, 10);
        ASSERT_EQ(h.paths[1].edges.size(), 2u);
        EXPECT_EQ(h.paths[1].edges[0].type, 2);
        EXPECT_DOUBLE_EQ(h.paths[1].edges[0].end, 3);
        ASSERT_EQ(h.paths[1].edges[1].controls.size(), 2u);
        EXPECT_DOUBLE_EQ(h.paths[1].edges[1].controls[1].y, 4);
    }
    ASSERT_EQ(h.lines.size(), 1u) << v;
    EXPECT_EQ(h.lines[0].dashes, (std::vector<double> {3, -1.5}));
    ASSERT_EQ(h.seeds.size(), 1u) << v;
    EXPECT_DOUBLE_EQ(h.seeds[0].x, 4);
    const ACad3Payload& leader = *d.ents[3]->payload;
    ASSERT_EQ(leader.points.size(), 3u) << v;
    EXPECT_DOUBLE_EQ(leader.points[1].y, -67);
    EXPECT_EQ(leader.i[5], 3);
    EXPECT_DOUBLE_EQ(leader.d[1], 10);
    ASSERT_NE(d.drawing, nullptr) << v;
    EXPECT_EQ(d.drawing->path, "C:\\plans\\flat.dxf");
    EXPECT_DOUBLE_EQ(d.drawing->scale, 50);
    EXPECT_EQ(d.drawing->optimise3D, v > 411 ? 1 : 0) << v;
    EXPECT_EQ(d.drawing->linkToFile, v > 418 ? 1 : 0) << v;
    EXPECT_DOUBLE_EQ(d.drawing->headerScale, v > 420 ? 2 : 1) << v;
    EXPECT_EQ(d.drawing->id.size(), 36u);
    if (v > 426) {
        EXPECT_EQ(d.drawing->id, "6f1c2b0e-1d2a-4c3b-9a8e-0123456789ab");
    }
    EXPECT_EQ(model->mainDrawing, d.drawingptr) << v;
}

// The section and one value in the layout of file version v.
std::string OldForm(const std::filesystem::path& file, int32_t v)
{
    EXPECT_TRUE(acad_oldform::WriteOldForm(file.string().c_str(), v, 0x5EA1ED));
    return Slurp(file);
}

void FreeRead(std::vector<ACad3Data*>* read)
{
    for (ACad3Data* x : *read) {
        for (auto& e : x->ents) ACad3EntDelete(std::move(e));
        delete x;
    }
    read->clear();
}

// Every gate: the section as that version wrote it reads with what it holds; written again (in
// the newest form, as every save writes) and read back into a new model, it holds the same; and
// that is written again byte for byte. The newest form itself is written back byte for byte.
TEST_F(ACad3File, EveryVersionGateReadsWhatItsFilesHoldAndWritesItAgainInTheNewestForm)
{
    for (int32_t v : {404, 412, 413, 414, 415, 416, 420, 421, 426, 427, kDrawingFileVersion}) {
        SCOPED_TRACE(v);
        PutACad3Model(NewACad3Model());
        const std::string old = OldForm(dir() / "old.bin", v);
        std::vector<ACad3Data*> read;
        ASSERT_TRUE(Load(old, 1, &read, v));
        ASSERT_EQ(read.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(ExpectGateModel(v, *read[0]));
        const std::vector<std::string> entities = Describe(read[0]->ents);
        const std::string id = read[0]->drawing->id;
        gObjects = {read[0]};
        const std::string newest = Save({read[0]});
        if (v > 427) {
            size_t at = 0;
            while (at < old.size() && at < newest.size() && old[at] == newest[at]) at++;
            EXPECT_TRUE(newest == old)
                << "the newest form is written back otherwise from byte " << at << " of "
                << old.size() << " (now " << newest.size() << ")";
        }
        FreeRead(&read);

        PutACad3Model(NewACad3Model());
        ASSERT_TRUE(Load(newest, 1, &read));
        ASSERT_EQ(read.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(ExpectGateModel(v, *read[0]));
        EXPECT_EQ(Describe(read[0]->ents), entities);
        EXPECT_EQ(read[0]->drawing->id, id);
        gObjects = {read[0]};
        EXPECT_TRUE(Save({read[0]}) == newest) << "written again, the newest form changed";
        FreeRead(&read);
        gObjects.clear();
    }
}

// A file of version 403 has no model section: its values read with every reference null, and
// are written again with all their entities.
TEST_F(ACad3File, AValueOfAFileWithoutModelSectionKeepsItsEntities)
{
    const std::string old = OldForm(dir() / "old.bin", 403);
    std::vector<ACad3Data*> read;
    ASSERT_TRUE(Load(old, 1, &read, 403));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 0u);
    EXPECT_EQ(read[0]->drawing, nullptr);
    ASSERT_EQ(read[0]->ents.size(), 4u);
    for (const auto& e : read[0]->ents) EXPECT_EQ(e->header.layer, nullptr);
    EXPECT_EQ(read[0]->ents[0]->payload->block, nullptr);
    EXPECT_EQ(read[0]->ents[1]->payload->text, "Wohnen");
    const std::vector<std::string> entities = Describe(read[0]->ents);
    gObjects = {read[0]};
    const std::string newest = Save({read[0]});
    FreeRead(&read);
    PutACad3Model(NewACad3Model());
    ASSERT_TRUE(Load(newest, 1, &read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(Describe(read[0]->ents), entities);
    gObjects = {read[0]};
    EXPECT_TRUE(Save({read[0]}) == newest);
    FreeRead(&read);
    gObjects.clear();
}

TEST_F(ACad3File, ReadingAgainReplacesTheDrawingAndKeepsLayers)
{
    for (int pass = 0; pass < 2; pass++) {
        const std::filesystem::path file = dir() / "again.bin";
        ASSERT_TRUE(BinOpen(file.string().c_str(), "wb"));
        acad_oldform::gKeyOrder.clear();
        acad_oldform::WriteSectionAs(560);
        acad_oldform::WriteValueAs(560);
        BinPutInt(kEnd);
        ASSERT_EQ(BinClose(), 0);
        ACad3LayerRec* before = static_cast<ACad3LayerRec*>(GetItemByName(m(), "A-WALL", 2));
        if (before) before->color = 5;  // a change the second read must keep
        std::vector<ACad3Data*> read;
        ASSERT_TRUE(Load(Slurp(file), 1, &read));
        EXPECT_EQ(ACad3ItemCount(m(), kACad3DrawingItem), 1u);
        EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 1u);
        EXPECT_EQ(static_cast<ACad3LayerRec*>(GetItemByName(m(), "A-WALL", 2))->color,
                  pass ? 5 : 3);
        ASSERT_NE(read[0]->drawing, nullptr);
        for (ACad3Data* x : read) {
            for (auto& e : x->ents) ACad3EntDelete(std::move(e));
            delete x;
        }
    }
}

std::vector<int32_t> gRestores;

TEST_F(ACad3, ANotedLayerChangeIsUndoneAndRedone)
{
    static bool listening = false;
    if (!listening)
        AddACad3RestoreListener([](int32_t direction) { gRestores.push_back(direction); });
    listening = true;
    gRestores.clear();
    InitACad3Undo();
    InitUndo();
    InitRedo();
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("xref-part.dxf").c_str(), 0, &data), 1);
    auto* layer = static_cast<ACad3LayerRec*>(GetItemByName(m(), "0", kACad3LayerItem));
    ASSERT_NE(layer, nullptr);
    const int16_t colour = layer->color;
    ACad3Handle* handle = layer->own;
    ACad3Handle* drawing = data.drawingptr;
    BeginUndoStep();
    NoteACad3ModelChange(m());
    layer->color = 1;
    NoteACad3ModelChange(m());  // a second change of the step takes no second copy
    layer->on = 0;
    EndUndoStep();
    CommitUndoStep();
    ASSERT_TRUE(HasUndo());
    Undo();
    auto* back = GetItemAs<ACad3LayerRec>(handle, kACad3LayerItem);
    ASSERT_NE(back, nullptr);  // under its old handle
    EXPECT_EQ(back->color, colour);
    EXPECT_EQ(back->on, 1);
    EXPECT_NE(GetItem(drawing, kACad3DrawingItem), nullptr);
    ASSERT_TRUE(HasRedo());
    Redo();
    auto* again = GetItemAs<ACad3LayerRec>(handle, kACad3LayerItem);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->color, 1);
    EXPECT_EQ(again->on, 0);
    EXPECT_EQ(gRestores.size(), 2u);
    ClearUndoHistory();
    ClearRedoHistory();
    FreeUndo();
    FreeRedo();
}

// The developer's removal of every imported drawing, undone and redone twice: undo brings the
// records back under their handles, redo takes them all again (its copy is of an empty model).
TEST_F(ACad3, RedoOfRemovingEveryDrawingTakesTheRecordsUndoBroughtBack)
{
    InitACad3Undo();
    InitUndo();
    InitRedo();
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("xref-part.dxf").c_str(), 0, &data), 1);
    ACad3Handle* drawing = data.drawingptr;
    const size_t layers = ACad3ItemCount(m(), kACad3LayerItem);
    ASSERT_GT(layers, 0u);
    ASSERT_EQ(ACad3ItemCount(m(), kACad3DrawingItem), 1u);
    DeleteAllACad3Objects();
    CommitUndoStep();
    ASSERT_EQ(ACad3ItemCount(m(), kACad3DrawingItem), 0u);
    ASSERT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 0u);
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(HasUndo());
        Undo();
        EXPECT_NE(GetItem(drawing, kACad3DrawingItem), nullptr);
        EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), layers);
        ASSERT_TRUE(HasRedo());
        Redo();
        EXPECT_EQ(GetItem(drawing, kACad3DrawingItem), nullptr);
        EXPECT_EQ(ACad3ItemCount(m(), kACad3DrawingItem), 0u);
        EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), 0u);
    }
    ClearUndoHistory();
    ClearRedoHistory();
    FreeUndo();
    FreeRedo();
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
}

// Deleting the layers nothing uses is an undo step of its own: Ctrl+Z brings them back under
// their handles, "0" and the used ones stay; the value's drawing is found again after the undo,
// which puts new records in place of the model's.
TEST_F(ACad3, EmptyLayersAreDeletedAsOneUndoStepAndTheDrawingIsFoundAfterTheUndo)
{
    InitACad3Undo();
    InitUndo();
    InitRedo();
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("xref-part.dxf").c_str(), 0, &data), 1);
    auto add = [&](const char* name) {
        auto* layer = new ACad3LayerRec;
        layer->name = name;
        layer->own = NewACad3Handle(m());
        AddLayerItem(m(), layer, 1);
        return layer;
    };
    ACad3LayerRec* used = add("USED");
    ACad3Handle* spare = add("SPARE")->own;
    ACad3Handle* zero = static_cast<ACad3LayerRec*>(GetItemByName(m(), "0", kACad3LayerItem))->own;
    const size_t before = ACad3ItemCount(m(), kACad3LayerItem);
    std::unordered_map<const ACad3LayerRec*, int64_t> uses;
    CountLayerUse(data.ents, &uses);
    uses[used] = 3;
    const int32_t removed = DeleteEmptyACad3Layers(m(), uses);
    EXPECT_GE(removed, 1);
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), before - size_t(removed));
    EXPECT_EQ(GetItem(spare, kACad3LayerItem), nullptr);
    EXPECT_NE(GetItem(used->own, kACad3LayerItem), nullptr);
    EXPECT_NE(GetItem(zero, kACad3LayerItem), nullptr);
    const ACad3DrawingRec* drawing = GetACad3DataDrawing(&data);
    ASSERT_NE(drawing, nullptr);
    CommitUndoStep();
    ASSERT_TRUE(HasUndo());
    Undo();
    EXPECT_EQ(ACad3ItemCount(m(), kACad3LayerItem), before);
    EXPECT_NE(GetItem(spare, kACad3LayerItem), nullptr);
    EXPECT_EQ(GetACad3DataDrawing(&data), GetItem(data.drawingptr, kACad3DrawingItem));
    EXPECT_NE(GetACad3DataDrawing(&data), nullptr);
    ClearUndoHistory();
    ClearRedoHistory();
    FreeUndo();
    FreeRedo();
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
}

// World points of an insert's lines (both ends) and circles and arcs (centres), through the
// stack, nested inserts and MINSERT cells in block order.
void Gather(const ACad3Ents& ents, std::vector<ACad3Point>* out)
{
    for (const auto& e : ents) {
        if (!e || !e->payload) continue;
        const ACad3Payload& p = *e->payload;
        const ACad3Transform& t = GetInsertTransform().forward;
        switch (e->header.kind) {
        case kACad3Line:
            out->push_back(t.Apply(p.p[0]));
            out->push_back(t.Apply(p.p[1]));
            break;
        case kACad3Circle:
        case kACad3Arc:
            out->push_back(t.Apply(OcsToWorld(GetOcsMatrix(e->header.extrusion), p.p[0])));
            break;
        case kACad3Insert: {
            auto* block = GetItemAs<ACad3BlockRec>(p.block, kACad3BlockItem);
            if (!block) break;
            for (int32_t row = 0; row < std::max(1, p.i[0]); row++)
                for (int32_t column = 0; column < std::max(1, p.i[1]); column++) {
                    if (!PushInsertContext(e.get(), block, column, row, GetEntityLayer(e.get())))
                        continue;
                    Gather(block->ents, out);
                    PopInsertContext();
                }
            break;
        }
        default:
            break;
        }
    }
}

TEST_F(ACad3, InsertTransformsMatchEzdxfsVirtualEntities)
{
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("entities-2000.dxf").c_str(), 0, &data), 1);
    ClearInsertTransforms();
    // ezdxf's virtual_entities() of the fixture's inserts (the cells of its MINSERT in row
    // order), in world coordinates: a rotated insert nesting a scaled one and an x-mirrored one,
    // an x-mirrored rotated insert, a 3 x 2 MINSERT, an insert with attributes.
    const std::vector<std::vector<ACad3Point>> expected = {
        {{20.896575472168, 20.896575472168, 0},
         {21.931851652578, 24.760278777324, 0},
         {19.482361909795, 23.346065214951, 0},
         {21.414213562373, 22.828427124746, 0},
         {17.671572875254, 19.451811841411, 0},
         {16.671572875254, 17.719761033842, 0},
         {16.305547471469, 19.085786437627, 0},
         {17.171572875254, 18.585786437627, 0}},
        {{31.409538931179, 20.513030214989, 0},
         {28.590461068821, 19.486969785011, 0},
         {29.486969785011, 21.409538931179, 0},
         {30, 20, 0}},
        {{39, 20, 0}, {41, 20, 0}, {40, 21, 0}, {40, 20, 0}, {44, 20, 0}, {46, 20, 0},
         {45, 21, 0}, {45, 20, 0}, {49, 20, 0}, {51, 20, 0}, {50, 21, 0}, {50, 20, 0},
         {39, 24, 0}, {41, 24, 0}, {40, 25, 0}, {40, 24, 0}, {44, 24, 0}, {46, 24, 0},
         {45, 25, 0}, {45, 24, 0}, {49, 24, 0}, {51, 24, 0}, {50, 25, 0}, {50, 24, 0}},
        {{50, 20, 0}, {54, 20, 0}},
    };
    std::vector<const ACad3Ent*> inserts;
    for (const auto& e : data.ents)
        if (e->header.kind == kACad3Insert) inserts.push_back(e.get());
    ASSERT_EQ(inserts.size(), expected.size());
    for (size_t i = 0; i < inserts.size(); i++) {
        ACad3Ents one;
        one.push_back(CopyACad3Ent(inserts[i]));
        std::vector<ACad3Point> got;
        Gather(one, &got);
        ASSERT_EQ(got.size(), expected[i].size()) << i;
        for (size_t k = 0; k < got.size(); k++) {
            EXPECT_NEAR(got[k].x, expected[i][k].x, 1e-9) << i << " " << k;
            EXPECT_NEAR(got[k].y, expected[i][k].y, 1e-9) << i << " " << k;
            EXPECT_NEAR(got[k].z, expected[i][k].z, 1e-9) << i << " " << k;
        }
    }
    // A y-mirrored, rotated insert (ezdxf: INNER at (30, -20), scales (1, -2), 30 degrees).
    auto* inner = static_cast<ACad3BlockRec*>(GetItemByName(m(), "INNER", kACad3BlockItem));
    ASSERT_NE(inner, nullptr);
    ACad3Ents mirrored;
    mirrored.push_back(Insert(inner, nullptr));
    ACad3Payload& p = *mirrored[0]->payload;
    p.p[0] = {30, -20, 0};
    p.d[0] = 1, p.d[1] = -2, p.d[2] = 1, p.d[3] = 30 * std::acos(-1.0) / 180;
    std::vector<ACad3Point> got;
    Gather(mirrored, &got);
    const ACad3Point yExpected[] = {{29.133974596216, -20.5, 0},
                                    {30.866025403784, -19.5, 0},
                                    {31, -21.732050807569, 0},
                                    {30, -20, 0}};
    ASSERT_EQ(got.size(), 4u);
    for (size_t k = 0; k < 4; k++) {
        EXPECT_NEAR(got[k].x, yExpected[k].x, 1e-9) << k;
        EXPECT_NEAR(got[k].y, yExpected[k].y, 1e-9) << k;
    }
    // A block that inserts itself is expanded once; the bottom element is never popped.
    inner->ents.push_back(Insert(inner, nullptr));
    got.clear();
    Gather(mirrored, &got);
    EXPECT_EQ(got.size(), 4u);
    PopInsertContext();
    EXPECT_EQ(GetInsertTransform().insert, nullptr);
    EXPECT_EQ(GetInsertTransform().forward.Apply({1, 2, 3}).y, 2);
}

TEST_F(ACad3File, TheGoldenSectionReadsAndWritesAgainByteForByte)
{
    // Written from entities-2000.dxf; stddrawing.py read-acad-stream reads it too.
    const std::string golden =
        Slurp(ZR_SHIPPED_HOME "/../tests/std/common/data/acad/entities-2000.bin");
    ASSERT_GT(golden.size(), 1000u);
    std::vector<ACad3Data*> read;
    ASSERT_TRUE(Load(golden, 1, &read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->ents.size(), 43u);
    gObjects = {read[0]};
    EXPECT_TRUE(Save({read[0]}) == golden);
    for (auto& e : read[0]->ents) ACad3EntDelete(std::move(e));
    delete read[0];
}

size_t gAllocated = 0;
void CountAllocation(size_t size) { gAllocated += size; }

size_t CountVectors(const Graph* g)
{
    size_t n = 0;
    for (; g; g = g->next) {
        if (g->kind == kGCollection) n += CountVectors(static_cast<const GCollection*>(g)->first);
        n += g->kind == kGVector;
    }
    return n;
}

// A saved section whose MINSERT count came out of the file as 134,217,729 columns of a block with
// a line, a circle and an arc: read, counted, drawn, put into 3D and gathered for the Viz3I
// file as a drawing is, within a budget far under what a stranger's file may take.
TEST_F(ACad3File, ADamagedArrayCountDrawsABoundedPlanAnd3D)
{
    const std::string bytes =
        Slurp(ZR_SHIPPED_HOME "/../tests/std/common/data/acad/flipped-bits.bin");
    ASSERT_EQ(bytes.size(), 41388u);
    const std::filesystem::path file = dir() / "damaged.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    SetBinLoadVersion(560);
    ResetBinErrorCount();
    gAllocated = 0;
    SetAllocationWatch(&CountAllocation);
    ASSERT_TRUE(BinOpen(file.string().c_str(), "rb"));
    ASSERT_EQ(LoadACad3ModelSection(), 1);
    int32_t ok = 0;
    ACad3Data* data = LoadACad3DataValue(&ok);
    BinClose();
    ASSERT_NE(data, nullptr);
    std::unordered_map<const ACad3LayerRec*, int64_t> uses;
    CountLayerUse(data->ents, &uses);
    Graph* plan = MakeACad3DataGraph(data);
    const size_t vectors = CountVectors(plan);
    DeleteGraph(plan);
    EXPECT_EQ(WasLastACad3GraphCut(), 1);
    ACad3DrawingRec* drawing = GetACad3DataDrawing(data);
    ASSERT_NE(drawing, nullptr);
    drawing->show3D = 1;
    ACad3Body3DCount count;
    MakeACad3DataBody3D(data, &count);
    drawing->optimise3D = 1;
    const std::string viz3i = (dir() / "gathered.3d").string();
    WriteACad3DataViz3I(data, viz3i.c_str());
    SetAllocationWatch(nullptr);
    // What holds together is drawn, up to the budget, and all of it took under 128 MB.
    EXPECT_GT(vectors, 100000u);
    EXPECT_GT(count.lines, 100000);
    EXPECT_LT(gAllocated, size_t(128) << 20);
    for (auto& e : data->ents) ACad3EntDelete(std::move(e));
    delete data;
}

// An angle overwritten by high bytes (about -1e235) is no angle: turning it by whole turns would
// never end, so the arc sweeps one turn and the plan, its 3D and the Viz3I faces are made.
TEST_F(ACad3File, AnAngleOfHighBytesDrawsAWholeTurn)
{
    const std::string bytes =
        Slurp(ZR_SHIPPED_HOME "/../tests/std/common/data/acad/high-bytes.bin");
    ASSERT_EQ(bytes.size(), 41395u);
    const std::filesystem::path file = dir() / "damaged.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    SetBinLoadVersion(560);
    ResetBinErrorCount();
    ASSERT_TRUE(BinOpen(file.string().c_str(), "rb"));
    ASSERT_EQ(LoadACad3ModelSection(), 1);
    int32_t ok = 0;
    ACad3Data* data = LoadACad3DataValue(&ok);
    BinClose();
    ASSERT_NE(data, nullptr);
    ACad3DrawingRec* drawing = GetACad3DataDrawing(data);
    ASSERT_NE(drawing, nullptr);
    const std::string viz3i = (dir() / "gathered.3d").string();
    Graph* plan = MakeACad3DataGraph(data);
    const size_t vectors = CountVectors(plan);
    DeleteGraph(plan);
    drawing->show3D = 1;
    ACad3Body3DCount count;
    MakeACad3DataBody3D(data, &count);
    drawing->optimise3D = 1;
    WriteACad3DataViz3I(data, viz3i.c_str());
    EXPECT_GT(vectors, 100u);
    EXPECT_GT(count.lines, 100);
    EXPECT_TRUE(std::filesystem::exists(viz3i));
    for (auto& e : data->ents) ACad3EntDelete(std::move(e));
    delete data;
}

// The budget is for what blocks expand: a plan of many shapes of its own still draws its inserts.
TEST_F(ACad3File, APlanOfManyShapesStillDrawsItsInserts)
{
    ACad3Data data;
    ASSERT_EQ(LoadACad3File(Fixture("entities-2000.dxf").c_str(), 0, &data), 1);
    Graph* before = MakeACad3DataGraph(&data);
    const size_t own = CountVectors(before);
    DeleteGraph(before);
    auto line = [&] {
        ACad3EntPtr e = Ent(kACad3Line, nullptr);
        e->header.layer = ShareACad3Handle(data.ents.front()->header.layer);
        return e;
    };
    ACad3BlockRec* block = Block("ONELINE");
    block->ents.push_back(line());
    block->ents.back()->payload->p[1] = {1, 1, 0};
    constexpr size_t kLines = 260000;
    for (size_t i = 0; i < kLines; i++) {
        data.ents.push_back(line());
        data.ents.back()->payload->p[0] = {double(i % 500), double(i / 500), 0};
    }
    ACad3EntPtr array = Insert(block, nullptr);
    array->header.layer = ShareACad3Handle(data.ents.front()->header.layer);
    array->payload->d[0] = array->payload->d[1] = array->payload->d[2] = 1;
    array->payload->i[0] = array->payload->i[1] = 3;
    data.ents.push_back(std::move(array));
    Graph* plan = MakeACad3DataGraph(&data);
    EXPECT_EQ(CountVectors(plan), own + kLines + 9);
    EXPECT_EQ(WasLastACad3GraphCut(), 0);
    DeleteGraph(plan);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
}

// The same file imported into two drawings is saved as the same bytes but for where it came from
// and its drawing's own id: nothing of a counter, a handle or an address of the run.
TEST_F(ACad3File, TheSameImportIsSavedAsTheSameBytes)
{
    std::string saved[2];
    for (std::string& bytes : saved) {
        PutACad3Model(NewACad3Model());
        ACad3Data data;
        ASSERT_EQ(LoadACad3File(Fixture("entities-2000.dxf").c_str(), 0, &data), 1);
        ASSERT_NE(data.drawing, nullptr);
        EXPECT_EQ(data.drawing->id.size(), 36u);
        data.drawing->id = "00000000-0000-4000-8000-000000000000";
        gObjects = {&data};
        bytes = Save({&data});
        gObjects.clear();
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    }
    EXPECT_GT(saved[0].size(), 40000u);
    EXPECT_TRUE(saved[0] == saved[1]);
}

// A saved section whose damaged dimension holds an array insert of 1,895,825,409 rows of a block
// with one wide tick: a filled band in each cell of the plan, no face in 3D. Read, drawn, put into
// 3D and gathered for the Viz3I file, a cell costs what it draws, not its scratch points: all of
// it under 64 MB, the plan cut at its budget.
TEST_F(ACad3File, AnArrayOfWideTicksCostsWhatItDraws)
{
    const std::string bytes =
        Slurp(ZR_SHIPPED_HOME "/../tests/std/common/data/acad/array-of-ticks.bin");
    ASSERT_EQ(bytes.size(), 42007u);
    const std::filesystem::path file = dir() / "damaged.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    SetBinLoadVersion(560);
    ResetBinErrorCount();
    ASSERT_TRUE(BinOpen(file.string().c_str(), "rb"));
    ASSERT_EQ(LoadACad3ModelSection(), 1);
    int32_t ok = 0;
    ACad3Data* data = LoadACad3DataValue(&ok);
    BinClose();
    ASSERT_NE(data, nullptr);
    ACad3DrawingRec* drawing = GetACad3DataDrawing(data);
    ASSERT_NE(drawing, nullptr);
    size_t walks[3] = {};
    gAllocated = 0;
    SetAllocationWatch(&CountAllocation);
    Graph* plan = MakeACad3DataGraph(data);
    walks[0] = gAllocated;
    const size_t vectors = CountVectors(plan);
    DeleteGraph(plan);
    EXPECT_EQ(WasLastACad3GraphCut(), 1);
    drawing->show3D = 1;
    ACad3Body3DCount count;
    gAllocated = 0;
    MakeACad3DataBody3D(data, &count);
    walks[1] = gAllocated;
    drawing->optimise3D = 1;
    const std::string viz3i = (dir() / "gathered.3d").string();
    gAllocated = 0;
    WriteACad3DataViz3I(data, viz3i.c_str());
    walks[2] = gAllocated;
    SetAllocationWatch(nullptr);
    // What the drawing holds outside the array is still drawn.
    EXPECT_GT(vectors, 1000u);
    EXPECT_GT(count.lines, 500);
    EXPECT_TRUE(std::filesystem::exists(viz3i));
    EXPECT_LT(walks[0] + walks[1] + walks[2], size_t(64) << 20)
        << "plan " << walks[0] << ", 3D " << walks[1] << ", Viz3I " << walks[2] << " bytes";
    EXPECT_LT(walks[1] + walks[2], size_t(4) << 20)
        << "3D " << walks[1] << ", Viz3I " << walks[2] << " bytes for cells that make nothing";
    for (auto& e : data->ents) ACad3EntDelete(std::move(e));
    delete data;
}
