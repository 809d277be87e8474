// The export walks on the real lads.dll: a test exporter writes OBJ files of a mesh, a
// group with a sphere and the furnished room; the faces are compared as sets with the shapes
// built, and export_check.sh has assimp read each file with the counts written beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/roomscene.h"
#include "tests/t3d/scenetest.h"

namespace {

using Corner = std::array<double, 3>;
using Face = std::vector<Corner>;

// A face as a set element: its corners rounded and sorted (the order of faces and the first
// corner are the walk's).
std::vector<std::array<long, 3>> Key(const Face& f)
{
    std::vector<std::array<long, 3>> k;
    for (const Corner& c : f)
        k.push_back({std::lround(c[0] * 1e4), std::lround(c[1] * 1e4), std::lround(c[2] * 1e4)});
    std::sort(k.begin(), k.end());
    return k;
}

std::set<std::vector<std::array<long, 3>>> FaceSet(const std::vector<Face>& faces)
{
    std::set<std::vector<std::array<long, 3>>> s;
    for (const Face& f : faces) s.insert(Key(f));
    return s;
}

// Triangles of the faces (as assimp makes them) and distinct corner positions.
void Counts(const std::vector<Face>& faces, size_t* triangles, size_t* vertices)
{
    std::set<std::string> positions;
    *triangles = 0;
    char text[128];
    for (const Face& f : faces) {
        *triangles += f.size() - 2;
        for (const Corner& c : f) {
            std::snprintf(text, sizeof text, "%.6f %.6f %.6f", c[0], c[1], c[2]);
            positions.insert(text);
        }
    }
    *vertices = positions.size();
}

// The OBJ for a person and for assimp, with the counts it must show.
void Keep(const ObjWriter& w, const char* name, size_t triangles, size_t vertices)
{
    std::filesystem::path dir = std::filesystem::path(ZR_T3D_ARTIFACTS) / "t3d";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / (std::string(name) + ".obj")) << w.Text();
    std::ofstream(dir / (std::string(name) + ".counts"))
        << "faces " << triangles << "\nvertices " << vertices << "\n";
}

class ExportTest : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        UseRealKit();
        SetExportFaceting3D();
        EXPECT_TRUE(Scene().statusReports.empty());
    }

    std::vector<Face> Walk(std::initializer_list<Obj3D> top, ObjWriter* w)
    {
        pseq* s = NewPSeq(4);
        for (Obj3D p : top) AppendPSeq(s, PrimAsPtr(p));
        ExportObj(w, s);
        DeleteSeq(s);
        std::vector<Face> faces;
        for (const ObjFace& f : w->faces) faces.push_back(f.corners);
        return faces;
    }

    // The triangles of the kit's facets of a surface, counted here from its contents.
    static size_t FacetTriangles(Obj3D surface)
    {
        LtHandle facets = 0;
        LW_CALL(LiPrimitiveGetProperty, surface, uint32_t(LI_PRIM_PROP_FACETS), &facets);
        LiContentsPolygon* first = nullptr;
        LW_CALL(LiPrimitiveGetProperty, facets, uint32_t(LI_PRIM_PROP_FIRST_POLYGON), &first);
        intptr_t next = LW_CALL(LiContentsFindOffset, LW_CALL(LiPrimitiveGetContents, facets),
                                uint32_t(LI_CONTENTS_NEXT_POLYGON));
        size_t n = 0;
        for (LiContentsPolygon* p = first; p;) {
            n += p->count - 2;
            p = *reinterpret_cast<LiContentsPolygon**>(reinterpret_cast<char*>(p) + next);
            if (p == first) break;
        }
        return n;
    }
};

