// The 3D bodies of the round products, from their own plan geometry and heights: a cylinder is
// its round body from the floor up through its plates, with its two top knobs; a Kelmar stand its
// base ring, two poles, ten slats across them and its two knobs. Labels and elevation views have
// none.
#include <cmath>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The chords of the rounds stray at most this far from them.
constexpr double kChord = 0.005;

// A multiple of four chords, so that the round reaches its radius along both axes.
std::vector<PointValue> Round(double x, double y, double r)
{
    int n = 8;
    if (r > kChord) n = std::max(8, static_cast<int>(std::ceil(kPi / std::acos(1 - kChord / r))));
    n = (n + 3) / 4 * 4;
    std::vector<PointValue> outline;
    for (int k = 0; k < n; ++k)
        outline.push_back(
            MakePoint(x + r * std::cos(2 * kPi * k / n), y + r * std::sin(2 * kPi * k / n)));
    return outline;
}

// An upright round from the height bottom up by h (z is down from the floor).
Q5Prism3D Column(double x, double y, double r, double bottom, double h)
{
    return Q5Prism3D {Round(x, y, r), -(bottom + h), h};
}

intptr_t Place(Snapper* obj, const std::vector<Q5Part3D>& parts, int32_t quality)
{
    return DravikQ5Body3D(parts, {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)},
                          GetObjRot(obj), quality);
}

}  // namespace

namespace {

// The round body from the floor up through its plates, and its two top knobs.
intptr_t CylinderBody(Snapper* obj, double r, const char* finish, int32_t quality)
{
    const double h = GetRealPropOrZero(obj, &zcs::height);
    if (!(h > 0)) return 0;
    constexpr double k = 0.025, t = 0.01;
    Q5Part3D body {{}, finish};
    body.prisms.push_back(Column(0, 0, r, 0, h + 2 * t));
    for (double x : {-r + k, r - k}) body.prisms.push_back(Column(x, 0, k, h + 2 * t, 2 * k));
    return Place(obj, {body}, quality);
}

}  // namespace

intptr_t PvnCylinderGet3D(Snapper* obj, int32_t quality)
{
    return CylinderBody(obj, 0.195, "ALU", quality);
}

intptr_t PvnCylinder2Get3D(Snapper* obj, int32_t quality)
{
    const auto* frame =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* name = frame ? DravikGetColorName(frame) : nullptr;
    return CylinderBody(obj, 0.2, name ? name : "Chrome", quality);
}

intptr_t PvnKelmarGet3D(Snapper* obj, int32_t quality)
{
    constexpr double R = 0.1835, H = 0.6085, pole = 0.018, e = R - 0.064, knob = 0.06;
    Q5Part3D chrome {{}, "Chrome"};
    chrome.prisms.push_back(Column(0, 0, R - 0.0035, 0, 0.03));
    for (double x : {-0.125, 0.125})
        chrome.blocks.push_back(DravikQ5AxisBlock(x - pole / 2, -pole / 2, -H, pole, pole, H));
    for (int i = 0; i <= 10; ++i)
        chrome.blocks.push_back(
            DravikQ5AxisBlock(-R, -pole / 2, -(H - 0.053 * i), 2 * R, pole, pole));
    for (double x : {-e, e}) chrome.prisms.push_back(Column(x, 0, knob / 2, H, knob));
    return Place(obj, {chrome}, quality);
}
