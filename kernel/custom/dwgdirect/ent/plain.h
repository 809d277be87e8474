// The plain entities of the exchange model that a plan's export builds: arcs, circles,
// ellipses, points, lightweight polylines, single-line texts, attribute definitions and polyface
// meshes. All lie in the plane of their block (normal (0, 0, 1)) except the mesh, whose vertices
// are in block coordinates. Each is drawn, bounded, picked and taken apart through its outline,
// the strokes its curves are cut into.
#pragma once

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
          endAngle(s.endAngle)
    {
    }
    int32_t GetType() const override { return kDwgEntArc; }
    uint32_t GetMemSize() const override { return sizeof(CEntArc); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    CPoint3D centre;
    double radius = 0, startAngle = 0, endAngle = 0;  // angles in radians, counter-clockwise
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
        : CEntOutlined(s, owner, handle), centre(s.centre), radius(s.radius)
    {
    }
    int32_t GetType() const override { return kDwgEntCircle; }
    uint32_t GetMemSize() const override { return sizeof(CEntCircle); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    CPoint3D centre;
    double radius = 0;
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
          endParam(s.endParam)
    {
    }
    int32_t GetType() const override { return kDwgEntEllipse; }
    uint32_t GetMemSize() const override { return sizeof(CEntEllipse); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    CPoint3D centre;
    CPoint3D majorAxis {1, 0, 0};  // from the centre
    double ratio = 1, startParam = 0, endParam = 0;
};

class CEntPoint : public CEntOutlined {
public:
    explicit CEntPoint(CBasic* owner) : CEntOutlined(owner) { }
    CEntPoint(const CPoint3D& position, DwgHandle layer, CBasic* owner, DwgHandle handle)
        : CEntOutlined(layer, 0, owner, handle), position(position)
    {
    }
    CEntPoint(const CEntPoint& s, CBasic* owner, DwgHandle handle)
        : CEntOutlined(s, owner, handle), position(s.position)
    {
    }
    int32_t GetType() const override { return kDwgEntPoint; }
    uint32_t GetMemSize() const override { return sizeof(CEntPoint); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    CPoint3D position;
};

class CEntPolyline : public CEntOutlined {
public:
    struct Vertex {
        double x, y, bulge;
    };
    explicit CEntPolyline(CBasic* owner) : CEntOutlined(owner) { }
    CEntPolyline(bool closed, DwgHandle layer, DwgHandle lineType, CBasic* owner, DwgHandle handle)
        : CEntOutlined(layer, lineType, owner, handle), closed(closed)
    {
    }
    CEntPolyline(const CEntPolyline& s, CBasic* owner, DwgHandle handle)
        : CEntOutlined(s, owner, handle), vertices(s.vertices), closed(s.closed)
    {
    }
    int32_t GetType() const override { return kDwgEntPolyline; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    void AddVertex(const CPoint3D& p, double bulge = 0) { vertices.push_back({p.x, p.y, bulge}); }

    std::vector<Vertex> vertices;
    bool closed = false;
};

class CEntText : public CEntOutlined {
public:
    explicit CEntText(CBasic* owner) : CEntOutlined(owner) { }
    CEntText(const char* text, const CPoint3D& position, DwgHandle style, double height,
             double rotation, DwgHandle layer, CBasic* owner, DwgHandle handle,
             DwgHandle lineType = 0);
    CEntText(const CEntText& s, CBasic* owner, DwgHandle handle);
    int32_t GetType() const override { return kDwgEntText; }
    uint32_t GetMemSize() const override { return sizeof(CEntText) + uint32_t(text.size()); }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // The text's box: its length taken as 0.8 height per character.
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    DwgHandle GetStyleHandle() const { return style.GetHandle(); }

    std::string text;
    CPoint3D position;
    double height = 0, rotation = 0;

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
    int32_t GetType() const override { return kDwgEntAttrDef; }
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // Hidden definitions show nothing.
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;

    std::string tag, prompt;
    int32_t flags = 0;  // bit 0 invisible, 1 preset, 2 verifiable, 3 constant
};

class CEntPolyFaceMesh : public CEntOutlined {
public:
    // The most vertices one mesh can index (its face indices are 16-bit and signed).
    static constexpr int32_t kMaxVertices = 32767;
    struct Face {
        int32_t index[4];  // from 1; the fourth repeats the first for a triangle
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
    int32_t GetType() const override { return kDwgEntPolyFaceMesh; }
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    // The faces' edges.
    void Outline(std::vector<std::vector<CPoint3D>>* strokes) const override;
    bool IsSwitchedOn() const override;

    std::vector<CPoint3D> vertices;
    std::vector<Face> faces;
};
