// The standard package's section A of a drawing file and its preview data.
//
// Section A holds the ACad3 model block, then the package base class's default section. Section B
// (the render settings, room preferences, print settings, quotation information and the
// calculation list's record) waits for the render settings, whose environment block holds a
// surface table: until then the package writes and reads the base class's default section B.
#pragma once

#include <cstdint>

#include "kernel/pkg/pkg.h"

// Slots of the package class: only StdCommon writes and reads its block; for any other package
// they do the default part.
intptr_t SaveStdCommonSectionA(PkgObject* pkg);
intptr_t LoadStdCommonSectionA(PkgObject* pkg);
intptr_t StdCommonDrawingLoaded(PkgObject* pkg, int32_t flag);

// The ACad3 model block: this program makes no ACad3 model, so the block always says "none"; a
// file that holds a model is refused with a notice (the model is not read).
int32_t SaveACad3ModelBlock();
int32_t LoadACad3ModelBlock();
void ClearACad3LoadedFlag();

// Slot: the preview entries of StdCommon, only into an empty list.
intptr_t FillStdCommonPreview(PkgObject* pkg, void* list);