TEST_F(ExportTest, MeshFacesReachTheExporterInWorldCoordinates)
{
    const float cube[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const int32_t sizes[6] = {4, 4, 4, 4, 4, 4};
    const int32_t indices[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4,
                                 2, 3, 7, 6, 1, 2, 6, 5, 0, 4, 7, 3};
    Obj3D mesh = PolygonMesh3D(6, sizes, indices, cube);
    ASSERT_NE(0u, mesh);
    TranslatePrim3D(mesh, 1, 2, 3);
    ObjWriter w;
    std::vector<Face> faces = Walk({mesh}, &w);
    std::vector<Face> want;
    for (int f = 0; f < 6; ++f) {
        Face face;
        for (int k = 0; k < 4; ++k) {
            const float* p = cube + indices[f * 4 + k] * 3;
            face.push_back({p[0] + 1.0, p[1] + 2.0, p[2] + 3.0});
        }
        want.push_back(face);
    }
    EXPECT_EQ(FaceSet(want), FaceSet(faces));
    EXPECT_EQ(6u, faces.size());
    Keep(w, "export-mesh", 12, 8);
}

// A group of a sphere and a polygon: the polygon once; the sphere faceted, triangulated and
// handed to the exporter again as its facets.
TEST_F(ExportTest, GroupsWalkTheirMembersAndSurfacesTheirFacets)
{
    Obj3D sphere = Sphere3D(0, 0, 0, 1);
    const float triangle[9] = {0, 0, 2, 1, 0, 2, 0, 1, 2};
    Obj3D polygon = Polygon3D(triangle, 3);
    const Obj3D members[2] = {sphere, polygon};
    Obj3D group = NewPrimList3D(2, members);
    TranslatePrim3D(sphere, 5, 0, 0);
    TranslatePrim3D(group, 0, 10, 0);
    ObjWriter w;
    std::vector<Face> faces = Walk({group}, &w);
    const Face placed {{0, 10, 2}, {1, 10, 2}, {0, 11, 2}};
    std::set<std::vector<std::array<long, 3>>> all = FaceSet(faces);
    EXPECT_EQ(1u, all.count(Key(placed)));
    size_t onSphere = 0;
    for (const Face& f : faces) {
        if (Key(f) == Key(placed)) continue;
        EXPECT_EQ(3u, f.size());
        for (const Corner& c : f)
            EXPECT_NEAR(
                1.0, std::sqrt((c[0] - 5) * (c[0] - 5) + (c[1] - 10) * (c[1] - 10) + c[2] * c[2]),
                1e-5);
        ++onSphere;
    }
    const size_t triangles = FacetTriangles(sphere);
    EXPECT_GT(triangles, 8u);
    EXPECT_EQ(triangles, onSphere);
    size_t t = 0, v = 0;
    Counts(faces, &t, &v);
    EXPECT_EQ(triangles + 1, t);
    Keep(w, "export-group", t, v);
}

TEST_F(ExportTest, TheFurnishedRoomExportsEveryFace)
{
    InitStates3D();
    pseq* room = NewPSeq(32);
    BuildFurnishedRoom(room);
    ASSERT_GT(CountSeq(room), 10);
    ObjWriter w;
    ExportObj(&w, room);
    std::vector<Face> faces;
    for (const ObjFace& f : w.faces) faces.push_back(f.corners);
    size_t t = 0, v = 0;
    Counts(faces, &t, &v);
    EXPECT_GT(t, 2000u);
    // Every face lies in the room (up is -z), the ceiling, the outer walls and the floor's base
    // included, and they reach its every side.
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const Face& f : faces)
        for (const Corner& c : f)
            for (int a = 0; a < 3; a++)
                lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
    const double roomLo[3] = {-0.1, -0.1, -2.6}, roomHi[3] = {5.1, 4.1, 0.02};
    for (int a = 0; a < 3; a++) {
        EXPECT_NEAR(lo[a], roomLo[a], 1e-4) << a;
        EXPECT_NEAR(hi[a], roomHi[a], 1e-4) << a;
    }
    Keep(w, "export-room", t, v);
    BeginPrimDelete3D();
    for (int i = room->first; i <= room->last; ++i) MarkPrimForDelete3D(PrimOfPtr(room->cells[i]));
    EndPrimDelete3D();
    DeleteSeq(room);
    EXPECT_TRUE(Scene().statusReports.empty());
}

}  // namespace
