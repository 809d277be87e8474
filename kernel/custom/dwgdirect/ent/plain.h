// The plain entities of the exchange model, built by a plan's export or read from an imported
// drawing: arcs, circles, ellipses, points, lightweight polylines, single-line texts, attribute
// definitions and polyface meshes. Arcs, circles and polylines lie in the plane of their normal
// (their own coordinate system), and a thickness raises them along it. Each is drawn, bounded,
// picked and taken apart through its outline, the strokes its curves are cut into, and through
// its filled areas where it has any.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"

class CEntOutlined : public CEntBase {
public:
    using CEntBase::CEntBase;
    // The strokes in entity coordinates.
    virtual void Outline(std::vector<std::vector<CPoint3D>>* strokes) const = 0;
    // Whether the user's show switch of the kind lets it be drawn, bounded, picked and snapped
    // onto; taking it apart into the plan's shapes does not ask.
    virtual bool IsSwitchedOn() const { return true; }
    // Whether the entity shows in the walk's context (where the insert it is drawn through
    // takes its place, as an attribute's value does its definition's).
    virtual bool IsShownIn(const CBlockInfo&) const { return true; }
    // The centres others snap onto, in entity coordinates.
    virtual void Centres(std::vector<CPoint3D>*) const { }
    // The corners between the ends others snap onto (a polyline's inner vertices, a closed one's
    // every vertex), in entity coordinates.
    virtual void Corners(std::vector<CPoint3D>*) const { }
    // Filled areas in entity coordinates (solids, traces, wide polylines): drawn filled and picked
    // inside.
    virtual void Fills(std::vector<std::vector<CPoint3D>>*) const { }
    // The polygons of a 3D face or mesh in entity coordinates, for the renderer and the Viz3I
    // export.
    virtual void Faces(std::vector<std::vector<CPoint3D>>*) const { }
    // A box in entity coordinates holding every point of the strokes, for a kind without fills
    // or dots that knows one without making them (a drawing seen whole skips what falls within
    // one pixel); false when it does not.
    virtual bool GetStrokeBox(CPoint3D*, CPoint3D*) const { return false; }

    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    int32_t AddExtents(CBoundBox3D* box, CBlockInfo& info) const override;
    int32_t Pick(const CPoint2D& point, CBlockInfo& info) const override;
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;
};

