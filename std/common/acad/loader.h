// Reading a DWG or DXF file through the codec into the ACad3 model: the file's tables are
// registered (kept or replacing items of the same name), its blocks and model space become
// entity records, its active viewport is kept, and its external references are followed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "std/common/acad/model.h"

namespace dwg {
struct Drawing;
}

// The notices of a load go here (caption and text as shown); tests put a recorder in place.
// Null: the program's notice box.
using ACad3NoticeFn = void (*)(const char* caption, const char* text, int32_t icon);
void SetACad3NoticeSink(ACad3NoticeFn sink);
void ShowACad3Notice(const char* captionKey, const std::string& text, int32_t icon);

// Reads a file into `data` (its old entities replaced); 1 on success. An empty path or a file
// the codec cannot read gives a notice and leaves `data` as it was.
int32_t LoadACad3File(const char* path, int32_t linked, ACad3Data* data);
// Fills `data` from an opened drawing.
void LoadACad3IntoData(dwg::Drawing* drawing, ACad3Data* data, const char* path, int32_t linked);
// The model-space entities of a drawing (and of the references it names); registers its tables.
ACad3Ents LoadACad3Drawing(dwg::Drawing* drawing, ACad3DrawingRec* record);
// Reads a linked drawing's file again, also from beside the program drawing being opened
// (`beside`: its folder, or null); 1 on success.
int32_t ReloadLinkedACad3Data(ACad3Data* data, const char* beside);

// Names the name map leaves out (the same rule as IsUsableItemName's, turned over).
int32_t IsAnonymousName(const char* name);
// Byte order of layer names, each without one leading '-' (turned over when not ascending); of
// two names equal so, the one with the '-' comes after.
int CompareLayerNames(const char* a, const char* b, int32_t ascending);
