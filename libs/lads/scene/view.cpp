// The current view: pinhole camera, roll, projection, resolution and clipping.
#include <cmath>

#include "libs/lads/scene/bounds.h"
#include "libs/lads/scene/scene.h"
#include "libs/lads/scene/store.h"

namespace lads {
namespace {

constexpr double kDegrees = 3.141592653589793 / 180.0;

// The OK status counts as false, which is what lets callers write the check and the early return
// in one `if`. Installation is tested before the view number, so a bad view before installation
// still reports the missing installation.
LtStatus CheckView(uint32_t view)
{
    if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
    return view == LI_VIEW_CURRENT ? LtStatus(LI_STATUS_OK) : LtStatus(LI_STATUS_INVALID_CALL);
}

// Refuses null, NaN and infinity. When the second or third number fails, the earlier ones are
// already written, so the caller should pass a copy it can drop, as SetPinhole does.
bool Read(const float* p, double out[3])
{
    if (!p) return false;
    for (int i = 0; i < 3; i++) {
        if (!std::isfinite(p[i])) return false;
        out[i] = p[i];
    }
    return true;
}

void Store(double out[3], Vec3 v) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

}  // namespace

// Rebuilds the axes and targetDistance from eye, target, upGiven and roll. It must run after a
// change to any of these, since AutoClipping reads the derived forward axis and not the target.
void DeriveView(FrameView& v)
{
    Vec3 eye = Vec3::Of(v.eye), target = Vec3::Of(v.target);
    Vec3 f = Normalize(target - eye);
    if (Length(f) == 0) f = {0, 0, 1};
    v.targetDistance = Length(target - eye);
    Vec3 up = Vec3::Of(v.upGiven);
    // Removes the part of up that lies along f: with f = (0, 0, 1), a given up of (0, 1, 1)
    // becomes (0, 1, 0).
    up = up - f * Dot(up, f);
    // The limit grows with the length of the given up, so the rounding residue of a long vector
    // parallel to f is not taken for a direction.
    if (Length(up) < 1e-9 * std::max(1.0, Length(Vec3::Of(v.upGiven)))) {
        // Looking along the given up: +y stands in for it (+x when looking along y).
        Vec3 stand = std::fabs(f.y) < 0.9 ? Vec3 {0, 1, 0} : Vec3 {1, 0, 0};
        up = stand - f * Dot(stand, f);
    }
    up = Normalize(up);
    // Roll starts from the freshly derived up, so repeated calls gather no drift. With f = (0, 0,
    // 1) and up = (0, 1, 0), right is (-1, 0, 0), and a roll of 90 turns up to exactly that.
    if (v.roll != 0) up = Normalize(MapDirection(RotateMatrix(f, v.roll * kDegrees), up));
    Store(v.forward, f);
    Store(v.up, up);
    Store(v.right, Cross(f, up));
}

LtStatus SetPinhole(uint32_t view, const float* eye, const float* target, const float* up,
                    uint32_t projection, double angle)
{
    if (LtStatus st = CheckView(view)) return st;
    // Works on a copy, so a refused argument leaves the current view whole, and the resolution and
    // clipping distances carry over.
    FrameView next = Scene().view;
    if (!Read(eye, next.eye) || !Read(target, next.target) || !Read(up, next.upGiven))
        return LI_STATUS_INVALID_CALL;
    if (projection != LI_PROJ_PERSPECTIVE && projection != LI_PROJ_ORTHOGRAPHIC)
        return LI_STATUS_INVALID_CALL;
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(angle > 0 && angle < 180)) return LI_STATUS_FAIL;
    if (Length(Vec3::Of(next.target) - Vec3::Of(next.eye)) == 0 ||
        Length(Vec3::Of(next.upGiven)) == 0)
        return LI_STATUS_MATHS;
    next.projection = projection;
    next.angle = angle;
    next.roll = 0;
    Scene().view = next;
    DeriveView(Scene().view);
    return LI_STATUS_OK;
}

LtStatus RollView(uint32_t view, double angle)
{
    if (LtStatus st = CheckView(view)) return st;
    if (!std::isfinite(angle)) return LI_STATUS_FAIL;
    // Turns add up and stay within one turn, keeping their sign: 350 + 20 gives 10, and -350 - 20
    // gives -10.
    Scene().view.roll = std::fmod(Scene().view.roll + angle, 360.0);
    DeriveView(Scene().view);
    return LI_STATUS_OK;
}

LtStatus SetProjection(uint32_t view, uint32_t projection)
{
    if (LtStatus st = CheckView(view)) return st;
    if (projection != LI_PROJ_PERSPECTIVE && projection != LI_PROJ_ORTHOGRAPHIC)
        return LI_STATUS_INVALID_CALL;
    // No DeriveView is needed here, because the axes do not depend on the projection.
    Scene().view.projection = projection;
    return LI_STATUS_OK;
}

LtStatus SetResolution(uint32_t view, uint32_t width, uint32_t height, double pixelAspect)
{
    if (LtStatus st = CheckView(view)) return st;
    // Up to 32768 pixels a side: pictures beyond that are no render of this program.
    if (width == 0 || height == 0 || width > 32768 || height > 32768 || !(pixelAspect > 0) ||
        !std::isfinite(pixelAspect))
        return LI_STATUS_FAIL;
    FrameView& v = Scene().view;
    v.width = width;
    v.height = height;
    v.pixelAspect = pixelAspect;
    return LI_STATUS_OK;
}

LtStatus AutoClipping(uint32_t view)
{
    if (LtStatus st = CheckView(view)) return st;
    FrameView& v = Scene().view;
    Box box = InstalledBounds();
    if (box.Empty()) {
        v.nearDist = v.farDist = 0;
        return LI_STATUS_OK;
    }
    // The nearest and farthest corner along the view direction; a near plane behind the eye (the
    // eye inside the scene) comes forward to a thousandth of the far distance.
    Vec3 eye = Vec3::Of(v.eye), f = Vec3::Of(v.forward);
    double lo = 1e300, hi = -1e300;
    // Bits 0, 1 and 2 of c choose min or max in x, y and z, so c = 5 is the corner at max x, min
    // y, max z.
    for (int c = 0; c < 8; c++) {
        Vec3 corner {box.min[0] + (c & 1 ? box.max[0] - box.min[0] : 0),
                     box.min[1] + (c & 2 ? box.max[1] - box.min[1] : 0),
                     box.min[2] + (c & 4 ? box.max[2] - box.min[2] : 0)};
        double d = Dot(corner - eye, f);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // With depths from -5 to 20 the near distance becomes 0.02. When the whole box lies behind the
    // eye, hi is not positive and the distances stay as measured.
    if (hi > 0) lo = std::max(lo, hi * 1e-3);
    v.nearDist = lo;
    v.farDist = hi;
    return LI_STATUS_OK;
}

LtStatus GetClipping(uint32_t view, double* nearDist, double* farDist)
{
    if (LtStatus st = CheckView(view)) return st;
    if (!nearDist || !farDist) return LI_STATUS_INVALID_CALL;
    *nearDist = Scene().view.nearDist;
    *farDist = Scene().view.farDist;
    return LI_STATUS_OK;
}

LtStatus SetClipping(uint32_t view, double nearDist, double farDist)
{
    if (LtStatus st = CheckView(view)) return st;
    if (!std::isfinite(nearDist) || !std::isfinite(farDist)) return LI_STATUS_FAIL;
    Scene().view.nearDist = nearDist;
    Scene().view.farDist = farDist;
    return LI_STATUS_OK;
}

}  // namespace lads
