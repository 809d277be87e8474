// The wall rail's pictures: holders, brackets and the rail profile.
#include "dravik/q5/railpic.h"

#include <cmath>
#include <initializer_list>

#include "dravik/main/colour.h"
#include "kernel/basic/colour.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"

namespace {

// Turns the plan angle from degrees into radians; its half is the quarter turn that tilts a flat
// rectangle upright.
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;

struct P3 {
    double x, y, z;
};

ProjectionContext* Ctx() { return GetProjectionContext(); }

// Clears rotation and offset on the shared projection. A builder calls it before its first point
// so that settings left by earlier code cannot shift the picture.
void Rest()
{
    SetProjectionRotation(Ctx(), 0, 0, 0);
    SetProjectionOffset(Ctx(), 0, 0, 0);
}

// The result depends on the rotation and offset in force at the moment of the call, so set those
// first.
PointValue Proj(double x, double y, double z)
{
    PointValue p {};
    ProjectPoint(&p, x, y, z, Ctx());
    return p;
}

rgb Chrome() { return DravikGetStdColorRgb("Chrome"); }

// Returns a path that is still open: the caller adds the outline and ends it. A negative lineType
// leaves the line type as AddGPath set it.
Graph* Filled(Graph* parent, PointValue at, EnumSym id, rgb fill, int32_t lineType)
{
    Graph* path = AddGPath(parent, at.x, at.y, 1, id);
    SetGraphFillColor(path, fill);
    if (lineType >= 0) SetGraphLineType(path, lineType);
    return path;
}

// One projected piece: its origin turned by -angle in the plan, the offset there and the rotation
// (tilt, 0, angle), the path at the projected origin; then a rectangle or lines to the points,
// relative to the node. The context is at rest afterwards.
void Piece(Graph* parent, double ox, double oy, double oz, double tilt, double angle,
           const double* rect, std::initializer_list<P3> points, rgb fill, int32_t lineType)
{
    const PointValue o = RotatePoint(MakePoint(ox, oy), MakePoint(0, 0), -angle);
    SetProjectionOffset(Ctx(), o.x, o.y, oz);
    SetProjectionRotation(Ctx(), tilt, 0, angle);
    Graph* path = Filled(parent, Proj(0, 0, 0), &gd::None, fill, lineType);
    // The path already stands at the projected origin, so the offset is cleared before the outline
    // is added; otherwise it would count twice. The rotation stays in force for the outline.
    SetProjectionOffset(Ctx(), 0, 0, 0);
    if (rect) {
        AddProjectedRect(path, 0, 0, 0, rect[0], rect[1], 1, Ctx());
    } else {
        // The list leaves out the starting corner, since lines run from the path's own origin;
        // three points therefore give a four-cornered face once EndGPath closes it.
        for (const P3& p : points) {
            const PointValue q = Proj(p.x, p.y, p.z);
            GPathLineToXY(path, q.x, q.y);
        }
        EndGPath(path, 1);
    }
    Rest();
}

void RectPiece(Graph* parent, double ox, double oy, double oz, double tilt, double angle, double sx,
               double sy, rgb fill, int32_t lineType)
{
    const double rect[2] = {sx, sy};
    Piece(parent, ox, oy, oz, tilt, angle, rect, {}, fill, lineType);
}

void PointPiece(Graph* parent, double ox, double oy, double oz, double angle,
                std::initializer_list<P3> points, rgb fill, int32_t lineType)
{
    Piece(parent, ox, oy, oz, 0, angle, nullptr, points, fill, lineType);
}

// One face of a bracket box: offset, rotation, the path at the projected corner, the rectangle.
void BoxFace(Graph* parent, P3 o, double a, double b, double w, double d, rgb fill)
{
    SetProjectionOffset(Ctx(), o.x, o.y, o.z);
    SetProjectionRotation(Ctx(), a, b, 0);
    Graph* path = Filled(parent, Proj(0, 0, 0), &gd::None, fill, 4);
    SetProjectionOffset(Ctx(), 0, 0, 0);
    AddProjectedRect(path, 0, 0, 0, w, d, 1, Ctx());
    Rest();
}

// Draws three of the six faces: w by d at the corner, w by h at y + d, and h by d on the side at
// o.x. The first bracket box, 0.02 by 0.003 by 0.02, so has its w by h face at y = -0.02 + 0.003 =
// -0.017.
void BracketBox(Graph* g, P3 o, double w, double d, double h, rgb fill)
{
    Graph* box = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    BoxFace(box, o, 0, 0, w, d, fill);
    BoxFace(box, {o.x, o.y + d, o.z}, kPi / 2, 0, w, h, fill);
    BoxFace(box, o, 0, -kPi / 2, h, d, fill);
}

void Hole(Graph* g, P3 c, double r)
{
    // The centre is projected without any rotation or offset; the radius is passed on unprojected,
    // so a hole is a plain circle.
    Rest();
    const PointValue p = Proj(c.x, c.y, c.z);
    SetGraphFillColorIndex(AddGCircle(g, p.x, p.y, r, &gd::None), 14);
}

void FlatOutline(Graph* path, std::initializer_list<PointValue> points)
{
    GPathMoveToXY(path, 0, 0);
    for (const PointValue& p : points) GPathLineToXY(path, p.x, p.y);
    EndGPath(path, 1);
}

void ArcThrough(Graph* path, double mx, double my, double ex, double ey)
{
    // The path attributes are cleared before use so that leftovers cannot bend this arc, and again
    // afterwards so that its end and middle points do not reach later segments. The arc starts
    // where the path currently ends.
    ResetGPathAttr();
    PutGPathAttrEndPoint(ex, ey);
    PutGPathAttrMidPoint(mx, my);
    AddGPathArc(path);
    ResetGPathAttr();
}

// A rounded slot or plate: an arc below, up the right side, an arc above, back down.
void RoundedStrip(Graph* path, double w, double h, double bulge)
{
    GPathMoveToXY(path, 0, 0);
    ArcThrough(path, w / 2, -bulge, w, 0);
    GPathLineToXY(path, w, h);
    ArcThrough(path, w / 2, h + bulge, 0, h);
    EndGPath(path, 1);
}

}  // namespace

