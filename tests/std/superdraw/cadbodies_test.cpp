// The shipped samples of windows and doors written with their 3D bodies on both DWG routes as
// DXF 2000 and read back by the codec: every closed part of every object's body is wound outward
// (the signed volume its faces enclose is positive; the curved windows' frames were inside out),
// and the file's extents are a box with the bodies' heights. The files stay under
// artifacts/cadbodies.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kernel/core/io.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/t3d/export3d.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/export.h"
#include "std/common/dwg/export.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/t3d/scenekit.h"

namespace spdcadbodies {

namespace {

namespace fs = std::filesystem;

using Triangle = std::array<dwg::Vec3, 3>;

// An object's body: its triangles, in its block's coordinates.
struct Body {
    std::vector<Triangle> triangles;
    int faces = 0;
    std::string name;  // the reference's class attribute
};

void Add(Body* out, dwg::Vec3 a, dwg::Vec3 b, dwg::Vec3 c, double sign)
{
    if (sign < 0) std::swap(b, c);
    out->triangles.push_back({a, b, c});
}

// The faces of a block and of the blocks it nests (a mirroring reference turns them round).
void Sum(const dwg::Drawing* d, const dwg::Block& block, double sign, Body* out, int depth = 0)
{
    const auto& list = block.entities;
    for (size_t i = 0; i < list.size(); i++) {
        const dwg::Entity& e = list[i];
        if (e.kind == dwg::Kind::Face3D) {
            const auto& c = e.As<dwg::FaceData>().corner;
            Add(out, c[0], c[1], c[2], sign);
            if (!(c[3].x == c[2].x && c[3].y == c[2].y && c[3].z == c[2].z))
                Add(out, c[0], c[2], c[3], sign);
            out->faces++;
        } else if (e.kind == dwg::Kind::Polyline && (e.As<dwg::PolylineData>().flags & 64) != 0) {
            std::vector<dwg::Vec3> points;
            for (size_t j = i + 1; j < list.size() && list[j].kind == dwg::Kind::Vertex; j++) {
                const auto& v = list[j].As<dwg::VertexData>();
                if (v.flags & 64) {
                    points.push_back(v.position);
                    continue;
                }
                std::vector<dwg::Vec3> corners;
                for (int16_t k : v.index)
                    if (k != 0 && size_t(std::abs(k)) <= points.size())
                        corners.push_back(points[size_t(std::abs(k)) - 1]);
                for (size_t k = 2; k < corners.size(); k++)
                    Add(out, corners[0], corners[k - 1], corners[k], sign);
                out->faces++;
            }
        } else if (e.kind == dwg::Kind::Insert && depth < 8) {
            const auto& ins = e.As<dwg::InsertData>();
            for (const dwg::Block& b : d->blocks)
                if (b.handle == ins.block)
                    Sum(d, b, ins.scale.x * ins.scale.y * ins.scale.z < 0 ? -sign : sign, out,
                        depth + 1);
        }
    }
}

// The signed volumes of a body's closed parts (its triangles joined by shared corners): a part
// encloses a volume when it is the same seen from the origin and from a point away from it; an
// open part (a face seen from both sides, a pane) encloses none and is left out.
std::vector<double> ClosedVolumes(const Body& body)
{
    std::map<std::array<long long, 3>, size_t> ids;
    std::vector<size_t> parent;
    auto id = [&](const dwg::Vec3& p) {
        const std::array<long long, 3> key {std::llround(p.x * 1e6), std::llround(p.y * 1e6),
                                            std::llround(p.z * 1e6)};
        auto [it, fresh] = ids.emplace(key, parent.size());
        if (fresh) parent.push_back(parent.size());
        return it->second;
    };
    std::function<size_t(size_t)> root = [&](size_t i) {
        return parent[i] == i ? i : parent[i] = root(parent[i]);
    };
    std::vector<size_t> first;
    for (const Triangle& t : body.triangles) {
        const size_t a = id(t[0]), b = id(t[1]), c = id(t[2]);
        parent[root(b)] = root(a);
        parent[root(c)] = root(a);
        first.push_back(a);
    }
    auto det = [](dwg::Vec3 a, dwg::Vec3 b, dwg::Vec3 c, double away) {
        for (dwg::Vec3* p : {&a, &b, &c}) p->x -= away, p->y -= away, p->z -= away;
        return (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                a.z * (b.x * c.y - b.y * c.x)) /
               6;
    };
    std::map<size_t, std::array<double, 3>> parts;  // from the origin, from away, size
    for (size_t i = 0; i < body.triangles.size(); i++) {
        const Triangle& t = body.triangles[i];
        auto& p = parts[root(first[i])];
        const double v = det(t[0], t[1], t[2], 0);
        p[0] += v;
        p[1] += det(t[0], t[1], t[2], 777.25);
        p[2] += std::fabs(v);
    }
    std::vector<double> out;
    for (const auto& [k, p] : parts)
        if (std::fabs(p[0] - p[1]) <= 1e-6 * std::max(p[2], std::fabs(p[1])) &&
            std::fabs(p[0]) > 1e-6 * p[2])
            out.push_back(p[0]);
    return out;
}

// A file's bodies and its extents.
struct Written {
    std::vector<Body> bodies;  // one per reference of model space that holds faces
    dwg::Vec3 extMin, extMax;
};

Written Read(const fs::path& file)
{
    Written w;
    dwg::Drawing* d = dwg::OpenDrawing(file.string().c_str());
    EXPECT_NE(d, nullptr) << file << ": " << dwg::LastErrorText();
    if (!d) return w;
    w.extMin = d->HeaderPoint("$EXTMIN", {});
    w.extMax = d->HeaderPoint("$EXTMAX", {});
    const auto& list = d->blocks[0].entities;
    for (size_t i = 0; i < list.size(); i++) {
        const dwg::Entity& e = list[i];
        if (e.kind != dwg::Kind::Insert) continue;
        Body b;
        dwg::Block top;
        top.entities.push_back(e);
        Sum(d, top, 1, &b);
        for (size_t j = i + 1; j < list.size() && list[j].kind == dwg::Kind::Attrib; j++)
            b.name += list[j].As<dwg::TextData>().text.c_str();
        if (b.faces > 0) w.bodies.push_back(b);
    }
    dwg::CloseDrawing(d);
    return w;
}

class SpdCadBodies : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
        UseRealKit();
        SetExportFaceting3D();
    }
    void TearDown() override
    {
        ClearDrawing();
        FlushDeadpool();
        RemoveSceneKit();
        SpdWindow::TearDown();
    }
};

