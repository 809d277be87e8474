// Imported drawings in the ACad3 model: a 10 MB DXF of 60,000 entities (lines, arcs, bulged
// LWPOLYLINEs and texts on 20 layers) read into the model within 1 s and exported again as DWG
// 2000 within 1.5 s; the drawing-file section
// and object value of it written and read within 300 ms each; the layer use counts of 10,000
// inserts of a block that nests 20 blocks deep within 20 ms; the plan graph of the 60,000
// entities within 300 ms, the 3D of a polyface of 100,000 faces within 1 s and the plan graph of
// a 100 x 100 MINSERT of a 10-entity nested block within 200 ms, its full redraw within 100 ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/body3d.h"
#include "std/common/acad/export.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/storage.h"
#include "tests/bench/bench.h"

namespace {

// Times the ACad3 model on one generated plan, each stage feeding the next. WriteDxf makes the
// file, main imports it into data, and that same import is then exported, turned into plan graphs,
// used as a source of layers and copies for the polyface and the MINSERT, and saved and loaded as
// a section. The use counts come last, on a fresh model of their own. Results are checked for size
// as well as timed, and a wrong count ends the run with exit code 1. The current model is shared
// state: PutACad3Model replaces it, so the order of the stages matters.
std::vector<const ACad3Data*> gObjects;
std::vector<const ACad3Data*> Objects() { return gObjects; }

// Builds the drawing in memory and saves it as DXF, cycling through four kinds of entity by i % 4.
// Entity 251, for example, has remainder 3, so it is the text "Room 251", on layer Plan11 (251 %
// 20) at x 12.5, y 9.25. Answers whether the save succeeded.
bool WriteDxf(const std::string& path, int entities)
{
    dwg::Drawing* d = dwg::CreateDrawing(dwg::Version::AC1015);
    dwg::Handle layers[20];
    for (int i = 0; i < 20; i++) {
        dwg::Layer l;
        l.name = ("Plan" + std::to_string(i)).c_str();
        l.color = int16_t(1 + i % 9);
        layers[i] = dwg::AddLayer(d, l);
    }
    for (int i = 0; i < entities; i++) {
        // The division i / 250 is between integers and so gives the row: 60,000 entities fill 240
        // rows of 250 columns.
        const double x = (i % 250) * 12.5, y = (i / 250) * 9.25;
        dwg::Entity e;
        if (i % 4 == 0) {
            e = dwg::MakeEntity(dwg::Kind::Line);
            e.As<dwg::LineData>().start = {x, y, 0};
            e.As<dwg::LineData>().end = {x + 4.75, y + 2.5, 0};
        } else if (i % 4 == 1) {
            e = dwg::MakeEntity(dwg::Kind::Arc);
            e.As<dwg::ArcData>().centre = {x, y, 0};
            e.As<dwg::ArcData>().radius = 1.5 + i % 5;
            e.As<dwg::ArcData>().endAngle = 1.5;
        } else if (i % 4 == 2) {
            e = dwg::MakeEntity(dwg::Kind::LwPolyline);
            // Four vertices in a zigzag, with a bulge of 0.5 on the odd ones, so that straight and
            // curved segments alternate.
            for (int k = 0; k < 4; k++)
                e.As<dwg::LwPolylineData>().vertices.push_back(
                    {x + k, y + (k % 2), 0, 0, k % 2 ? 0.5 : 0});
        } else {
            e = dwg::MakeEntity(dwg::Kind::Text);
            e.As<dwg::TextData>().insertion = {x, y, 0};
            e.As<dwg::TextData>().height = 2;
            e.As<dwg::TextData>().text = ("Room " + std::to_string(i)).c_str();
        }
        e.header.layer = layers[i % 20];
        dwg::AddEntity(d, 0, e);
    }
    // The result is kept until after CloseDrawing, so the drawing is given back whether or not the
    // save worked.
    const bool ok = dwg::SaveDrawing(d, path.c_str(), dwg::FileKind::Dxf, dwg::Version::AC1015);
    dwg::CloseDrawing(d);
    return ok;
}

// Hands every entity to ACad3EntDelete and leaves the list empty, so that the same ACad3Data can
// be filled again. The other fields, drawingptr among them, stay as they are.
void Free(ACad3Data* d)
{
    for (auto& e : d->ents) ACad3EntDelete(std::move(e));
    d->ents.clear();
}

}  // namespace