class CEntArc : public CEntOutlined {
public:
    explicit CEntArc(CBasic* owner) : CEntOutlined(owner) { }
    CEntArc(const CPoint3D& centre, double radius, double start, double end, DwgHandle layer,
            DwgHandle lineType, CBasic* owner, DwgHandle handle)
        : CEntOutlined(layer, lineType, owner, handle),
          centre(centre),
          radius(radius),
          startAngle(start),
          endAngle(end)
    {
    }
    CEntArc(const CEntArc& s, CBasic* owner, DwgHandle handle)
        : CEntOutlined(s, owner, handle),
          centre(s.centre),
          radius(s.radius),
          startAngle(s.startAngle),
          endAngle(s.endAngle),
          normal(s.normal),
          thickness(s.thickness)
    {
    }
    CEntArc(const velkdwg::ArcRecord& r, CBasic* owner);
    int32_t GetType() const override { return kDwgEntArc; }
    uint32_t GetMemSize() const override { return sizeof(CEntArc); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    bool GetStrokeBox(CPoint3D* low, CPoint3D* high) const override;
    void Centres(std::vector<CPoint3D>* centres) const override;
    // A flat one seen from above goes to a sink that takes arcs as an arc (a circle as two).
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;

    CPoint3D centre;                                  // in the plane of the normal
    double radius = 0, startAngle = 0, endAngle = 0;  // angles in radians, counter-clockwise
    CPoint3D normal {0, 0, 1};
    double thickness = 0;
};

class CEntCircle : public CEntOutlined {
public:
    explicit CEntCircle(CBasic* owner) : CEntOutlined(owner) { }
    CEntCircle(const CPoint3D& centre, double radius, DwgHandle layer, DwgHandle lineType,
               CBasic* owner, DwgHandle handle)
        : CEntOutlined(layer, lineType, owner, handle), centre(centre), radius(radius)
    {
    }
    CEntCircle(const CEntCircle& s, CBasic* owner, DwgHandle handle)
        : CEntOutlined(s, owner, handle),
          centre(s.centre),
          radius(s.radius),
          normal(s.normal),
          thickness(s.thickness)
    {
    }
    CEntCircle(const velkdwg::CircleRecord& r, CBasic* owner);
    int32_t GetType() const override { return kDwgEntCircle; }
    uint32_t GetMemSize() const override { return sizeof(CEntCircle); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    bool GetStrokeBox(CPoint3D* low, CPoint3D* high) const override;
    void Centres(std::vector<CPoint3D>* centres) const override;
    // A flat one seen from above goes to a sink that takes arcs as an arc (a circle as two).
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;
    // Seen from above, a hit within 4 output units of its ring; else its outline's walk.
    int32_t Pick(const CPoint2D& point, CBlockInfo& info) const override;

    CPoint3D centre;  // in the plane of the normal
    double radius = 0;
    CPoint3D normal {0, 0, 1};
    double thickness = 0;
};

class CEntEllipse : public CEntOutlined {
public:
    explicit CEntEllipse(CBasic* owner) : CEntOutlined(owner) { }
    CEntEllipse(const CPoint3D& centre, const CPoint3D& majorAxis, double ratio, double start,
                double end, DwgHandle layer, DwgHandle lineType, CBasic* owner, DwgHandle handle)
        : CEntOutlined(layer, lineType, owner, handle),
          centre(centre),
          majorAxis(majorAxis),
          ratio(ratio),
          startParam(start),
          endParam(end)
    {
    }
    CEntEllipse(const CEntEllipse& s, CBasic* owner, DwgHandle handle)
        : CEntOutlined(s, owner, handle),
          centre(s.centre),
          majorAxis(s.majorAxis),
          ratio(s.ratio),
          startParam(s.startParam),
          endParam(s.endParam),
          normal(s.normal)
    {
    }
    CEntEllipse(const velkdwg::EllipseRecord& r, CBasic* owner);
    int32_t GetType() const override { return kDwgEntEllipse; }
    uint32_t GetMemSize() const override { return sizeof(CEntEllipse); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    void Centres(std::vector<CPoint3D>* centres) const override;

    CPoint3D centre;
    CPoint3D majorAxis {1, 0, 0};  // from the centre
    double ratio = 1, startParam = 0, endParam = 0;
    CPoint3D normal {0, 0, 1};  // the minor axis is the normal across the major one
};

class CEntPoint : public CEntOutlined {
public:
    explicit CEntPoint(CBasic* owner) : CEntOutlined(owner) { }
    CEntPoint(const CPoint3D& position, DwgHandle layer, CBasic* owner, DwgHandle handle)
        : CEntOutlined(layer, 0, owner, handle), position(position)
    {
    }
    CEntPoint(const CEntPoint& s, CBasic* owner, DwgHandle handle)
        : CEntOutlined(s, owner, handle),
          position(s.position),
          normal(s.normal),
          thickness(s.thickness)
    {
    }
    CEntPoint(const velkdwg::PointRecord& r, CBasic* owner);
    int32_t GetType() const override { return kDwgEntPoint; }
    uint32_t GetMemSize() const override { return sizeof(CEntPoint); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // A point with a thickness is a short line along its normal.
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    CPoint3D position;
    CPoint3D normal {0, 0, 1};
    double thickness = 0;
};

class CEntPolyline : public CEntOutlined {
public:
    struct Vertex {
        double x, y, bulge;
        double startWidth = -1, endWidth = -1;  // negative: the constant width
    };
    explicit CEntPolyline(CBasic* owner) : CEntOutlined(owner) { }
    CEntPolyline(bool closed, DwgHandle layer, DwgHandle lineType, CBasic* owner, DwgHandle handle)
        : CEntOutlined(layer, lineType, owner, handle), closed(closed)
    {
    }
    CEntPolyline(const CEntPolyline& s, CBasic* owner, DwgHandle handle)
        : CEntOutlined(s, owner, handle),
          vertices(s.vertices),
          closed(s.closed),
          normal(s.normal),
          elevation(s.elevation),
          thickness(s.thickness),
          constantWidth(s.constantWidth)
    {
    }
    CEntPolyline(const velkdwg::PolylineRecord& r, CBasic* owner);
    int32_t GetType() const override { return kDwgEntPolyline; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    // Segments of some width as filled bands.
    void Fills(std::vector<std::vector<CPoint3D>>* polygons) const override;
    bool GetStrokeBox(CPoint3D* low, CPoint3D* high) const override;
    void Corners(std::vector<CPoint3D>* corners) const override;
    void AddVertex(const CPoint3D& p, double bulge = 0) { vertices.push_back({p.x, p.y, bulge}); }
    // What a polyline of these vertices and fields draws (the heavy 2D polyline draws the same).
    struct Shape {
        const std::vector<Vertex>& vertices;
        bool closed;
        CPoint3D normal;
        double elevation, thickness, constantWidth;
    };
    static void OutlineOf(const Shape& shape, std::vector<std::vector<CPoint3D>>* strokes);
    static void FillsOf(const Shape& shape, std::vector<std::vector<CPoint3D>>* polygons);
    static void CornersOf(const Shape& shape, std::vector<CPoint3D>* corners);

    std::vector<Vertex> vertices;
    bool closed = false;
    CPoint3D normal {0, 0, 1};
    double elevation = 0, thickness = 0, constantWidth = 0;
};

std::string DecodeDwgTextCodes(const std::string& text);

class CEntText : public CEntOutlined {
public:
    explicit CEntText(CBasic* owner) : CEntOutlined(owner) { }
    CEntText(const char* text, const CPoint3D& position, DwgHandle style, double height,
             double rotation, DwgHandle layer, CBasic* owner, DwgHandle handle,
             DwgHandle lineType = 0);
    CEntText(const CEntText& s, CBasic* owner, DwgHandle handle);
    CEntText(const velkdwg::TextRecord& r, CBasic* owner);
    int32_t GetType() const override { return kDwgEntText; }
    uint32_t GetMemSize() const override { return sizeof(CEntText) + uint32_t(text.size()); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // The text in Arial on its base line, placed by the justification.
    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    // A text is no line to snap onto or to take apart into lines.
    // Its text for the sink, where it shows.
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;
    // The text's box: its length taken as 0.8 height per character times the width factor,
    // placed by the justification, its top leant by the obliquing angle.
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    DwgHandle GetStyleHandle() const { return style.GetHandle(); }
    // The text as shown: the special codes decoded ("%%d" degree, "%%p" plus-minus, "%%c"
    // diameter, "%%%" percent, "%%nnn" the character of that code; "%%o" and "%%u" dropped),
    // cut at 799 characters.
    virtual std::string GetShownText() const;
    // The corner at the start of the base line, the box's length, and its direction.
    void GetBox(CPoint3D* origin, double* length, CPoint3D* direction) const;

    std::string text;
    CPoint3D position;
    double height = 0, rotation = 0;
    // The second point, where a justified text is placed.
    CPoint3D alignment;
    double widthFactor = 1;
    // The glyphs' lean from upright, radians (positive to the right; kept within 80 degrees).
    double oblique = 0;
    int32_t horizontalMode = 0, verticalMode = 0;  // 0 left, 1 centre, 2 right, 3 aligned, 4
                                                   // middle, 5 fit; 0 base line, 1 bottom, 2
                                                   // middle, 3 top

protected:
    void FillText(velkdwg::TextRecord* r) const;
    DwgHandleRef style;
};

class CEntAttrDef : public CEntText {
public:
    explicit CEntAttrDef(CBasic* owner) : CEntText(owner) { }
    CEntAttrDef(const char* tag, const char* prompt, const char* value, int32_t flags,
                double height, DwgHandle layer, DwgHandle lineType, CBasic* owner,
                DwgHandle handle);
    CEntAttrDef(const CEntAttrDef& s, CBasic* owner, DwgHandle handle)
        : CEntText(s, owner, handle), tag(s.tag), prompt(s.prompt), flags(s.flags)
    {
    }
    CEntAttrDef(const velkdwg::AttrDefRecord& r, CBasic* owner);
    int32_t GetType() const override { return kDwgEntAttrDef; }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // Its default value, else its tag.
    std::string GetShownText() const override;
    // Hidden definitions show nothing.
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    // Inside a file's insert the insert's attribute shows, not the definition, unless it is
    // constant.
    bool IsShownIn(const CBlockInfo& info) const override;