int32_t GetWallRailHolderCount(double height)
{
    // The tolerance keeps rounding from adding a holder: 0.4 * 3 gives slightly more than 1.2 in
    // double arithmetic, yet still yields 2, while 1.3 yields 3.
    return height > 1.2 && std::fabs(height - 1.2) >= kSame ? 3 : 2;
}

Graph* NewWallHolderBracketGraph()
{
    Rest();
    Graph* g = NewGraph();
    const rgb fill = Chrome();
    // The five boxes join edge to edge along x: flanges from 0.011 to 0.031 on both sides, legs
    // from 0.008 to 0.011, and the crown between -0.008 and 0.008. Change one measure and its
    // neighbours must follow.
    BracketBox(g, {0.011, -0.02, 0}, 0.02, 0.003, 0.02, fill);
    // Centre of the flange: 0.011 + 0.02 / 2 in x, half the height in z, and y on the face at
    // -0.02 + 0.003.
    Hole(g, {0.021, -0.017, 0.01}, 0.0045);
    BracketBox(g, {0.008, -0.02, 0}, 0.003, 0.02, 0.02, fill);
    BracketBox(g, {-0.008, -0.003, 0}, 0.016, 0.003, 0.02, fill);
    BracketBox(g, {-0.011, -0.02, 0}, 0.003, 0.02, 0.02, fill);
    BracketBox(g, {-0.031, -0.02, 0}, 0.02, 0.003, 0.02, fill);
    Hole(g, {-0.021, -0.017, 0.01}, 0.0045);
    Hole(g, {0, 0, 0.01}, 0.003);
    Rest();
    return g;
}

