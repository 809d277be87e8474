// The context of a walk through an imported model (see blockinfo.h).
#include "kernel/custom/dwgdirect/ent/blockinfo.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"

namespace {

// Keeps the state of a walk through nested inserts and works out from it what an entity shows.
// Entering an insert pushes its resolved colour, the insert itself and its matrix; leaving it pops
// all three, so pushes and pops must nest strictly. The effective layer, colour, line type and
// lineweight are then found from the entity's own values, its layer and the inserts on the stack.
// The drawing and snapping tests build on the effective layer.
CLayer* AsLayer(CBasic* o)
{
    return o && o->GetType() == kDwgLayer ? static_cast<CLayer*>(o) : nullptr;
}
CLineType* AsLineType(CBasic* o)
{
    return o && o->GetType() == kDwgLineType ? static_cast<CLineType*>(o) : nullptr;
}
// Decided by the layer's flag; a null layer is not layer zero.
bool IsLayerZero(const CLayer* l) { return l && (l->GetFlags() & CLayer::kDefault); }

// The layer whose attributes the entity takes: the insert's for a layer-0 entity inside one.
CLayer* AttributeLayer(const CEntBase* e, const CBlockInfo& info)
{
    CLayer* own = AsLayer(e->GetLayer());
    if (!own) return nullptr;
    // If the inserts yield no layer, the entity falls back to its own layer zero.
    if (IsLayerZero(own) && info.GetCurrentBlockRef())
        if (CLayer* insert = info.GetInsertLayer()) return insert;
    return own;
}

}  // namespace

void CBlockInfo::PushBlock(CEntBlockRef* ref)
{
    // The colour is resolved before ref goes on the stack, so the insert is judged by its
    // surroundings. A BYBLOCK insert inside a red one therefore stores red, and BYBLOCK entities
    // in it get red with a single look at the top of the stack.
    colours.push_back(GetEffectiveColor(ref, *this));
    refs.push_back(ref);
    PushTransform(ref->GetInsertMatrix());
}

void CBlockInfo::PopBlock()
{
    if (!colours.empty() && !refs.empty()) {
        colours.pop_back();
        refs.pop_back();
    } else if (IsDeveloperMode()) {
        zprintf("CBlockInfo::PopBlock - out of order call to pop\n");
    }
    // Takes off the insert's own matrix, so transforms pushed after PushBlock must have been
    // popped before.
    PopTransform();
}

// An entry is the full product down to the drawing, not a single step, so popping restores the
// outer transform without inverting anything.
void CBlockInfo::PushTransform(const CMatrix4x3& m) { transforms.push_back(m * GetTransform()); }

void CBlockInfo::PopTransform()
{
    if (!transforms.empty())
        transforms.pop_back();
    else if (IsDeveloperMode())
        zprintf("CBlockInfo::PopTransform - out of order call to pop\n");
}

CMatrix4x3 CBlockInfo::GetTransform() const
{
    return transforms.empty() ? CMatrix4x3() : transforms.back();
}

// Index 0 is the outermost transform; an index out of range gives a default matrix.
CMatrix4x3 CBlockInfo::GetTransformAt(int32_t index) const
{
    return index < 0 || index >= GetTransformDepth() ? CMatrix4x3() : transforms[size_t(index)];
}

CMatrix4x3 CBlockInfo::GetOcsTransform(const CPoint3D& extrusion) const
{
    return MakeOcsMatrix(extrusion) * GetTransform();
}

bool CBlockInfo::ContainsBlock(const CEntBlockRef* ref) const
{
    const CBlock* b = ref ? ref->GetBlock() : nullptr;
    if (!b) return false;
    // Blocks are compared, not inserts: a block that inserts itself, directly or through others,
    // does so by a different insert each time, and only the shared block shows the loop.
    for (const CEntBlockRef* r : refs)
        if (r->GetBlock() == b) return true;
    return false;
}