int main()
{
    // Answers null for every name asked, so no developer setting of the machine changes what is
    // measured.
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    char folder[MAX_PATH];
    // The process id in the name keeps two benchmarks running at once out of each other's files.
    std::snprintf(folder, sizeof folder, "C:\\windows\\temp\\dravik-bench-acad-%lu",
                  GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    ZrSetConsoleLogDir(folder);
    SetACad3NoticeSink([](const char*, const char*, int32_t) {});
    const std::string dxf = std::string(folder) + "\\plan.dxf";
    const std::string section = std::string(folder) + "\\model.bin";
    if (!WriteDxf(dxf, 60000)) {
        std::printf("cannot write %s\n", dxf.c_str());
        return 1;
    }
    WIN32_FILE_ATTRIBUTE_DATA attr {};
    GetFileAttributesExA(dxf.c_str(), GetFileExInfoStandard, &attr);
    std::printf("the DXF: %.1f MB\n", attr.nFileSizeLow / 1e6);
    PutACad3Model(NewACad3Model());
    ACad3Data data;
    // Each run begins with a new model and an empty data, so the count checked below is that of
    // one import and not of three. What the run before left is freed inside the timed part. The
    // import of the last run stays in data and is the input of the stages that follow.
    const double import = bench::Median(3, [&](int) {
        PutACad3Model(NewACad3Model());
        Free(&data);
        data.drawingptr = nullptr;
        LoadACad3File(dxf.c_str(), 0, &data);
    });
    if (data.ents.size() != 60000) {
        std::printf("the model holds %zu entities, not 60000\n", data.ents.size());
        return 1;
    }
    bench::Report("10 MB DXF read into the ACad3 model", import, 1000);

    // Exported again, entity by entity, as DWG 2000.
    const std::string dwgOut = std::string(folder) + "\\again.dwg";
    int32_t written = 0;
    // Each run exports into a drawing of its own, and the time covers building it, saving it to
    // disk and closing it. The entities are only read from data, so nothing has to be put back
    // between runs.
    const double again = bench::Median(3, [&](int) {
        dwg::Drawing* out = dwg::CreateDrawing(dwg::Version::AC1015);
        ACad3EntWriter writer(out);
        writer.Write(data.ents, 0);
        written = writer.Written();
        dwg::SaveDrawing(out, dwgOut.c_str(), dwg::FileKind::Dwg, dwg::Version::AC1015);
        dwg::CloseDrawing(out);
    });
    if (written != 60000) {
        std::printf("the export wrote %d entities, not 60000\n", written);
        return 1;
    }
    bench::Report("its 60,000 entities exported again as DWG 2000", again, 1500);
    DeleteFileA(dwgOut.c_str());

    // Its plan graph, and the 3D of a polyface mesh of 100,000 faces in the same drawing.
    // Its ladder over copies of them: 60,000, 120,000 and 240,000 (the copies lie on the first).
    {
        // A second object on the same drawing, so that data keeps its 60,000 entities while this
        // one grows.
        ACad3Data wide;
        wide.loaded = 1;
        wide.drawingptr = ShareACad3Handle(data.drawingptr);
        // The timed part ignores n because the rung has already brought wide to that size. Each
        // pass of the while loop adds a whole copy of data: one pass for 60,000, one more for
        // 120,000 and two more for 240,000. The sizes are multiples of 60,000, so the loop ends
        // exactly on n.
        bench::LadderByRung(
            "the plan graph of the 60,000 entities", 60000, 3, 300,
            [&](int) { DeleteGraph(MakeACad3DataGraph(&wide)); },
            [&](int n) {
                while (wide.ents.size() < size_t(n))
                    for (const auto& e : data.ents) wide.ents.push_back(CopyACad3Ent(e.get()));
            });
        Free(&wide);
    }
    ACad3Data mesh;
    mesh.loaded = 1;
    mesh.drawingptr = ShareACad3Handle(data.drawingptr);
    if (ACad3DrawingRec* drawing = GetACad3DataDrawing(&mesh)) drawing->show3D = 1;
    // A strip of steps + 1 x 2 positions, two triangles a step.
    auto strip = [&](int steps) {
        // The layer pointer below is borrowed from the first entity of data without
        // ShareACad3Handle. It is taken out before the deletion, which must not touch a handle
        // that still belongs to data.
        if (!mesh.ents.empty()) mesh.ents.front()->header.layer = nullptr;
        Free(&mesh);
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kACad3Polyline;
        e->header.layer = data.ents.front()->header.layer;
        e->payload.reset(new ACad3Payload);
        e->payload->i[5] = 64;
        // Positions come first, in pairs, since the faces refer to them by their place in this
        // list. With 50,000 steps there are 100,002 positions followed by 100,000 faces. The
        // height i % 7 folds the strip so that it is not flat.
        for (int i = 0; i <= steps; i++)
            for (int k = 0; k < 2; k++) {
                ACad3Vertex v;
                v.point = {double(i), double(k), double(i % 7)};
                v.flags = 192;
                e->payload->vertices.push_back(v);
            }
        for (int i = 0; i < steps; i++) {
            // Corner numbers count from 1. Step 0 has the corners 1 to 4 and gives the faces 1, 2,
            // 3 and 2, 4, 3; step 1 starts at 3 and so shares the positions 3 and 4 with it. Both
            // triangles run round the same way, and face[0] holds the number of corners.
            const int32_t a = 2 * i + 1, b = a + 1, c = a + 2, d = a + 3;
            for (const auto& corners : {std::vector<int32_t> {a, b, c}, {b, d, c}}) {
                ACad3Vertex f;
                f.flags = 128;
                f.face[0] = 3;
                for (int k = 0; k < 3; k++) f.face[1 + k] = corners[size_t(k)];
                e->payload->vertices.push_back(f);
            }
        }
        mesh.ents.push_back(std::move(e));
    };
    // 100,000, 200,000 and 400,000 faces, each polyface made untimed before its rung.
    ACad3Body3DCount made;
    // Turns false at the first run whose face count differs from n and stays false. The check runs
    // before the next rung rebuilds the mesh, so it compares the count with the polyface just
    // measured. The rung passes n / 2 because each step of the strip gives two faces.
    bool whole = true;
    bench::LadderByRungPutBack(
        "the 3D of a polyface of 100,000 faces", 100000, 3, 1000,
        [&](int) { MakeACad3DataBody3D(&mesh, &made); },
        [&](int n) { whole = whole && made.faces == n; }, [&](int n) { strip(n / 2); });
    if (!whole) {
        std::printf("the polyface gave %lld faces\n", static_cast<long long>(made.faces));
        return 1;
    }
    // The borrowed layer comes out here too, before the last polyface is destroyed.
    mesh.ents.front()->header.layer = nullptr;
    mesh.ents.clear();

    // A 100 x 100 MINSERT of a block of ten entities (nine lines and an insert of a block of
    // one line): the plan graph an object reshapes to.
    {
        ACad3Model* model = GetACad3Model();
        // The block gets its own handle before it is added, because inserts refer to a block by
        // sharing header.own. The returned pointer is for filling in entities; nothing here
        // deletes the block.
        auto block = [&](const char* name) {
            auto* b = new ACad3BlockRec;
            b->header.name = name;
            b->header.own = NewACad3Handle(model);
            AddBlockItem(model, b);
            return b;
        };
        ACad3BlockRec* leaf = block("LEAF");
        ACad3BlockRec* cell = block("CELL");
        auto line = [&](double x) {
            ACad3EntPtr e(new ACad3Ent);
            e->header.kind = kACad3Line;
            e->header.layer = ShareACad3Handle(data.ents.front()->header.layer);
            e->payload.reset(new ACad3Payload);
            e->payload->p[0] = {x, 0, 0};
            e->payload->p[1] = {x + 40, 30, 0};
            return e;
        };
        // The spacing is 120 between rows (d[4]) and 150 between columns (d[5]). With one row and
        // one column, as for the leaf, it plays no part.
        auto insert = [&](ACad3BlockRec* b, int32_t rows, int32_t columns) {
            ACad3EntPtr e(new ACad3Ent);
            e->header.kind = kACad3Insert;
            e->header.layer = ShareACad3Handle(data.ents.front()->header.layer);
            e->payload.reset(new ACad3Payload);
            e->payload->block = ShareACad3Handle(b->header.own);
            e->payload->d[0] = e->payload->d[1] = e->payload->d[2] = 1;
            e->payload->i[0] = rows;
            e->payload->i[1] = columns;
            e->payload->d[4] = 120;
            e->payload->d[5] = 150;
            return e;
        };
        leaf->ents.push_back(line(0));
        // The nine lines start at 0, 10 and so on to 80, and each is 40 wide and 30 high, so they
        // span 120 by 30. That is less than the spacing of 150 by 120, and neighbouring cells do
        // not overlap.
        for (int i = 0; i < 9; i++) cell->ents.push_back(line(10.0 * i));
        cell->ents.push_back(insert(leaf, 1, 1));
        ACad3Data grid;
        grid.loaded = 1;
        grid.drawingptr = ShareACad3Handle(data.drawingptr);
        grid.ents.push_back(insert(cell, 100, 100));
        double width = 0, height = 0;
        // A run covers making the graph, asking for its bounds and deleting it. The bounds are
        // copied out first, because the check below comes after the graph is gone.
        const double reshape = bench::Median(3, [&](int) {
            Graph* g = MakeACad3DataGraph(&grid);
            const RectValue r = GetGraphBounds(g);
            width = r.width, height = r.height;
            DeleteGraph(g);
        });
        // The last column starts 99 x 150 units over, the last row 99 x 120 units up.
        const double s = GetACad3GraphScale(GetACad3DataDrawing(&grid));
        // The limit leaves out the extent of the cell itself, so a correct graph lies a little
        // above it, while one that lost its last row or column falls below.
        if (width < 99 * 150 * s || height < 99 * 120 * s) {
            std::printf("the MINSERT's graph spans %g x %g\n", width, height);
            return 1;
        }
        bench::Report("the plan graph of a 100 x 100 MINSERT of a 10-entity nested block", reshape,
                      200);
        // Its full redraw: the whole graph drawn into a memory bitmap of 1000 x 800 pixels.
        {
            bench::MemoryCanvas canvas(1000, 800);
            PixWindowRec* px = canvas.Px();
            Graph* g = MakeACad3DataGraph(&grid);
            const RectValue r = GetGraphBounds(g);
            // The smaller ratio makes the whole graph fit both ways. By its line ends the grid is
            // 14,970 by 11,910 drawing units, so the width decides, narrowly: 14.97 units to a
            // pixel against 14.89 for the height.
            const double zoom = std::min(1000 / r.width, 800 / r.height);
            // Moves the corner of the bounds to the origin, so that the drawing starts at the edge
            // of the bitmap.
            const PointValue at {-r.x, -r.y};
            const double redraw = bench::Median(
                5,
                [&](int) {
                    // GDI may collect calls in a batch; the flush inside the timed part makes the
                    // run pay for its own drawing.
                    DrawGraph(px, g, PointValue {0, 0}, at, 0, zoom, 2, -1);
                    GdiFlush();
                },
                [&](int i) {
                    // White again after runs 0 to 3, so each run starts on an empty bitmap. The
                    // fifth stays, because Inked counts its pixels below.
                    if (i < 4) canvas.Fill(0xFFFFFFu);
                });
            // At least a twentieth of the bitmap, 40,000 of 800,000 pixels, has to be inked, so
            // that a redraw that is quick because it draws little does not pass.
            const int64_t inked = canvas.Inked();
            DeleteGraph(g);
            // Lines of every cell of the grid reach the bitmap.
            if (inked < 1000 * 800 / 20) {
                std::printf("the MINSERT's redraw inked %lld pixels\n",
                            static_cast<long long>(inked));
                return 1;
            }
            bench::Report("its full redraw into a bitmap of 1000 x 800 pixels", redraw, 100);
        }
        for (auto& e : grid.ents) ACad3EntDelete(std::move(e));
    }

    SetBinFileMode(1);
    // Objects answers gObjects, which holds the one imported object. Both are set before the first
    // save.
    SetACad3DataSource(&Objects);
    gObjects = {&data};
    // Opening with "wb" starts the file anew each run, so one section and one value remain for the
    // load. The load has to read them in the order written here: the model section, then the
    // object value.
    const double save = bench::Median(3, [&](int) {
        BinOpen(section.c_str(), "wb");
        SaveACad3ModelSection();
        SaveACad3DataValue(&data);
        BinClose();
    });
    bench::Report("its model section and object value saved", save, 300);
    SetBinLoadVersion(560);
    size_t read = 0;
    // Each run loads into a new, empty model. A load that answers null leaves read at 0, which the
    // check below catches. Deleting the loaded object is part of the time.
    const double load = bench::Median(3, [&](int) {
        PutACad3Model(NewACad3Model());
        BinOpen(section.c_str(), "rb");
        LoadACad3ModelSection();
        int32_t ok = 0;
        ACad3Data* d = LoadACad3DataValue(&ok);
        BinClose();
        read = d ? d->ents.size() : 0;
        if (d) Free(d);
        delete d;
    });
    if (read != 60000) {
        std::printf("the section read back %zu entities\n", read);
        return 1;
    }
    bench::Report("and loaded", load, 300);

    // 20 blocks, each with two lines and an insert of the next; 10,000 inserts of the first.
    PutACad3Model(NewACad3Model());
    ACad3Model* m = GetACad3Model();
    auto* layer = new ACad3LayerRec;
    layer->name = "Walls";
    layer->own = NewACad3Handle(m);
    AddLayerItem(m, layer, 1);
    std::vector<ACad3BlockRec*> blocks;
    // All the blocks exist before any is filled, because block i holds an insert that shares the
    // handle of block i + 1.
    for (int i = 0; i < 20; i++) {
        auto* b = new ACad3BlockRec;
        b->header.name = "B" + std::to_string(i);
        b->header.own = NewACad3Handle(m);
        AddBlockItem(m, b);
        blocks.push_back(b);
    }
    // The block is null for a line and the block inserted for an insert.
    auto entity = [&](int16_t kind, ACad3BlockRec* block) {
        ACad3EntPtr e(new ACad3Ent);
        e->header.kind = kind;
        e->header.layer = ShareACad3Handle(layer->own);
        e->payload.reset(new ACad3Payload);
        if (block) e->payload->block = ShareACad3Handle(block->header.own);
        return e;
    };
    for (int i = 0; i < 20; i++) {
        blocks[i]->ents.push_back(entity(kACad3Line, nullptr));
        blocks[i]->ents.push_back(entity(kACad3Line, nullptr));
        if (i + 1 < 20) blocks[i]->ents.push_back(entity(kACad3Insert, blocks[i + 1]));
    }
    // 10,000, 20,000 and 40,000 of them, the ones more made untimed before their rung.
    ACad3Ents top;
    int64_t uses = 0;
    bool counted = true;
    // One insert of the first block uses the layer 60 times: once itself, 40 times for two lines
    // in each of 20 blocks, and 19 times for the inserts between them. The count must be 600,000
    // for 10,000 inserts and 2,400,000 for 40,000.
    bench::LadderByRungPutBack(
        "use counts of 10,000 inserts nesting 20 blocks", 10000, 5, 20,
        [&](int) {
            // A new map for each run, so that the counts of one do not add to the next. A layer
            // that was not counted reads as 0 and fails the check.
            std::unordered_map<const ACad3LayerRec*, int64_t> found;
            CountLayerUse(top, &found);
            uses = found[layer];
        },
        [&](int n) { counted = counted && uses == n * int64_t(1 + 20 * 2 + 19); },
        [&](int n) {
            while (top.size() < size_t(n)) top.push_back(entity(kACad3Insert, blocks[0]));
        });
    if (!counted) {
        std::printf("use counts: %lld\n", static_cast<long long>(uses));
        return 1;
    }
    // The inserts share handles of the current model, so they go before the model is put away.
    for (auto& e : top) ACad3EntDelete(std::move(e));
    PutACad3Model(nullptr);
    // RemoveDirectoryA removes only an empty folder, so the files in it are deleted first.
    DeleteFileA(dxf.c_str());
    DeleteFileA(section.c_str());
    ZrSetConsoleLogDir(nullptr);
    DeleteFileA((std::string(folder) + "\\c.log").c_str());
    RemoveDirectoryA(folder);
    return 0;
}