Graph* NewWandHolderSidePlate(double x)
{
    Rest();
    Graph* g = NewGraph();
    const rgb fill = Chrome();
    // The argument is twice the plate's position: -0.05 puts the plate at x -0.025 to -0.023, and
    // 0.048 puts it at 0.024 to 0.026.
    const double h = x / 2;
    // Side contour in the y-z plane, starting from an implied (0, 0, 0), with a notch between y
    // 0.032 and 0.039. The named list keeps its points alive for both faces that use it.
    const std::initializer_list<P3> outline = {
        {0, 0.032, 0.006},  {0, 0.032, 0.015},  {0, 0.039, 0.015}, {0, 0.039, 0.007},
        {0, 0.043, 0.0085}, {0, 0.043, 0.0265}, {0, 0, 0.035}};
    // The face at h + 0.002 goes in first, then three edge strips 0.002 wide, then the face at h,
    // so the strips lie between the two faces in the graph's order.
    PointPiece(g, h + 0.002, 0, 0, 0, outline, fill, -1);
    PointPiece(g, h, 0, 0, 0, {{0, 0.032, 0.006}, {0.002, 0.032, 0.006}, {0.002, 0, 0}}, fill, -1);
    // The strips repeat contour corners relative to their own origins: 0.039 + 0.004 gives y 0.043
    // and 0.007 + 0.0015 gives z 0.0085. A change to the contour must be carried over here.
    Piece(g, h, 0.039, 0.007, 0, 0, nullptr,
          {{0.002, 0, 0}, {0.002, 0.004, 0.0015}, {0, 0.004, 0.0015}}, fill, -1);
    Piece(g, h, 0.043, 0.0085, 0, 0, nullptr, {{0.002, 0, 0}, {0.002, 0, 0.018}, {0, 0, 0.018}},
          fill, -1);
    PointPiece(g, h, 0, 0, 0, outline, fill, -1);
    return g;
}

Graph* NewWandWallHolderGraph()
{
    Rest();
    Graph* g = NewGraph();
    const rgb fill = Chrome();
    RoundedStrip(Filled(g, MakePoint(-0.025, 0), &gd::GPath, fill, -1), 0.05, 0.035, 0.013);
    // With the bulge of 0.002 the slots cover y -0.002 to 0.007 and 0.028 to 0.037, both within
    // the back plate.
    for (double y : {0.0, 0.03}) {
        Graph* slot = AddGPath(g, -0.0025, y, 1, &gd::None);
        SetGraphFillColorIndex(slot, 8);
        RoundedStrip(slot, 0.005, 0.005, 0.002);
    }
    AppendGraph(g, NewWandHolderSidePlate(-0.05));
    AppendGraph(g, NewWandHolderSidePlate(0.048));
    return g;
}

Graph* NewWallRailProfileGraph()
{
    Graph* g = NewGraph();
    // Starting at y -0.025 centres the 0.05 high channel on y = 0. Its walls are 0.002 thick, and
    // it opens towards +x, reaching from x -0.062 to -0.019.
    FlatOutline(Filled(g, MakePoint(-0.062, -0.025), &gd::None, Chrome(), -1), {{0, 0.05},
                                                                                {0.043, 0.05},
                                                                                {0.043, 0.048},
                                                                                {0.002, 0.048},
                                                                                {0.002, 0.002},
                                                                                {0.043, 0.002},
                                                                                {0.043, 0}});
    return g;
}

Graph* MakeWallHolderPlan()
{
    Graph* g = NewGraph();
    const rgb fill = Chrome();
    // Repeats the elevation bracket's measures, 0.003 thick with flanges out to 0.031 on each
    // side. The flanges end at x -0.042 - 0.02 = -0.062, the same x as the back of the rail
    // profile.
    FlatOutline(Filled(g, MakePoint(-0.042, 0), &gd::None, fill, -1), {{0, -0.011},
                                                                       {-0.017, -0.011},
                                                                       {-0.017, -0.031},
                                                                       {-0.02, -0.031},
                                                                       {-0.02, -0.008},
                                                                       {-0.003, -0.008},
                                                                       {-0.003, 0.008},
                                                                       {-0.02, 0.008},
                                                                       {-0.02, 0.031},
                                                                       {-0.017, 0.031},
                                                                       {-0.017, 0.011},
                                                                       {0, 0.011}});
    // A strip 0.003 wide, centred on y = 0, that joins the crown at x -0.042 to the origin.
    FlatOutline(Filled(g, MakePoint(0, -0.0015), &gd::None, fill, -1),
                {{0, 0.003}, {-0.042, 0.003}, {-0.042, 0}});
    return g;
}

