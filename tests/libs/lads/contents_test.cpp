// The contents rings as the export walks read them: the first polygon and vertex by primitive
// property, the next links at the offsets the contents report, vertex references from polygon
// property 514, members of groups by property 292, facets of surfaces by property 286.
#include <cstring>
#include <set>

#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

// The walk of the export: along the next link at `offset` until the first comes round again.
std::vector<const void*> Ring(const void* first, intptr_t offset)
{
    std::vector<const void*> out;
    const void* at = first;
    while (at && out.size() < 100000) {
        out.push_back(at);
        if (offset < 1) break;  // a ring of one
        std::memcpy(&at, static_cast<const char*>(at) + offset, sizeof at);
        if (at == first) break;
    }
    return out;
}

// The rings of vertex references and members: along their `next`, until the first comes round.
template <class T> std::vector<const T*> Follow(const T* first)
{
    std::vector<const T*> out;
    for (const T* at = first; at && out.size() < 100000; at = at->next) {
        out.push_back(at);
        if (at->next == first) break;
    }
    return out;
}

struct Walked {
    std::vector<std::vector<float>> vertices;   // positions, in ring order
    std::vector<std::vector<size_t>> polygons;  // vertex numbers of each polygon's references
};

Walked Walk(LtHandle prim)
{
    Walked w;
    LtHandle contents = LiPrimitiveGetContents(prim);
    intptr_t nextVertex = LiContentsFindOffset(contents, LI_CONTENTS_NEXT_VERTEX);
    intptr_t nextPolygon = LiContentsFindOffset(contents, LI_CONTENTS_NEXT_POLYGON);
    EXPECT_GE(nextVertex, 1);
    EXPECT_GE(nextPolygon, 1);
    void* firstVertex = nullptr;
    void* firstPolygon = nullptr;
    EXPECT_EQ(LiPrimitiveGetProperty(prim, LI_PRIM_PROP_FIRST_VERTEX, &firstVertex),
              LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiPrimitiveGetProperty(prim, LI_PRIM_PROP_FIRST_POLYGON, &firstPolygon),
              LtStatus(LI_STATUS_OK));
    std::vector<const void*> vertices = Ring(firstVertex, nextVertex);
    for (const void* v : vertices) {
        float p[3];
        EXPECT_EQ(LiVertexGetProperty(prim, static_cast<const LiContentsVertex*>(v),
                                      LI_VERTEX_POSITION, p),
                  LtStatus(LI_STATUS_OK));
        w.vertices.push_back({p[0], p[1], p[2]});
    }
    for (const void* poly : Ring(firstPolygon, nextPolygon)) {
        const LiContentsVertexRef* ref = nullptr;
        EXPECT_EQ(LiPolygonGetProperty(prim, static_cast<const LiContentsPolygon*>(poly),
                                       LI_POLY_PROP_FIRST_VERTEX_REF, &ref),
                  LtStatus(LI_STATUS_OK));
        std::vector<size_t> corners;
        for (const LiContentsVertexRef* r : Follow(ref)) {
            const LiContentsVertex* v = r->vertex;
            size_t k = 0;
            while (k < vertices.size() && vertices[k] != v) k++;
            corners.push_back(k);
        }
        w.polygons.push_back(corners);
    }
    return w;
}

