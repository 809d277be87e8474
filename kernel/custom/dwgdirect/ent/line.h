// The line entity of the exchange model: a segment with an extrusion direction and thickness.
#pragma once

#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"

class CEntLine : public CEntBase {
public:
    // Leaves the normal at (0, 0, 0) and the thickness at 0 until Load or a caller sets them; with
    // that thickness IsFlat holds whatever the normal.
    explicit CEntLine(CBasic* owner) : CEntBase(owner) { }
    CEntLine(const CPoint3D& start, const CPoint3D& end, DwgHandle layer, DwgHandle lineType,
             CBasic* owner, DwgHandle handle);
    CEntLine(const velkdwg::LineRecord& record, CBasic* owner);
    // Copies the geometry under a new owner and handle, for Clone. The fields are listed by hand,
    // so a field added to the class has to be added here as well, or clones get its default value.
    CEntLine(const CEntLine& source, CBasic* owner, DwgHandle handle)
        : CEntBase(source, owner, handle),
          start(source.start),
          end(source.end),
          normal(source.normal),
          thickness(source.thickness)
    {
    }

    int32_t GetType() const override { return kDwgEntLine; }
    void Dump(TagWriter* w) const override;
    uint32_t GetMemSize() const override { return sizeof(CEntLine); }
    void Load() override;
    void Save() const override;
    void Draw(PixWindowRec* px, int32_t mode, CBlockInfo& info, Snapper* snapper) const override;
    int32_t AddExtents(CBoundBox3D* box, CBlockInfo& info) const override;
    int32_t Pick(const CPoint2D& point, CBlockInfo& info) const override;
    CEntBase* Clone(CBasic* owner, DwgHandle handle) const override;
    velkdwg::EntityRecord* MakeExchangeRecord(velkdwg::ExportContext* context) const override;
    void MakeShapes(CBlockInfo& info, CShapeSink* sink) const override;

    CPoint3D start;
    CPoint3D end;
    CPoint3D normal {0, 0, 0};
    // Length of the extrusion as a multiple of normal; below 1e-10 in size the line counts as a
    // plain segment.
    double thickness = 0;

private:
    bool IsFlat(const CBlockInfo& info) const;
    bool IsDegenerate() const;
    // The outline's corners: start, start raised, end raised, end.
    void GetExtrusionCorners(CPoint3D corners[4]) const;
};
