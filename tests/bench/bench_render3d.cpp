// Renders of the furnished room through the 3D kernel and the lads.dll beside the benchmark: the
// Gouraud render at 800 x 600, and the QuickTime VR object movie of 36 x 3 frames at 320 x 240.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/qtvr3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/bench/bench.h"
#include "tests/t3d/roomscene.h"
#include "tests/t3d/scenekit.h"

namespace {

// The room's primitives as the render runs take them.
seq* Room()
{
    pseq* parts = NewPSeq(32);
    BuildFurnishedRoom(parts);
    seq* out = NewSeq(CountSeq(parts));
    for (int i = parts->first; i <= parts->last; i++)
        AppendSeq(out, int32_t(PrimOfPtr(parts->cells[i])));
    DeleteSeq(parts);
    return out;
}

seq* Lights()
{
    seq* lights = NewSeq(4);
    AppendSeq(lights,
              int32_t(NewDistantLight3D(-1, -0.5, 2, 0.8, MakeRgb(255, 250, 240), 512, 0, 0)));
    AppendSeq(lights,
              int32_t(NewPointLight3D(2.5, 2, 2.2, 0.6, MakeRgb(255, 230, 200), 512, 0, 0)));
    if (LtHandle ambient = GetAmbientLight3D()) AppendSeq(lights, int32_t(ambient));
    return lights;
}

}  // namespace

int main()
{
    ResetSceneKit();
    UseRealKit();
    InitStates3D();
    PutCamera3D(4.6, 3.6, 1.6, 1.0, 1.0, 0.9, 0.55);
    seq* lights = Lights();
    char temp[260];
    std::snprintf(temp, sizeof temp, "%s\\bench-room.tga",
                  std::getenv("TEMP") ? std::getenv("TEMP") : ".");
    std::vector<double> times;
    for (int run = 0; run < 5; run++) {
        seq* room = Room();
        auto start = bench::Clock::now();
        RenderGouraud3D(room, lights, 799, 599, temp, nullptr, 1);
        times.push_back(bench::Ms(start));
        DeleteSeq(room);
    }
    std::sort(times.begin(), times.end());
    double ms = times[times.size() / 2];
    bench::Report("Gouraud render of the furnished room at 800 x 600", ms, 500);
    DeleteSeq(lights);
    std::remove(temp);

    // The object movie as the render setup makes it: begin, camera, run, end (which resets 3D).
    std::snprintf(temp, sizeof temp, "%s\\bench-room.mov",
                  std::getenv("TEMP") ? std::getenv("TEMP") : ".");
    InitStates3D();
    seq* room = Room();
    lights = Lights();
    auto start = bench::Clock::now();
    BeginQtvrObject3D(nullptr, room, lights, "GouraudShading", temp, 0, 360, 36, 0, 60, 3);
    PutQtvrCamera3D(8.5, 7, -3.5, 2.5, 2, 1.2, 0.5);
    RunQtvrObject3D(320, 240, 36 * 3);
    EndQtvr3D(room, lights);
    bench::Report("QuickTime VR object movie of the furnished room, 36 x 3 frames",
                  bench::Ms(start), 20000);
    DeleteSeq(room);
    DeleteSeq(lights);
    std::remove(temp);
    RemoveSceneKit();
    return 0;
}
