// The product's data in a drawing file: its data version in the first package section, and in
// the second the version again, the quotation's adjustments (dravik/main/adjust), its customer
// and conditions (dravik/main/quotehead), its price list and the print settings of the package
// object. The print settings are
// properties of the package object (DravikMain:property(drwCopies) ...) that answer the package
// class's defaults until a drawing stores its own.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/pkg/pkg.h"

struct DravikDrawingData {
    // The price list the drawing was read with (written: the selected one).
    std::string priceList;
};

// Stored texts longer than this are cut there; the rest is still read past.
constexpr int32_t kDravikStoredTextSize = 400;

// The stream's next string of any length, read whole; false when it does not read.
bool DravikGetWholeStr(std::string* text);

DravikDrawingData& DravikCurrentDrawingData();
// A new drawing starts with no adjustments, the default print settings and the current data
// version; it keeps the quotation's head.
void DravikResetDrawingData();

// The data version the series read their objects with: the file's while a drawing is read,
// otherwise the current one.
int32_t DravikGetLoadVersion();
// The version the sections read last, also outside a read; back to the current one when a read
// ends.
int32_t DravikSectionLoadVersion();

// Section slots: the package registered as "DravikMain" writes and reads; any other writes
// nothing, reads nothing and answers 1.
intptr_t DravikSaveVersionSection(PkgObject* pkg);
intptr_t DravikLoadVersionSection(PkgObject* pkg);
intptr_t DravikSaveDataSection(PkgObject* pkg);
// 0 when the print settings' logo text does not read.
intptr_t DravikLoadDataSection(PkgObject* pkg);
// Slot: a read has ended (objects in, or pasted).
intptr_t DravikDrawingLoaded(PkgObject* pkg, int32_t flag);
