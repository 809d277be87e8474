// The straight cabinets' 3D bodies, from the sizes and finishes their plan symbol and picture are
// drawn from: skirting, carcass, worktop with the sink's basin and the hob's plate let into
// cut-outs, and the door and drawer fronts in the rows of the toolbox picture. Every part is a
// closed box in its surface.
#include <algorithm>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/solids/solid.h"
#include "std/kitchen/acc/kit.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/cabinets/corner.h"
#include "std/kitchen/geometry/look.h"
#include "std/kitchen/geometry/picture.h"
#include "std/kitchen/geometry/plan.h"
#include "std/kitchen/zlevel.h"

namespace {

constexpr double kWorktop = 0.03;
constexpr double kFront = 0.019;
constexpr double kGap = 0.003;
constexpr double kPlate = 0.004;
constexpr double kPanelStrip = 0.1;
constexpr double kBasinDepth = 0.16;
constexpr double kBasinWall = 0.008;

struct Body {
    Snapper* cabinet;
    SolidFrame frame;
    pseq* parts;

    // x, y in the plan frame, z0 the height of the part's underside above the cabinet's.
    void Box(double x, double y, double z0, double w, double d, double h, const char* surface)
    {
        if (Obj3D prim = KitchenBoxMesh(frame, x, y, z0, w, d, h))
            AppendPSeq(parts, reinterpret_cast<void*>(DressSolid3D(cabinet, prim, surface)));
    }
    // The box less the hole through it: up to four boxes round the hole.
    void Ring(double x, double y, double z0, double w, double d, double h, const KitchenCutOut& c,
              const char* surface)
    {
        const double hx0 = std::max(x, c.cx - c.e / 2), hx1 = std::min(x + w, c.cx + c.e / 2);
        const double hy0 = std::max(y, c.cy - c.s / 2), hy1 = std::min(y + d, c.cy + c.s / 2);
        if (hx1 <= hx0 || hy1 <= hy0) {
            Box(x, y, z0, w, d, h, surface);
            return;
        }
        Box(x, y, z0, w, hy0 - y, h, surface);
        Box(x, hy1, z0, w, y + d - hy1, h, surface);
        Box(x, hy0, z0, hx0 - x, hy1 - hy0, h, surface);
        Box(hx1, hy0, z0, x + w - hx1, hy1 - hy0, h, surface);
    }
};

bool HasSkirting(Snapper* cabinet, const CabinetLook& k)
{
    return !k.noSkirting && !IsWallCabinetBase(cabinet) && k.skirtingHeight > 0 &&
           k.skirtingHeight < k.height;
}

// The fronts lie inside the plan's outline, their faces on its front edge; only the handles
// stand out of it.
void Fronts(Body& b, const CabinetLook& k, const CabinetFront* fronts, int32_t n, int32_t quality)
{
    const double y = k.depth - kFront;
    for (int32_t i = 0; i < n; i++) {
        const CabinetFront& f = fronts[i];
        const double z0 = k.height - f.z - f.h + kGap / 2, h = f.h - kGap;
        const int32_t leaves = f.doors == 2 ? 2 : 1;
        const double w = k.width / leaves;
        for (int32_t j = 0; j < leaves; j++) {
            const double x = j * w + kGap / 2;
            b.Box(x, y, z0, w - kGap, kFront, h, "Door");
            if (quality <= 0 || k.handleType == 0) continue;
            // A handle near the top of a drawer and on the opening side of a door.
            const bool left = leaves == 2 ? j == 1 : k.leftHangedDoor == 0;
            const double hx =
                f.doors ? (left ? x + 0.03 : x + w - kGap - 0.05) : x + (w - 0.12) / 2;
            const double hw = f.doors ? 0.02 : 0.12, hh = f.doors ? 0.12 : 0.02;
            const double hz = f.doors ? z0 + h - 0.05 - hh : z0 + h - 0.04;
            b.Box(hx, k.depth, hz, hw, 0.02, hh, "Handle");
        }
    }
}

}  // namespace

