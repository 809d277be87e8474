// What a hatch is made of: its boundary loops (polyline loops of vertices with bulges, edge loops
// of lines, circular and elliptic arcs and splines), its pattern's definition lines, the line
// segments of a finished pattern and its gradient. None is an entity: each belongs to one hatch,
// which makes, stores, copies and exports it. Every class has a stored form of its own, each
// with a version word.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/point2d.h"
#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/color.h"
#include "kernel/custom/tagwriter.h"
#include "libs/velkdwg/records.h"

// An edge of an edge loop: 0 line, 1 circular arc, 2 elliptic arc, 3 spline (NURBS).
class CEntHatchEdgeBase {
public:
    explicit CEntHatchEdgeBase(int32_t type) : edgeType(type) { }
    virtual ~CEntHatchEdgeBase() = default;
    virtual void Load() = 0;
    virtual void Save() const = 0;
    virtual CEntHatchEdgeBase* Clone() const = 0;
    // Its boundary points (z 0) in the hatch's plane.
    virtual void AppendPoints(std::vector<CPoint3D>* points) const = 0;
    virtual velkdwg::HatchEdgeRecord* MakeRecord() const = 0;
    // The edge of a stored kind, empty; none for a kind of no class.
    static CEntHatchEdgeBase* Create(int32_t type);
    // The edge a record gives; none for a kind of no class.
    static CEntHatchEdgeBase* FromRecord(const velkdwg::HatchEdgeRecord& r);
    // The name the loop's dump gives its kind ("" for none).
    static const char* KindName(int32_t type);

    int32_t edgeType;
};

class CEntHatchLineEdge : public CEntHatchEdgeBase {
public:
    CEntHatchLineEdge() : CEntHatchEdgeBase(0) { }
    CEntHatchLineEdge(const CPoint2D& s, const CPoint2D& e) : CEntHatchEdgeBase(0), start(s), end(e)
    {
    }
    void Load() override;
    void Save() const override;
    CEntHatchEdgeBase* Clone() const override { return new CEntHatchLineEdge(start, end); }
    void AppendPoints(std::vector<CPoint3D>* points) const override;
    velkdwg::HatchEdgeRecord* MakeRecord() const override;

    CPoint2D start {0, 0}, end {0, 0};
};

// Clockwise: traced clockwise from 2 pi - startAngle to 2 pi - endAngle.
class CEntHatchCircArcEdge : public CEntHatchEdgeBase {
public:
    CEntHatchCircArcEdge() : CEntHatchEdgeBase(1) { }
    CEntHatchCircArcEdge(const CPoint2D& c, double r, double a, double b, bool cw)
        : CEntHatchEdgeBase(1), center(c), radius(r), startAngle(a), endAngle(b), clockwise(cw)
    {
    }
    void Load() override;
    void Save() const override;
    CEntHatchEdgeBase* Clone() const override
    {
        return new CEntHatchCircArcEdge(center, radius, startAngle, endAngle, clockwise);
    }
    void AppendPoints(std::vector<CPoint3D>* points) const override;
    velkdwg::HatchEdgeRecord* MakeRecord() const override;

    CPoint2D center {0, 0};
    double radius = 0, startAngle = 0, endAngle = 0;
    bool clockwise = false;
};

// Carried only: the centre, the major axis' end from it and the minor axis (derived), then the
// minor axis' ratio, the start and end parameter and the clockwise flag (1 or 0), as the
// exchange library gives them. It adds no boundary points of its own.
class CEntHatchEllipArcEdge : public CEntHatchEdgeBase {
public:
    CEntHatchEllipArcEdge() : CEntHatchEdgeBase(2) { }
    void Load() override;
    void Save() const override;
    CEntHatchEdgeBase* Clone() const override { return new CEntHatchEllipArcEdge(*this); }
    void AppendPoints(std::vector<CPoint3D>*) const override { }
    velkdwg::HatchEdgeRecord* MakeRecord() const override;

    CPoint2D point1 {0, 0}, point2 {0, 0}, point3 {0, 0};
    double value1 = 0, value2 = 0, value3 = 0, value4 = 0;
};

// Its control polygon stands for the curve.
class CEntHatchNurbEdge : public CEntHatchEdgeBase {
public:
    CEntHatchNurbEdge() : CEntHatchEdgeBase(3) { }
    void Load() override;
    void Save() const override;
    CEntHatchEdgeBase* Clone() const override { return new CEntHatchNurbEdge(*this); }
    void AppendPoints(std::vector<CPoint3D>* points) const override;
    velkdwg::HatchEdgeRecord* MakeRecord() const override;

    int32_t degree = 0;
    bool rational = false, periodic = false;
    std::vector<double> knots, weights;
    std::vector<CPoint2D> controlPoints;
};

