// The standard package's two sections of a drawing file and its preview data.
//
// Section B is a frame of two magic words around blocks that other parts of the package own: the
// render settings (ambient light, environment, render settings), the room preferences, the print
// settings, the quotation information; after the end word comes the calculation list's record.
// Old files hold two obsolete blocks, read and dropped or converted. Every version gate of the
// format is kept, so a file of any version reads the blocks it holds.
//
// Section A holds the ACad3 model block, then the package base class's default section.
#pragma once

#include <cstdint>

#include "kernel/pkg/pkg.h"

constexpr int32_t kStdSectionStartMagic = 0x0045AC1D;
constexpr int32_t kStdSectionEndMagic = 0x0045AC1E;

// Slots of the package class: only StdCommon writes and reads its blocks; for any other package
// they do the default part.
intptr_t SaveStdCommonData(PkgObject* pkg);
intptr_t LoadStdCommonData(PkgObject* pkg);
intptr_t SaveStdCommonSectionA(PkgObject* pkg);
intptr_t LoadStdCommonSectionA(PkgObject* pkg);
intptr_t StdCommonDrawingLoaded(PkgObject* pkg, int32_t flag);

// The blocks of section B on the current stream, whichever package asks (the slots and the
// tests). The reader answers 0 for a section that is not this package's or failed.
int32_t WriteStdCommonSectionB();
int32_t ReadStdCommonSectionB();

// The ACad3 model block (std/common/acad/storage.h); a block that does not hold together fails
// the drawing's read.
int32_t SaveACad3ModelBlock();
int32_t LoadACad3ModelBlock();
void ClearACad3LoadedFlag();

// Slot: the preview entries of StdCommon, only into an empty list.
intptr_t FillStdCommonPreview(PkgObject* pkg, void* list);
