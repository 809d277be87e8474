// The points that identify an entity: what the checks compare of it, here and in dwgtool (the
// other programs' readings are taken the same way by the checkers).
#pragma once

#include "libs/dwg/model.h"

#include <vector>

namespace dwgtest {

using namespace dwg;

// Picks the points out of an entity by its kind and returns them as a new list that does not
// depend on the entity afterwards. The order within a kind is fixed, so two readings can be
// compared point by point. Sizes, angles and texts are left out, and a kind without a case gives
// an empty list.
inline std::vector<dwg::Vec3> EntityPoints(const dwg::Entity& e)
{
    switch (e.kind) {
    case Kind::Line:
        return {e.As<LineData>().start, e.As<LineData>().end};
    case Kind::Point:
        return {e.As<PointData>().position};
    case Kind::Circle:
        return {e.As<CircleData>().centre};
    case Kind::Shape:
        return {e.As<ShapeData>().insertion};
    case Kind::Arc:
        return {e.As<ArcData>().centre};
    case Kind::Ellipse:
        // The second value is a vector from the centre, not a place, so it stays the same when the
        // ellipse is moved.
        return {e.As<EllipseData>().centre, e.As<EllipseData>().majorAxis};
    case Kind::Spline: {
        // Its control points, or its fit points when it has none.
        const SplineData& s = e.As<SplineData>();
        const Vec<Vec3>& p = s.controlPoints.empty() ? s.fitPoints : s.controlPoints;
        return std::vector<Vec3>(p.begin(), p.end());
    }
    case Kind::Text:
    case Kind::AttDef:
    case Kind::Attrib:
        return {e.As<TextData>().insertion};
    case Kind::MText:
        return {e.As<MTextData>().insertion};
    case Kind::Insert:
        return {e.As<InsertData>().insertion};
    case Kind::Vertex:
        return {e.As<VertexData>().position};
    case Kind::LwPolyline: {
        std::vector<Vec3> v;
        // These vertices have only x and y, so z is set to 0.
        for (const LwVertex& p : e.As<LwPolylineData>().vertices) v.push_back({p.x, p.y, 0});
        return v;
    }
    case Kind::Face3D:
    case Kind::Solid:
    case Kind::Trace: {
        const FaceData& f = e.As<FaceData>();
        // All four corners, even where two of them coincide.
        return {f.corner[0], f.corner[1], f.corner[2], f.corner[3]};
    }
    case Kind::Ray:
    case Kind::XLine:
        // The direction is again a vector and not a second point on the line.
        return {e.As<RayData>().base, e.As<RayData>().direction};
    case Kind::Dimension:
        return {e.As<DimensionData>().definition};
    case Kind::Leader: {
        const LeaderData& l = e.As<LeaderData>();
        return std::vector<Vec3>(l.vertices.begin(), l.vertices.end());
    }
    case Kind::Tolerance:
        return {e.As<ToleranceData>().insertion};
    case Kind::MLine: {
        std::vector<Vec3> v;
        // Directions, miters and parameters of the vertex are not compared.
        for (const MLineVertex& p : e.As<MLineData>().vertices) v.push_back(p.position);
        return v;
    }
    case Kind::ArcAlignedText:
        return {e.As<ArcTextData>().centre};
    default:
        return {};
    }
}

}  // namespace dwgtest