intptr_t GetCabinet3D(Snapper* cabinet, int32_t quality)
{
    const CabinetLook k = ReadCabinetLook(cabinet);
    if (k.width <= 0 || k.depth <= 0 || k.height <= 0) return 0;
    Body b {cabinet, GetSolidFrame(cabinet, 0, 0, 0, {0, 0, 0}), NewPSeq(8)};
    b.frame.origin.z = KitchenStandOnLevel(GetRealPropOrZero(cabinet, &zp::z));
    const double skirt = HasSkirting(cabinet, k) ? k.skirtingHeight : 0;
    CabinetFront fronts[32];
    const int32_t n = std::min<int32_t>(GetCabinetFronts(k, fronts, 32), 32);
    // The skirting set back by its own height; the carcass behind its fronts.
    b.Box(0, 0, 0, k.width, k.depth - skirt, skirt, "Skirting");
    // A dishwasher has no fronts of its own: one panel closes it, the control strip at its top.
    const bool panel = n == 0 && k.workBenchType == kWorkBenchDishwasher;
    const double carcassDepth = n > 0 || panel ? k.depth - kFront : k.depth;
    const bool worktop = (IsCabinetBase(cabinet) || IsFloorCornerCabinet(cabinet)) &&
                         k.workBenchType != kWorkBenchNone;
    const bool sink = worktop && k.workBenchType == kWorkBenchZink1;
    const bool hob = worktop && k.workBenchType >= kWorkBenchFirePlace1 &&
                     k.workBenchType <= kWorkBenchFirePlace3;
    // The sink's basin goes down into the carcass: its top part is a frame round the basin.
    const double basin = sink ? std::min(kBasinDepth, (k.height - skirt) / 2) : 0;
    const KitchenCutOut cut = sink  ? GetZinkCutOut(k.width, k.depth, k.workBenchPosition)
                              : hob ? GetFirePlaceCutOut(k.width, k.depth, k.workBenchPosition)
                                    : KitchenCutOut {0, 0, 0, 0};
    b.Box(0, 0, skirt, k.width, carcassDepth, k.height - skirt - basin, "CabinetBody");
    if (basin > 0) b.Ring(0, 0, k.height - basin, k.width, carcassDepth, basin, cut, "CabinetBody");
    if (panel) {
        const double strip = std::min(kPanelStrip, (k.height - skirt) / 2);
        b.Box(kGap / 2, k.depth - kFront, skirt + kGap / 2, k.width - kGap, kFront,
              k.height - skirt - strip - kGap, "Door");
        b.Box(kGap / 2, k.depth - kFront, k.height - strip, k.width - kGap, kFront,
              strip - kGap / 2, "Buttons");
    }
    if (worktop) {
        // Sink and hob sit in cut-outs of the worktop, the hob's plate flush with its top.
        if (sink || hob)
            b.Ring(0, 0, k.height, k.width, k.depth, kWorktop, cut, "WorkBench");
        else
            b.Box(0, 0, k.height, k.width, k.depth, kWorktop, "WorkBench");
        const double x0 = cut.cx - cut.e / 2, y0 = cut.cy - cut.s / 2, top = k.height + kWorktop;
        if (sink) {
            const double bottom = top - kWorktop - basin, wall = kBasinWall;
            b.Box(x0, y0, bottom, cut.e, cut.s, kPlate, "WorkBenchZink");
            b.Box(x0, y0, bottom, cut.e, wall, top - bottom, "WorkBenchZink");
            b.Box(x0, y0 + cut.s - wall, bottom, cut.e, wall, top - bottom, "WorkBenchZink");
            b.Box(x0, y0 + wall, bottom, wall, cut.s - 2 * wall, top - bottom, "WorkBenchZink");
            b.Box(x0 + cut.e - wall, y0 + wall, bottom, wall, cut.s - 2 * wall, top - bottom,
                  "WorkBenchZink");
        }
        if (hob) b.Box(x0, y0, top - kPlate, cut.e, cut.s, kPlate, "WorkBenchFirePlace");
    }
    Fronts(b, k, fronts, n, quality);
    Obj3D body = b.parts->last >= b.parts->first ? NewPrimListFromPSeq3D(b.parts) : 0;
    DeleteSeq(b.parts);
    return static_cast<intptr_t>(body);
}
