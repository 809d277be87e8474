// Imported entity kinds benchmark (not a test): one imported drawing of 5,000 single-line texts
// and 1,000 multiline texts of three lines each, drawn through its block reference into a memory
// device context as the screen draws it; another of a 500 x 500 polygon mesh and a polyface of
// 30,000 faces made into the renderer's meshes, and those 30,000 faces through the face-mesh
// accumulator; the median of several runs, with its target.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/error.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/output.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/facemesh.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/bench/bench.h"

namespace {

// A report is printed and answered with its first button, as nobody sits at a benchmark.
const char* PrintReport(const char*, const char*, const char* text, int32_t, int32_t,
                        const char* label1, const char*, const char*)
{
    std::printf("report: %s\n", text ? text : "");
    std::fflush(stdout);
    return label1;
}

}  // namespace

int main()
{
    SetErrorNoticeFunction(&PrintReport);
    char tmp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, tmp);
    SetErrorLogDir(tmp);
    CRoot root;
    root.EnsureDefaults();
    const DwgHandle layer = root.FindLayer("0")->GetHandle();
    auto* plan = new CBlock("ROOMS", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(plan);
    // Texts of 10 units (12 pixels) on a grid of the 1000 x 1000 canvas, and a multiline text
    // for every five, after them; those past the first 5,000 and 1,000 lie on them again.
    int texts = 0, mtexts = 0;
    auto addTexts = [&](int count) {
        for (; texts < count; texts++) {
            const int i = texts % 5000;
            auto* t = new CEntText(plan);
            t->text = "Raum " + std::to_string(i) + " 12,5 m%%d";
            t->position = CPoint3D(10 + (i % 50) * 19.5, 10 + (i / 50) * 9.5, 0);
            t->height = 10;
            t->SetLayer(layer);
            plan->AddEntity(t);
        }
        for (; mtexts < count / 5; mtexts++) {
            const int i = mtexts % 1000;
            auto* m = new CEntMText(plan);
            m->contents = "{\\fArial|b1;K\\U+00FCche}\\P" + std::to_string(i) + "\\P12,5 m\\S2^;";
            m->position = CPoint3D(10 + (i % 25) * 39, 990 - (i / 25) * 24, 0);
            m->height = 6;
            m->SetLayer(layer);
            plan->AddEntity(m);
        }
    };
    auto* ref =
        new CEntBlockRef(plan->GetHandle(), CPoint3D(), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                         layer, 0, root.GetModelSpace(), root.NewHandle());
    root.GetModelSpace()->AddEntity(ref);

    bench::MemoryCanvas canvas(1000, 1000);
    PixWindowRec* px = canvas.Px();
    // Drawn at 5,000, 10,000 and 20,000 texts (a fifth as many multiline ones).
    bench::LadderByRung(
        "imported drawing: draw 5,000 texts and 1,000 multiline texts", 5000, 5, 60,
        [&](int) {
            CBlockInfo info;
            info.PushTransform(CMatrix4x3(CPoint3D(1, -1, 1), CPoint3D(0, 1000, 0)));
            ref->Draw(px, kEntOutputScreen, info, nullptr);
        },
        addTexts);

    // The 3D kinds: a 500 x 500 mesh and a polyface of 30,000 quads on a 201 x 151 grid.
    SetDwgShowSwitches(true, true);
    auto* terrain = new CBlock("TERRAIN", "", CPoint3D(), &root, root.NewHandle());
    root.AddBlock(terrain);
    auto* grid = new CEnt3dPolyline(terrain, 131);
    grid->mSize = grid->nSize = 500;
    for (int m = 0; m < 500; m++)
        for (int n = 0; n < 500; n++) grid->points.push_back(CPoint3D(2 * n, 2 * m, (m * n) % 7));
    grid->SetLayer(layer);
    terrain->AddEntity(grid);
    auto* mesh = new CEntPolyFaceMesh(layer, 0, terrain, root.NewHandle());
    for (int m = 0; m < 151; m++)
        for (int n = 0; n < 201; n++) mesh->vertices.push_back(CPoint3D(5 * n, 5 * m, 10));
    for (int m = 0; m < 150; m++)
        for (int n = 0; n < 200; n++) {
            const int32_t a = m * 201 + n + 1;
            mesh->faces.push_back({{a, a + 1, a + 202, -(a + 201)}});
        }
    terrain->AddEntity(mesh);
    auto* ground =
        new CEntBlockRef(terrain->GetHandle(), CPoint3D(), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                         layer, 0, root.GetModelSpace(), root.NewHandle());
    root.GetModelSpace()->AddEntity(ground);
    // The renderer's meshes as the DwgBlock's body makes them: one a layer and colour.
    struct Meshes : CShapeSink {
        Meshes() { facesOnly = true; }
        void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
        void Face(const CPoint3D* c, int32_t count, const CBasic*, uint32_t) override
        {
            const int32_t first = int32_t(positions.size() / 3);
            for (int32_t i = 0; i < count; i++) {
                positions.insert(positions.end(), {float(c[i].x), float(c[i].y), float(c[i].z)});
                indices.push_back(first + i);
            }
            sizes.push_back(count);
        }
        std::vector<float> positions;
        std::vector<int32_t> sizes, indices;
    };
    size_t faces = 0;
    const double primitives = bench::Median(5, [&](int) {
        Meshes sink;
        CBlockInfo info;
        ground->MakeShapes(info, &sink);
        faces = sink.sizes.size();
        Obj3D made = PolygonMesh3D(int32_t(sink.sizes.size()), sink.sizes.data(),
                                   sink.indices.data(), sink.positions.data());
        if (!made) std::printf("no mesh made\n");
    });
    std::printf("  %zu faces\n", faces);
    bench::Report(
        "imported drawing: a 500 x 500 mesh and a 30,000-face polyface to renderer meshes",
        primitives, 200);
    // The accumulator at 30,000, 60,000 and 120,000 faces: the polyface's, then copies of it
    // side by side.
    bench::Ladder("imported drawing: 30,000 faces through the face-mesh accumulator", 30000, 5, 50,
                  [&](int n) {
                      CFaceMeshAccumulator acc;
                      for (int face = 0; face < n; face++) {
                          const auto& f = mesh->faces[size_t(face) % mesh->faces.size()];
                          const double shift = 1005.0 * (size_t(face) / mesh->faces.size());
                          CPoint3D c[4];
                          for (int k = 0; k < 4; k++) {
                              const int32_t i = f.index[k] < 0 ? -f.index[k] : f.index[k];
                              c[k] = mesh->vertices[size_t(i - 1)];
                              c[k].x += shift;
                          }
                          acc.AddFace(c, 4);
                      }
                  });
    return 0;
}