    std::string tag, prompt;
    int32_t flags = 0;  // bit 0 invisible, 1 preset, 2 verifiable, 3 constant
};

// An attribute value of an imported insert: a text with its tag, kept by the insert (it is in no
// block and has no handle of its own), in the coordinates of the insert's owner.
class CEntAttribute : public CEntText {
public:
    explicit CEntAttribute(CBasic* owner) : CEntText(owner) { }
    CEntAttribute(const velkdwg::AttributeRecord& r, CBasic* owner);
    CEntAttribute(const CEntAttribute& s, CBasic* owner, DwgHandle handle)
        : CEntText(s, owner, handle), tag(s.tag), flags(s.flags)
    {
    }
    int32_t GetType() const override { return kDwgEntAttribute; }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // Hidden values show nothing.
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    std::string tag;
    int32_t flags = 0;  // bit 0 invisible, 1 preset, 2 verifiable, 3 constant
};

class CEntPolyFaceMesh : public CEntOutlined {
public:
    // The most vertices one mesh can index (its face indices are 16-bit and signed).
    static constexpr int32_t kMaxVertices = 32767;
    struct Face {
        // From 1; the fourth repeats the first for a triangle. A negative index hides the edge
        // from that corner; 0 or one past the vertices names no corner.
        int32_t index[4];
    };
    explicit CEntPolyFaceMesh(CBasic* owner) : CEntOutlined(owner) { }
    CEntPolyFaceMesh(DwgHandle layer, DwgHandle lineType, CBasic* owner, DwgHandle handle)
        : CEntOutlined(layer, lineType, owner, handle)
    {
    }
    CEntPolyFaceMesh(const CEntPolyFaceMesh& s, CBasic* owner, DwgHandle handle)
        : CEntOutlined(s, owner, handle), vertices(s.vertices), faces(s.faces)
    {
    }
    CEntPolyFaceMesh(const velkdwg::PolyFaceMeshRecord& r, CBasic* owner);
    // Another entity's entity part, without vertices or faces.
    CEntPolyFaceMesh(const CEntBase& part, CBasic* owner, DwgHandle handle)
        : CEntOutlined(part, owner, handle)
    {
    }
    int32_t GetType() const override { return kDwgEntPolyFaceMesh; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // The faces' visible edges.
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    // Each face of at least three corners that name a vertex.
    void Faces(std::vector<std::vector<CPoint3D>>* faces) const override;
    bool IsSwitchedOn() const override;

    std::vector<CPoint3D> vertices;
    std::vector<Face> faces;
};

// A mesh of more vertices than one can index split into meshes of at most kMaxVertices each
// (the faces in their order, each part with the vertices its faces use); corners naming no
// vertex are left out. The parts copy the mesh's entity part and have no handle yet; a mesh
// within the limit gives nothing.
std::vector<std::unique_ptr<CEntPolyFaceMesh>>
SplitPolyFaceMesh(const CEntPolyFaceMesh& mesh, int32_t limit = CEntPolyFaceMesh::kMaxVertices);
