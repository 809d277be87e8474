// The 3D kernel's facet export: the furnished room built of primitives and named states through
// lads.dll beside the benchmark, faceted and walked face by face by a test exporter.
#include <cstdio>

#include "kernel/basic/seq.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/bench/bench.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/roomscene.h"
#include "tests/t3d/scenekit.h"

int main()
{
    ResetSceneKit();
    UseRealKit();
    InitStates3D();
    size_t faces = 0;
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        pseq* room = NewPSeq(32);
        BuildFurnishedRoom(room);
        SetExportFaceting3D();
        ObjWriter writer;
        auto start = bench::Clock::now();
        ExportObj(&writer, room);
        times.push_back(bench::Ms(start));
        faces = writer.faces.size();
        BeginPrimDelete3D();
        for (int i = room->first; i <= room->last; ++i)
            MarkPrimForDelete3D(PrimOfPtr(room->cells[i]));
        EndPrimDelete3D();
        DeleteSeq(room);
    }
    std::sort(times.begin(), times.end());
    std::printf("furnished room: %zu faces\n", faces);
    bench::Report("facet export of the furnished room", times[times.size() / 2], 300);
    RemoveSceneKit();
    return 0;
}
