// The product's part of a drawing file's preview: the version and creator items it stores when a
// drawing is saved, the lines it makes of them when a file dialog reads them back, and the
// picture of an object's group for a saved group.
#pragma once

#include <cstdint>

#include "kernel/basic/hash.h"
#include "kernel/pkg/pkg.h"

struct Snapper;
struct strpseq;

// Product data version written into every drawing, and the version of the product's light
// edition shown at the fixed user level.
constexpr int32_t DravikMainVersion = 652;
constexpr int32_t DravikLightVersion = 520;

// Preview items of the product: the system name, the data version, then each key followed by its
// value.
void DravikPutPreviewInfo(strpseq* list);
// Turns the items read from a file into display lines of their keys; a list of another product
// keeps none of its texts.
void DravikFormatPreviewInfo(strpseq* list);
// Slot: an empty list is filled, a list read from a file is formatted.
intptr_t DravikFillPreviewData(PkgObject* pkg, void* list);

// The fully alive members of the object's connected group with the groups of their referenced
// objects; a new set (DeleteHash), null for no object.
HashSet* DravikCollectPreviewObjects(Snapper* obj);
// Slot: writes the picture of the object's group into the file; 0 when no object was given.
intptr_t DravikGatherPreviewObjects(PkgObject* pkg, const char* file, void* obj);

// The format's first "%s" takes the value; "%%" gives "%"; any other "%" stays as it is, so a
// format from the resources can never read arguments that are not there.
void DravikFormatWithValue(char* buffer, int32_t size, const char* format, const char* value);
