// The context of a walk through an imported model: the stacks of the block references being
// expanded, of their colours and of the transforms, and the rules that give every entity the
// layer, colour, line type and lineweight it really shows (layer "0", BYLAYER and BYBLOCK across
// nested inserts) and whether it is shown at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/color.h"

class CEntBase;
class CEntBlockRef;
class CLayer;
class CLineType;

class CBlockInfo {
public:
    void PushBlock(CEntBlockRef* ref);
    void PopBlock();
    // The given matrix first, then the current transform.
    void PushTransform(const CMatrix4x3& m);
    void PopTransform();
    CMatrix4x3 GetTransform() const;
    CMatrix4x3 GetTransformAt(int32_t index) const;
    int32_t GetTransformDepth() const { return int32_t(transforms.size()); }
    CMatrix4x3 GetOcsTransform(const CPoint3D& extrusion) const;
    bool ContainsBlock(const CEntBlockRef* ref) const;
    CEntBlockRef* GetCurrentBlockRef() const { return refs.empty() ? nullptr : refs.back(); }
    CColor GetBlockColor() const { return colours.empty() ? CColor() : colours.back(); }
    CLineType* GetBlockLineType() const;
    CLayer* GetInsertLayer() const;

    // Every entity met inside inserts, at all depths, counts against one budget per walk: a
    // block inserting the next ten times, thirteen deep, would otherwise be walked for days.
    // False, and the walk cut short from then on, once the budget is spent.
    static constexpr int64_t kMaxExpanded = 5000000;
    bool Expand(size_t entities)
    {
        expanded += int64_t(entities);
        if (expanded > kMaxExpanded) cut = true;
        return !cut;
    }
    bool WasCut() const { return cut; }

private:
    int64_t expanded = 0;
    bool cut = false;
    std::vector<CColor> colours;
    std::vector<CEntBlockRef*> refs;
    std::vector<CMatrix4x3> transforms;
};

CLayer* GetEffectiveLayer(const CEntBase* entity, const CBlockInfo& info);
CColor GetEffectiveColor(const CEntBase* entity, const CBlockInfo& info);
CLineType* GetEffectiveLineType(const CEntBase* entity, const CBlockInfo& info);
int32_t GetEffectiveLineweight(const CEntBase* entity, const CBlockInfo& info);
int32_t IsDrawable(const CEntBase* entity, const CBlockInfo& info);
int32_t IsSnappable(const CEntBase* entity, const CBlockInfo& info);