Graph* MakeWandHolderShape(double x, double y, double width, double depth, double angleDeg,
                           int32_t left, int32_t real)
{
    Rest();
    Graph* g = NewGraph();
    // The position goes into the subgraph, so the pieces inside turn about the holder's own origin
    // and not about the parent's.
    Graph* s = AddSubGraphScaled(g, x, y, 0, 1, &gd::None);
    const rgb fill = Chrome();
    const int32_t lt = real ? 4 : 2;
    const double w = width, d = depth, a = angleDeg * kPi / 180, up = kPi / 2;
    // A rod runs from y 0.007 to d - 0.007, so depth must exceed 0.014; a depth of 0.3 gives a
    // length of 0.286. The side face is placed at sideX, half the rod's width of 0.0035 from its
    // centre line.
    auto rod = [&](double sideX) {
        RectPiece(s, -0.00175, 0.007, 0, 0, a, 0.0035, d - 0.014, fill, lt);
        PointPiece(s, sideX, 0.007, 0, a,
                   {{0, -0.0035, 0.0035}, {0, d - 0.014, 0.0035}, {0, d - 0.014, 0}}, fill, lt);
    };
    // Reaches from z 0.007 to 0.007 + 0.1068 = 0.1138, where the sloping face below starts; that
    // one falls to 0.1138 - 0.0951 = 0.0187 at y d - 0.007.
    RectPiece(s, -w / 2, 0, 0.007, up, a, w, 0.1068, fill, lt);
    PointPiece(s, -w / 2, 0, 0.1138, a,
               {{0, d - 0.007, -0.0951}, {w, d - 0.007, -0.0951}, {w, 0, 0}}, fill, lt);
    PointPiece(s, -w / 2, 0.007, 0, a, {{w, 0, 0}, {w, -0.007, 0.007}, {0, -0.007, 0.007}}, fill,
               lt);
    // The rod's place in the graph depends on the side: before the side outline for a left holder,
    // after the outline and the rear foot otherwise.
    if (left) rod(0.00175);
    // These points count from y -0.007 and z 0.007, so {0, d, 0.0117} is y d - 0.007 at z 0.0187,
    // the low end of the sloping face. The outline and the faces share such corners and must be
    // changed together.
    PointPiece(s, left ? w / 2 : -w / 2, -0.007, 0.007, a,
               {{0, 0, 0.1145},
                {0, d + 0.007, 0.018},
                {0, d + 0.007, -0.032},
                {0, d, -0.032},
                {0, d, 0.0117},
                {0, 0.007, 0.1068},
                {0, 0.007, 0},
                {0, 0.014, -0.007},
                {0, 0.014, -0.032},
                {0, 0.007, -0.032},
                {0, 0.007, -0.007}},
               fill, lt);
    RectPiece(s, -w / 2, 0, -0.025, 0, a, w, 0.007, fill, lt);
    RectPiece(s, -w / 2, 0.007, -0.025, up, a, w, 0.025, fill, lt);
    if (!left) rod(-0.00175);
    // Runs from z -0.025 to 0.025, which matches the outline's front edge: 0.007 + 0.018 at one
    // end and 0.007 - 0.032 at the other.
    RectPiece(s, -w / 2, d, -0.025, up, a, w, 0.05, fill, lt);
    RectPiece(s, -w / 2, d - 0.007, -0.025, 0, a, w, 0.007, fill, lt);
    return g;
}

Graph* MakeWandHolderGraphAt(Snapper* holder, PointValue position, int32_t corner, int32_t left,
                             int32_t real)
{
    // A zero corner gives 0 whatever left is; left is still passed on, because it also picks the
    // side that gets the outline and the rod's side face.
    const double angle = !corner ? 0 : left ? -45 : 45;
    return MakeWandHolderShape(position.x, position.y, GetRealProp(holder, &zcs::width),
                               GetRealProp(holder, &zcs::depth), angle, left, real);
}
