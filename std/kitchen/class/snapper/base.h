// Base: the root of the rectangular kitchen cabinets (a RectCenterClass). What every cabinet has
// in common: what stands on its top, its sizes in the status line and the information panel, a
// stretch that lets go of the neighbours it must not drag, and the Material dialog, reached by a
// double click or the context menu once the dialog is linked (the menu entry is greyed before).
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct pseq;
struct Snap;

void InitKitchenBaseClass();

// The stand-on level of the cabinet's top (its worktop 0.03 higher).
double CabinetStandOn3Dz(Snapper* cabinet, PointValue local);
// "Length <width>  Width <depth>  Height <height>" into the status line.
int32_t MakeBaseStatusText(Snapper* cabinet);
// At the start (break) and end (mend) of a stretch through the snap: a depth stretch lets go of
// the side neighbours, a width stretch of the back and front ones.
void BaseStretchBreakObj(Snapper* cabinet, Snap* snap);
void BaseStretchMendObj(Snapper* cabinet, Snap* snap, int32_t flag);
void BaseMoveNeighbors(Snapper* cabinet, PointValue move, double angle, const void* snapName);
intptr_t CabinetGetContextMenu(Snapper* cabinet, pseq* items, PointValue p);
// The Material dialog for the selected cabinets; null while no dialog is linked.
intptr_t OpenKitchenMaterialDialog();

// Who opens the kitchen's dialogs; each left null is not linked (its entries are greyed).
struct KitchenPopupHooks {
    intptr_t (*openMaterial)();
    intptr_t (*openTableSetup)();
};
void SetKitchenPopupHooks(const KitchenPopupHooks& hooks);
const KitchenPopupHooks& GetKitchenPopupHooks();
