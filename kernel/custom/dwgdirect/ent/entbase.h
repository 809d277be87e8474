// The entity core of the exchange model: what every DWG entity shares (layer, line type, colour,
// lineweight, line-type scale, visibility, owner block), its stored form and record form, the
// factory that makes entities by type id or by record code, and the insert info that ties an
// imported entity to the drawing object that shows it.
#pragma once

#include <map>
#include <string>

#include "kernel/basic/point2d.h"
#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/color.h"
#include "kernel/custom/dwgdirect/symref.h"
#include "libs/velkdwg/records.h"

struct Snapper;
struct PixWindowRec;
class CBlockInfo;

// A record lineweight outside the known codes becomes -3 (default).
int32_t NormalizeLineweight(int32_t code);

// What an entity taken apart into the plan's own shapes gives: its pieces in output coordinates
// (the walk's transform applied), each with the colour it shows (red in bits 0-7, green 8-15,
// blue 16-23).
class CShapeSink {
public:
    virtual ~CShapeSink() = default;
    virtual void Line(const CPoint3D& start, const CPoint3D& end, uint32_t rgb) = 0;
    // The centre of a circle, an arc or an ellipse, which others snap onto (snapping sinks only).
    virtual void Centre(const CPoint3D&, uint32_t) { }
    // An end of a line, an arc or an open outline, or a polyline's corner, which others snap
    // onto (snapping sinks only).
    virtual void End(const CPoint3D&, uint32_t) { }
    // A circular arc in the output plane (radians, counter-clockwise from start to end); a sink
    // that takes arcs answers true, else the arc comes as lines.
    virtual bool Arc(const CPoint3D&, double, double, double, uint32_t) { return false; }
    // A line of text standing on its base line from start along the direction, its cap height
    // the up vector (output coordinates); a sink without texts leaves it out.
    virtual void Text(const CPoint3D&, const CPoint3D&, const CPoint3D&, const std::string&,
                      uint32_t)
    {
    }
    // A polygon of a 3D face or mesh in output coordinates, with the layer it shows on (null
    // when none); given only to a sink of faces.
    virtual void Face(const CPoint3D*, int32_t, const CBasic*, uint32_t) { }
    // Only the pieces other objects snap onto (those on layers switched to snapping).
    bool snappingOnly = false;
    // Only the polygons of 3D faces and meshes shown (for the renderer and the Viz3I export).
    bool facesOnly = false;
};

class CEntBase : public CBasic {
public:
    explicit CEntBase(CBasic* owner);
    CEntBase(CBasic* owner, DwgHandle handle);
    CEntBase(const CEntBase& source, CBasic* owner, DwgHandle handle);
    CEntBase(DwgHandle layer, DwgHandle lineType, CBasic* owner, DwgHandle handle);
    CEntBase(const velkdwg::EntityRecord& record, CBasic* owner);
    ~CEntBase() override;
    CEntBase& operator=(const CEntBase&) = delete;

    uint32_t GetMemSize() const override;
    // The entity part of every entity's dump.
    void Dump(TagWriter* w) const override;
    void Load() override;
    void Save() const override;
    void Release() override;

    // Draws the entity on the screen or into PDF (EntOutputMode) in the walk's context.
    virtual void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const = 0;
    // Widens the box by the entity's output extent (an insert answers whether its block was
    // empty).
    virtual int32_t AddExtents(CBoundBox3D* box, CBlockInfo& info) const = 0;
    // 1 when the point (output coordinates) hits the entity, which the root then keeps as hit.
    virtual int32_t Pick(const CPoint2D& point, CBlockInfo& info) const = 0;
    // A copy for another owner; none for a class that cannot be copied.
    virtual CEntBase* Clone(CBasic* owner, DwgHandle handle) const = 0;
    // The entity's exchange record; the record takes the context over. None when it has none.
    virtual velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const = 0;
    // Hands the pieces the entity shows in the walk's context to the sink (nothing where it is
    // not shown).
    virtual void MakeShapes(CBlockInfo& info, CShapeSink* sink) const = 0;
    virtual void CollectHandles(std::map<DwgHandle, int32_t>* handles) const;
    virtual void ResetColor() { color = CColor(CColor::LAYER, 0, 0); }

    CBasic* GetOwner() const { return owner; }
    DwgHandle GetLayerHandle() const { return layer.GetHandle(); }
    DwgHandle GetLineTypeHandle() const { return linetype.GetHandle(); }
    CBasic* GetLayer() const { return layer.Get(); }
    void SetLayer(DwgHandle h) { layer.Set(root, h); }
    CBasic* GetLineType() const { return linetype.Get(); }
    const CColor& GetColor() const { return color; }
    void SetColor(const CColor& c) { color = c; }
    double GetLinetypeScale() const { return linetypeScale; }
    void SetLinetypeScale(double s) { linetypeScale = s; }
    int32_t GetLineweight() const { return lineweight; }
    void SetLineweight(int32_t w) { lineweight = w; }
    bool IsVisible() const { return visible; }
    void SetVisible(bool v) { visible = v; }

protected:
    // The pen of the entity in the walk's context: effective colour, line type and lineweight.
    void ApplyPen(PixWindowRec* px, const CBlockInfo& info) const;
    // The common part of every record.
    void FillRecord(velkdwg::EntityRecord* record, velkdwg::ExportContext* context) const;

    CBasic* owner;
    DwgHandleRef layer;
    DwgHandleRef linetype;
    CColor color;
    double linetypeScale = 1.0;
    int32_t lineweight = -1;
    bool visible = true;
};

// Ties an entity (normally the block reference of an imported drawing) to the drawing.
class CInsertInfo {
public:
    CInsertInfo() = default;
    CInsertInfo(CBasic* entity, Snapper* snapper);
    CInsertInfo(CBasic* entity, Snapper* snapper, const CPoint2D& mainP, const CPoint2D& mainOff,
                double scale, double mainRot);
    CInsertInfo(const CInsertInfo&) = delete;
    CInsertInfo& operator=(const CInsertInfo&) = delete;

    void Load(CRoot* root);
    void Save() const;
    void Dump(TagWriter* w) const;

    DwgHandle GetEntityHandle() const { return entRef.GetHandle(); }
    Snapper* GetSnapper() const { return modelspaceSnapper; }
    void SetSnapper(Snapper* s) { modelspaceSnapper = s; }
    double GetScale() const { return scale; }

    DwgHandleRef entRef;
    Snapper* modelspaceSnapper = nullptr;
    CPoint2D mainP {0, 0};
    CPoint2D mainOff {0, 0};
    double mainRot = 0;
    double scale = 0;
    double localRot = 0;
    CPoint2D localOff {0, 0};
    CPoint2D insP {0, 0};
    bool validInsP = false;
    bool hasMainP = false;
};

// The factory: a new entity of the given type id (stored form) or record code (record tree) for
// the owner block, or none for an id or code without a class.
CEntBase* CreateEntByType(int16_t type, CBasic* owner);
CEntBase* CreateEntFromRecord(int32_t code, const velkdwg::EntityRecord* record, CBasic* owner);