CLineType* CBlockInfo::GetBlockLineType() const
{
    return refs.empty() ? nullptr : AsLineType(refs.back()->GetLineType());
}

CLayer* CBlockInfo::GetInsertLayer() const
{
    CLayer* taken = nullptr;
    // Goes from the innermost insert outwards for as long as the inserts lie on layer zero. With
    // an outer insert on "Walls" and an inner one on layer zero, the result is "Walls". The
    // decrement inside the test lets the unsigned index reach 0 without wrapping.
    for (size_t i = refs.size(); i-- > 0;) {
        const CBlock* b = refs[i]->GetBlock();
        if (!b) return taken;
        // A missing or kNotExported block ends the search with the layer found so far, which is
        // null if it is the innermost one.
        if (b->GetFlags() & CBlock::kNotExported) return taken;
        taken = AsLayer(refs[i]->GetLayer());
        if (!taken) return nullptr;
        if (i == 0 || !IsLayerZero(taken)) return taken;
    }
    return taken;
}

CLayer* GetEffectiveLayer(const CEntBase* e, const CBlockInfo& info)
{
    return AttributeLayer(e, info);
}

CColor GetEffectiveColor(const CEntBase* e, const CBlockInfo& info)
{
    const CColor& own = e->GetColor();
    if (own.GetKind() == CColor::LAYER) {
        if (CLayer* l = AttributeLayer(e, info)) return l->GetColor();
        return own;
    }
    // Outside any insert this is the default colour, index 7.
    if (own.GetKind() == CColor::BLOCK) return info.GetBlockColor();
    return own;
}

CLineType* GetEffectiveLineType(const CEntBase* e, const CBlockInfo& info)
{
    CLineType* lt = AsLineType(e->GetLineType());
    // The layer must exist for this branch; it then gives the line type of the layer whose
    // attributes the entity takes.
    if (lt && lt->GetKind() == CLineType::kByLayer && AsLayer(e->GetLayer())) {
        CLayer* from = AttributeLayer(e, info);
        lt = from ? AsLineType(from->GetLineTypeRef().Get()) : nullptr;
    } else if (lt && lt->GetKind() == CLineType::kByBlock && info.GetCurrentBlockRef()) {
        lt = info.GetBlockLineType();
    }
    // An unresolved line type falls back to "Continuous", which needs a root; without one the
    // result can be null.
    if (!lt && e->GetRoot()) lt = static_cast<CRoot*>(e->GetRoot())->FindLineType("Continuous");
    return lt;
}

int32_t GetEffectiveLineweight(const CEntBase* e, const CBlockInfo& info)
{
    int32_t w = e->GetLineweight();
    // -1 takes the layer's weight, -2 the current insert's. A value still negative at the end,
    // such as -2 outside any insert, becomes 18, while 0 stays 0.
    if (w == -1) {
        if (CLayer* own = AsLayer(e->GetLayer())) {
            CLayer* insert = info.GetInsertLayer();
            w = insert && strcmp(own->GetName(), "0") == 0 ? insert->GetLineWeight()
                                                           : own->GetLineWeight();
        }
    } else if (w == -2 && info.GetCurrentBlockRef()) {
        w = info.GetCurrentBlockRef()->GetLineweight();
    }
    return w < 0 ? 18 : w;
}

int32_t IsDrawable(const CEntBase* e, const CBlockInfo& info)
{
    // An insert passes before its own layer or visibility is looked at.
    if (e->GetType() == kDwgEntBlockRef) return 1;
    CLayer* l = GetEffectiveLayer(e, info);
    return e->IsVisible() && l && l->IsOn() && !(l->GetFlags() & CLayer::kFrozen) ? 1 : 0;
}

int32_t IsSnappable(const CEntBase* e, const CBlockInfo& info)
{
    if (!IsDrawable(e, info)) return 0;
    if (e->GetType() == kDwgEntBlockRef) return 1;
    CLayer* l = GetEffectiveLayer(e, info);
    return l && l->IsSnapTo() ? 1 : 0;
}