TEST_F(SpdCadBodies, EveryExportedBodyIsWoundOutwardOnBothRoutes)
{
    const fs::path dir = fs::path(ZR_SPD_ARTIFACTS) / "cadbodies";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* sample : {"windows", "doors"}) {
        SCOPED_TRACE(sample);
        const fs::path source =
            fs::path(ZR_SHIPPED_HOME) / "std/samples" / (std::string(sample) + ".zr");
        ClearDrawing();
        FlushDeadpool();
        ASSERT_EQ(LoadDrawingFile(source.string().c_str(), 0), kLoadOk);
        std::vector<Snapper*> objs;
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && obj->klass) objs.push_back(obj);
        ASSERT_FALSE(objs.empty());

        // The toolkit route: each body a block of 3D faces.
        const fs::path toolkit = dir / (std::string(sample) + "-toolkit.dxf");
        ACad3ExportOptions o;
        o.path = toolkit.string();
        o.faces3D = true;
        ACad3ExportReport report;
        ASSERT_EQ(ExportACad3Objects(objs.data(), int32_t(objs.size()), o, &report), 1)
            << report.error;
        // The default route: each object a block with its bodies' polyface meshes.
        const fs::path byDefault = dir / (std::string(sample) + "-default.dxf");
        DwgExportRequest r;
        r.path = byDefault.string();
        r.fileKind = 1;
        r.frame.scale = 1000;
        int32_t flags = 0;
        DwgExportCounts counts;
        ExportDwgFile(r, &flags, &counts);
        ASSERT_EQ(flags & 0x280000, 0) << "not written: " << flags;
        EXPECT_GT(counts.meshes, 0);

        for (const fs::path& file : {toolkit, byDefault}) {
            SCOPED_TRACE(file.filename().string());
            const Written w = Read(file);
            size_t closed = 0;
            for (size_t i = 0; i < w.bodies.size(); i++)
                for (double v : ClosedVolumes(w.bodies[i])) {
                    closed++;
                    EXPECT_GT(v, 0) << w.bodies[i].name << ", body " << i << " of "
                                    << w.bodies.size() << " with " << w.bodies[i].faces << " faces";
                }
            EXPECT_GE(closed, 3u);
            // The header's box is what was written, not the new drawing's zeros.
            EXPECT_LT(w.extMin.x, w.extMax.x);
            EXPECT_LT(w.extMin.y, w.extMax.y);
            EXPECT_LT(w.extMin.z, w.extMax.z) << "the bodies' heights are outside the extents";
        }
    }
}

}  // namespace

}  // namespace spdcadbodies
