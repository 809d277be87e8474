// How an object is shown in its views: drawing and erasing through its view links, the marks by
// which a view shows the selection, and the object's cached bound box.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct ViewLink;
struct ViewEntry;
struct View;
struct CanvasWindow;
struct HashTable;

// Draw modes of a link: drawable and not dragged, dragged, not drawable.
constexpr int32_t kDrawModeNormal = 2;
constexpr int32_t kDrawModeDragged = 0;
constexpr int32_t kDrawModeHidden = 3;

ViewLink* NewViewLink(Snapper* obj, ViewEntry* entry);
void UpdateLinkDrawable(ViewLink* link);
int32_t GetLinkDrawMode(const ViewLink* link);
void DrawLink(ViewLink* link);
void DrawLinkOutline(ViewLink* link);
void DrawLinkLayer2(ViewLink* link, int32_t layer2);
void DrawLinkAt(ViewLink* link, double dx, double dy);
void EraseLink(ViewLink* link);
void DrawObjLinks(Snapper* obj);
void DrawObjLinksOutline(Snapper* obj);
void DrawObjLinksLayer2(Snapper* obj, int32_t layer2);
void DrawObjLinksAt(Snapper* obj, PointValue offset);
void EraseObjLinks(Snapper* obj);
RectValue GetLinkDeviceBox(const ViewLink* link);
RectValue GetObjDeviceBox(const Snapper* obj);

int32_t MarkLink(ViewLink* link);
View* MarkGroup(Snapper* obj);
void MarkConnected(Snapper* obj);
void MarkSnapper(Snapper* obj, int32_t mode);
void MarkIfNeighbourMarked(Snapper* obj);
int32_t UnmarkLink(ViewLink* link, int32_t keepSelected);
void UnmarkGroup(Snapper* obj);
void UnmarkConnected(Snapper* obj);
void UnmarkAll(CanvasWindow* w);
void UnmarkAllInView(View* view);
void RunPendingDeselects();
// Drops the link's mark node without drawing or telling the class.
void ForgetLinkMark(ViewLink* link);
int32_t IsMarked(const Snapper* obj);
HashTable* GetMarkedSet(CanvasWindow* w);
Snapper* GetFirstMarked(CanvasWindow* w);
void FreeMarkModule();

void ComputeBoundBox(Snapper* obj, int32_t graphOnly);
RectValue GetObjBoundBox(Snapper* obj);
RectValue GetObjLocalBox(Snapper* obj);
PointValue GetObjLocalBoxCentre(Snapper* obj);
RectValue GetObjGraphBox(Snapper* obj, int32_t graphOnly);
RectValue GetObjGraphLocalBox(Snapper* obj, int32_t graphOnly);
PointValue GetObjGraphCentre(Snapper* obj);
Snapper* InvalidateBoundBox(Snapper* obj);
RectValue GetSetBoundBox(HashTable* set);
// The object's position when it is turned to angle about the centre of its local box.
PointValue GetRotatedPosAboutCentre(Snapper* obj, double angle);
