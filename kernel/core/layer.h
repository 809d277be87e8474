// Layers and the z-ordered redraw. Changed areas are queued; the update step after each event
// merges them, gathers the objects inside them from the view's spatial grid, sorts them by layer
// and layer2 into a z buffer and draws them bottom-up, clipped to the areas. The same order,
// searched top-down, decides what a click picks. Also the shadow setting.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kernel/basic/geom.h"

struct View;
struct Snapper;
struct Snap;
struct Graph;

constexpr int32_t kLayerCount = 13;
constexpr int32_t kNoLayer2Value = 0xffff;

struct ZBuf {
    int32_t count;
    std::vector<Snapper*> plain[kLayerCount];
    std::map<int32_t, std::vector<Snapper*>> byLayer2[kLayerCount];
    std::vector<Snapper*> outline;
};

// Queueing.
void QueueRedraw(View* view, RectValue box, int32_t mode);
void QueueRedrawUnclipped(View* view, RectValue box, int32_t mode);
void RedrawViewRect(View* view, RectValue box, int32_t mode);
void RedrawViewRectLayer(View* view, RectValue box, int32_t mode, int32_t layer);
void RedrawGroupArea(Snapper* obj, int32_t mode);
int32_t RedrawSnapper(Snapper* obj, int32_t mode);
void RedrawSnapperGrown(Snapper* obj, double margin, int32_t mode);
void RedrawSnapOwner(Snap* snap);
void EraseSnapper(Snapper* obj);
void ClearRedraw();
// Held redraws (nested holds count): the views asked meanwhile are redrawn whole at the last
// release. A view deleted while held is forgotten.
void HoldObjRedraws();
void ReleaseObjRedraws();
void ForgetHeldRedraws(View* view);
// Gathered redraws (nested gatherings count): what is queued meanwhile for a view in one mode is
// queued as one box, the union of them all, at the last end.
void GatherRedraws();
void EndGatherRedraws();
int32_t FlushRedraw(View* view);
int32_t CountQueuedRedraws();
// The queued areas of a view, in queue order (tests and the developer's look).
std::vector<RectValue> GetQueuedRedraws(const View* view);

// Z buffer.
ZBuf* NewZBuf();
void ClearZBuf(ZBuf* zbuf);
void FreeZBufContents(ZBuf* zbuf);
void ZBufAdd(ZBuf* zbuf, Snapper* obj);
void ZBufAddLayer2(ZBuf* zbuf, Snapper* obj, int32_t layer, int32_t layer2);
void FlushZBuf(View* view, ZBuf* zbuf, RectValue rect);
// The objects of a buffer in drawing order (bottom-up) or search order (top-down).
std::vector<Snapper*> ZBufBottomUp(const ZBuf* zbuf);
std::vector<Snapper*> ZBufTopDown(const ZBuf* zbuf, int32_t withOutline);

// Picking, point in drawing coordinates.
int32_t HitTestObj(Snapper* obj, PointValue point);
// The box, in the object's own frame, that a class's pick graph never reaches out of: the pick
// looks at a point outside it no further. Given once per pick graph function; a class that
// inherits the box with another pick graph has none.
typedef Graph* (*PickGraphFn)(Snapper* obj);
typedef RectValue (*PickGraphBoxFn)(Snapper* obj);
void SetPickGraphBox(PickGraphFn pickGraph, PickGraphBoxFn box);
int32_t HitTestForPick(Snapper* obj, PointValue point, Snapper** hitObj, Snap** hitSnap);
void PickObjOrSnap(View* view, PointValue point, Snapper** obj, Snap** snap);
void PickTop(View* view, PointValue point, Snapper** obj, Snap** snap);
// Every object the point hits, topmost first.
std::vector<Snapper*> PickAllAt(View* view, PointValue point);
void PickNext(View* view, PointValue point, Snapper* current, Snapper** obj, Snap** snap);
void ResetPickLists(View* view, PointValue point);
int32_t PickListChanged(View* view, PointValue point);

// Shadows.
int32_t IsShadowsOn();
void SetShadowsOn(int32_t on);
int32_t GetShadowX();
int32_t GetShadowY();
void SetShadowX(double x);
void SetShadowY(double y);
double GetShadowFactorX();
double GetShadowFactorY();

void InitLayers();
void FreeLayerModule();