TEST(LadsContents, MeshRingsReadBack)
{
    Kit kit;
    LtHandle mesh = Mesh({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {3, 3}, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(LiPrimitiveGetFlags(mesh) & LI_PRIM_TYPE_MASK, uint32_t(LI_PRIM_TYPE_MESH));
    Walked w = Walk(mesh);
    ASSERT_EQ(w.vertices.size(), 4u);
    EXPECT_EQ(w.vertices[2], (std::vector<float> {1, 1, 0}));
    ASSERT_EQ(w.polygons.size(), 2u);
    EXPECT_EQ(w.polygons[0], (std::vector<size_t> {0, 1, 2}));
    EXPECT_EQ(w.polygons[1], (std::vector<size_t> {0, 2, 3}));
}

TEST(LadsContents, TriangulatedPolygonGivesTriangles)
{
    Kit kit;
    // An L of six corners: concave, so a fan would be wrong.
    const float l[] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0};
    uint32_t code = LI_VERTEX_POSITION;
    LiTypedValue data = Array(l);
    LtHandle poly = LiPrimitiveCreatePolygon(6, 1, &code, &data);
    EXPECT_EQ(LiPrimitiveGetFlags(poly) & LI_PRIM_TYPE_MASK, uint32_t(LI_PRIM_TYPE_POLYGON));
    EXPECT_EQ(Walk(poly).polygons.size(), 1u);
    ASSERT_EQ(LiPrimitiveTriangulate(poly, 0), LtStatus(LI_STATUS_OK));
    EXPECT_TRUE(LiPrimitiveGetFlags(poly) & LI_PRIM_FLAG_TRIANGLES);
    Walked w = Walk(poly);
    ASSERT_EQ(w.polygons.size(), 4u);
    double area = 0;
    for (auto& t : w.polygons) {
        ASSERT_EQ(t.size(), 3u);
        auto& a = w.vertices[t[0]];
        auto& b = w.vertices[t[1]];
        auto& c = w.vertices[t[2]];
        double twice = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GT(twice, 0);  // the polygon's own turn
        area += twice / 2;
    }
    EXPECT_DOUBLE_EQ(area, 3);
}

TEST(LadsContents, GroupMembersAndFacets)
{
    Kit kit;
    const double o[3] = {0, 0, 0};
    LtHandle sphere = LiPrimitiveCreateSphere(o, 1), cube = Cube();
    LtHandle members[] = {sphere, cube};
    LtHandle list = LiPrimitiveListCreate(2, members);
    LtHandle group = LiPrimitiveCreateInstance(list);
    LiPrimitiveReferenceDestroy(list, 0);  // the instance keeps it
    EXPECT_EQ(LiPrimitiveGetFlags(group) & LI_PRIM_TYPE_MASK, uint32_t(LI_PRIM_TYPE_GROUP));
    EXPECT_EQ(LiPrimitiveGetFlags(sphere) & LI_PRIM_TYPE_MASK, uint32_t(LI_PRIM_TYPE_SURFACE));
    LiContentsMember* first = nullptr;
    ASSERT_EQ(LiPrimitiveGetProperty(group, LI_PRIM_PROP_MEMBERS, &first), LtStatus(LI_STATUS_OK));
    std::vector<LtHandle> got;
    for (const LiContentsMember* m : Follow(first)) got.push_back(m->primitive);
    EXPECT_EQ(got, (std::vector<LtHandle> {sphere, cube}));

    // An instance of one primitive: its ring holds that primitive.
    LtHandle single = LiPrimitiveCreateInstance(cube);
    EXPECT_EQ(LiPrimitiveGetFlags(single) & LI_PRIM_TYPE_MASK, uint32_t(LI_PRIM_TYPE_INSTANCE));
    LiContentsMember* one = nullptr;
    LiPrimitiveGetProperty(single, LI_PRIM_PROP_MEMBERS, &one);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->primitive, cube);
    EXPECT_EQ(one->next, one);

    LtHandle facets = 1;
    ASSERT_EQ(LiPrimitiveGetProperty(sphere, LI_PRIM_PROP_FACETS, &facets), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(facets, 0u);  // none before they are made
    ASSERT_EQ(LiPrimitiveCreateFacets(sphere, 0), LtStatus(LI_STATUS_OK));
    LiPrimitiveGetProperty(sphere, LI_PRIM_PROP_FACETS, &facets);
    ASSERT_NE(facets, 0u);
    EXPECT_EQ(LiPrimitiveGetFlags(facets) & LI_PRIM_TYPE_MASK, uint32_t(LI_PRIM_TYPE_MESH));
    ASSERT_EQ(LiPrimitiveTriangulate(facets, 0), LtStatus(LI_STATUS_OK));
    Walked w = Walk(facets);
    EXPECT_GT(w.polygons.size(), 8u);
    for (auto& t : w.polygons) EXPECT_EQ(t.size(), 3u);

    // A surface has no rings of its own; an unknown property is refused and nothing written.
    void* none = &kit;
    EXPECT_EQ(LiPrimitiveGetProperty(sphere, LI_PRIM_PROP_FIRST_VERTEX, &none),
              LtStatus(LI_STATUS_OK));
    EXPECT_EQ(none, nullptr);
    none = &kit;
    EXPECT_EQ(LiPrimitiveGetProperty(sphere, 999, &none), LtStatus(LI_STATUS_UNSUPPORTED));
    EXPECT_EQ(none, &kit);
    // A vertex of another primitive is not this one's.
    void* cubeVertex = nullptr;
    LiPrimitiveGetProperty(cube, LI_PRIM_PROP_FIRST_VERTEX, &cubeVertex);
    float p[3];
    EXPECT_EQ(LiVertexGetProperty(facets, static_cast<LiContentsVertex*>(cubeVertex),
                                  LI_VERTEX_POSITION, p),
              LtStatus(LI_STATUS_INVALID_CALL));
}

}  // namespace
}  // namespace lads_test