// A loop: its type bits as the exchange library gives them (2 a polyline loop), the handles of
// the objects it is associated with (from the record only: neither stored nor copied) and the
// boundary as the library cut it into points (curves at its own fineness), which it is drawn
// by; a loop made here has none and is drawn by its own definition.
class CEntHatchLoopBase {
public:
    explicit CEntHatchLoopBase(int32_t type) : loopType(type) { }
    virtual ~CEntHatchLoopBase() = default;
    CEntHatchLoopBase(const CEntHatchLoopBase&) = delete;
    CEntHatchLoopBase& operator=(const CEntHatchLoopBase&) = delete;
    virtual uint32_t GetMemSize() const = 0;
    virtual void TagDump(TagWriter* w) const = 0;
    virtual void Load() = 0;
    virtual void Save() const = 0;
    virtual CEntHatchLoopBase* Clone() const = 0;
    // The boundary points (z 0) its definition gives.
    virtual void AppendPoints(std::vector<CPoint3D>* points) const = 0;
    virtual velkdwg::HatchLoopRecord* MakeRecord() const = 0;
    // The boundary it is drawn by: the library's points, else its definition's.
    std::vector<CPoint2D> GetBoundary() const;
    // The loop of the type (a polyline loop for bit value 2), empty.
    static CEntHatchLoopBase* Create(int32_t type);
    static CEntHatchLoopBase* FromRecord(const velkdwg::HatchLoopRecord& r);

    int32_t loopType;
    std::vector<int64_t> assocObjs;
    std::vector<CPoint2D> boundary;

protected:
    void DumpBase(TagWriter* w) const;
    void FillRecord(velkdwg::HatchLoopRecord* r) const;
};

struct CEntHatchVertex {
    CPoint2D point {0, 0};
    double bulge = 0;  // below 1e-10 in size a straight segment
};

// Always closed: the last vertex joins the first.
class CEntHatchPolylineLoop : public CEntHatchLoopBase {
public:
    explicit CEntHatchPolylineLoop(int32_t type = 2) : CEntHatchLoopBase(type) { }
    uint32_t GetMemSize() const override;
    void TagDump(TagWriter* w) const override;
    void Load() override;
    void Save() const override;
    CEntHatchLoopBase* Clone() const override;
    void AppendPoints(std::vector<CPoint3D>* points) const override;
    velkdwg::HatchLoopRecord* MakeRecord() const override;

    std::vector<CEntHatchVertex> vertices;
};

class CEntHatchEdgeLoop : public CEntHatchLoopBase {
public:
    explicit CEntHatchEdgeLoop(int32_t type = 0) : CEntHatchLoopBase(type) { }
    uint32_t GetMemSize() const override;
    void TagDump(TagWriter* w) const override;
    void Load() override;
    void Save() const override;
    CEntHatchLoopBase* Clone() const override;
    void AppendPoints(std::vector<CPoint3D>* points) const override;
    velkdwg::HatchLoopRecord* MakeRecord() const override;

    std::vector<std::unique_ptr<CEntHatchEdgeBase>> curves;
};

// A pattern's line family: lines at the angle through the base point, each the offset from the
// last, dashed (positive a dash, negative a gap, zero a dot; none: continuous).
class CEntHatchPatternDef {
public:
    CEntHatchPatternDef() = default;
    CEntHatchPatternDef(double a, const CPoint2D& b, const CPoint2D& o, std::vector<double> d)
        : angle(a), basePoint(b), offset(o), dashes(std::move(d))
    {
    }
    explicit CEntHatchPatternDef(const velkdwg::PatternLineRecord& r);
    void Load();
    void Save() const;
    velkdwg::PatternLineRecord* MakeRecord() const;
    uint32_t GetMemSize() const;

    double angle = 0;
    CPoint2D basePoint {0, 0}, offset {0, 0};
    std::vector<double> dashes;
};

// A line of a finished pattern, in the hatch's plane (the hatch adds its elevation).
class CEntHatchSegment {
public:
    CEntHatchSegment() = default;
    CEntHatchSegment(const CPoint2D& s, const CPoint2D& e) : start(s), end(e) { }
    void Load();
    void Save() const;

    CPoint2D start {0, 0}, end {0, 0};
};

struct CEntHatchGradientStop {
    CColor color = CColor::Index(7);
    double value = 0;
};

// A gradient fill: its name ("LINEAR" ...), its type word, its flag (one colour, from a
// record: 0 or -1), two values (angle in radians, shift) and its colours with their values.
class CEntHatchGradient {
public:
    CEntHatchGradient() = default;
    void Load();
    void Save() const;

    std::string name;  // empty: none
    int32_t gradientType = 0;
    int32_t gradientFlag = 1;
    double gradientValue1 = 0, gradientValue2 = 0;
    std::vector<CEntHatchGradientStop> stops;
};
