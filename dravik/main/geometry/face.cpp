// The face and box procedures of the 2.5D builders.
#include "dravik/main/geometry/face.h"

#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"

namespace {

// Turns model coordinates into filled paths through one projection context shared by all builders.
// A face sets the context's offset and rotation, draws a rectangle and puts both back to zero;
// points and traced paths count on finding it that way. Boxes are made of three faces, and a face
// is a turned face with fixed angles.
constexpr double kHalfPi = 1.5707963267948966;

struct Angles {
    double a, b, c;
};

// The quarter turns decide where the rectangle's sides point: for a front, d runs down instead of
// forward; for a side, w runs down instead of along x.
Angles AnglesOf(DravikFace face)
{
    switch (face) {
    case kDravikFaceFront:
        return {kHalfPi, 0, 0};
    case kDravikFaceSide:
        return {0, -kHalfPi, 0};
    default:
        return {0, 0, 0};
    }
}

}  // namespace

int32_t DravikContrast(rgb colour) { return GetContrastColorIndex(colour); }

PointValue DravikProjectPoint(double x, double y, double z)
{
    PointValue p {0, 0};
    ProjectPoint(&p, x, y, z, GetProjectionContext());
    return p;
}

Graph* DravikAddFace(Graph* parent, double x, double y, double z, DravikFace face, double w,
                     double d, rgb fill, int32_t outline)
{
    const Angles angles = AnglesOf(face);
    return DravikAddTurnedFace(parent, x, y, z, angles.a, angles.b, angles.c, w, d, fill, 4,
                               outline);
}

namespace {

Graph* TurnedFace(Graph* parent, double x, double y, double z, double a, double b, double c,
                  double w, double d, const rgb* fill, int32_t lineType, int32_t outline)
{
    ProjectionContext* context = GetProjectionContext();
    SetProjectionOffset(context, x, y, z);
    SetProjectionRotation(context, a, b, c);
    PointValue at {0, 0};
    // With the offset set to the corner, the origin projects to the corner's place in the drawing,
    // which becomes the path's location.
    ProjectPoint(&at, 0, 0, 0, context);
    Graph* path = AddGPath(parent, at.x, at.y, 1, &gd::None);
    SetGraphLineType(path, lineType);
    if (outline != kDravikNoOutline) SetGraphLineColorIndex(path, outline);
    if (fill) SetGraphFillColor(path, *fill);
    // The path already sits at the corner, so the offset must go before the rectangle is added, or
    // the corner would count twice. The rotation stays, as it gives the rectangle its plane.
    SetProjectionOffset(context, 0, 0, 0);
    AddProjectedRect(path, 0, 0, 0, w, d, 1, context);
    EndGPath(path, 0);
    // Anything projected later would be turned if the context were left like this.
    SetProjectionRotation(context, 0, 0, 0);
    SetProjectionOffset(context, 0, 0, 0);
    return path;
}

}  // namespace

Graph* DravikAddTurnedFace(Graph* parent, double x, double y, double z, double a, double b,
                           double c, double w, double d, rgb fill, int32_t lineType,
                           int32_t outline)
{
    return TurnedFace(parent, x, y, z, a, b, c, w, d, &fill, lineType, outline);
}

Graph* DravikAddTurnedOutline(Graph* parent, double x, double y, double z, double a, double b,
                              double c, double w, double d, int32_t lineType)
{
    return TurnedFace(parent, x, y, z, a, b, c, w, d, nullptr, lineType, kDravikNoOutline);
}

void DravikAddBox(Graph* parent, double x, double y, double z, double a, double b, double c,
                  rgb fill, int32_t outline)
{
    DravikAddFace(parent, x, y, z, kDravikFaceTop, a, b, fill, outline);
    // The front face lies at y + b, the near end of the box. The side takes its extents as c, then
    // b, because its w runs downward.
    DravikAddFace(parent, x, y + b, z, kDravikFaceFront, a, c, fill, outline);
    DravikAddFace(parent, x, y, z, kDravikFaceSide, c, b, fill, outline);
}

Graph* DravikAddGroup(Graph* parent, EnumSym id)
{
    return AddSubGraphScaled(parent, 0, 0, 0, 1, id);
}

Graph* DravikAddTracedPath(Graph* parent, DravikPoint3 at, const DravikPoint3* points, int32_t n,
                           rgb fill, int32_t outline)
{
    const PointValue location = DravikProjectPoint(at.x, at.y, at.z);
    Graph* path = AddGPath(parent, location.x, location.y, 1, &gd::None);
    if (outline != kDravikNoOutline) SetGraphLineColorIndex(path, outline);
    SetGraphFillColor(path, fill);
    for (int32_t i = 0; i < n; ++i) {
        // Points are projected without the location added, since path coordinates are relative to
        // it. To close the outline, callers repeat the first point and count it in n.
        const PointValue p = DravikProjectPoint(points[i].x, points[i].y, points[i].z);
        GPathLineToXY(path, p.x, p.y);
    }
    EndGPath(path, 0);
    return path;
}
