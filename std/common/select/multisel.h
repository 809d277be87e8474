// The multi-selection: one hidden MultiSelect object joined both ways to each selected cluster
// (zgroup ZR:zgroup(MultiSelect)), so that the kernel's group operations (drag, turn, copy,
// delete, undo) act on the whole selection. Made permanent with a group number it is the user's
// group: saved with the drawing, drawn with a frame and a handle, taken apart by UnGroup. Also
// the snap class of the group handle.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;

// The current multi-selection, or null; a dead one is forgotten.
Snapper* GetMultiSelectObj();
// A new current multi-selection at the point; null (reported once) when one exists already.
Snapper* AutoInsertMultiSelect(PointValue at);
// The common step of every way of adding: obj's cluster joins multi.
void AddMultiSelectObj(Snapper* multi, Snapper* obj);
// Shift- or Ctrl-click: takes obj's cluster out of the multi-selection, or adds it.
void ToggleMultiSelectObj(Snapper* obj);
// Adds obj, making a multi-selection when a second object joins (paste, default colours, the
// rubber band); MultiSelectObj2 is the same, the ACad3 import's entry.
void MultiSelectObj(Snapper* obj);
void MultiSelectObj2(Snapper* obj);
// The current multi-selection goes when fewer than two clusters are left in it.
void DissolveSingleMultiSelect();
// Unless still marked in its view (or while a group is drawn into the copy window): forgotten
// as current and handed to deferred deletion; the members stay.
void DissolveMultiSelect(Snapper* multi);
// The Delete command's retry on a group that refuses deletion: the deletable members become the
// selection. Gives the number of members left out that are not references themselves.
int32_t MultiSelectDeletable(Snapper* sel);
// Arrange Group and UnGroup, and whether they apply now.
void GroupMultiSelect();
void UnGroupMultiSelect(Snapper* obj);
int32_t CanGroupMultiSelect();
int32_t CanUnGroupMultiSelect();
// Rebuilds a permanent group's members and frame from its group.
void UpdateMultiSelect(Snapper* multi);

int32_t IsMultiSelect(const Snapper* obj);
int32_t IsPermanentGroup(const Snapper* obj);
// The group number of a permanent group (0 without one); what a new group above the given
// multi-selection's nested groups is numbered at the clock's reading now.
double GetGroupNumber(const Snapper* obj);
double NextGroupNumber(Snapper* multi, double nowMs);
// A stored group number as the program reads it: a negative one is the non-negative 32-bit
// reading of its integer part.
double ReadGroupNumber(double stored);
// The members of the multi-selection's member set that are fully alive, in set order.
std::vector<Snapper*> GetMultiSelectMembers(const Snapper* multi);
// Connections of the multi-selection to objects not waiting for deletion: its clusters.
int32_t CountMultiSelectLinks(const Snapper* multi);
// The handle's rectangle (x, y, width, height) in the group's own frame, at the scale 1:n.
RectValue GetGroupHandleRect(RectValue frame, double n);

// The owners of deleted members, queued by the delete hook, each rebuilt once (or dissolved
// when one cluster or none is left); the update step runs it.
void RebuildQueuedGroups();

void InitMultiSelectClass();
void InitMultiScaleSnapClass();
