// Texts between the code pages drawings are written in and the one the program holds them in.
// A character the target cannot hold becomes the \U+XXXX escape that drawings use themselves,
// and such escapes become characters again where the target has them.
#pragma once

#include "libs/dwg/alloc.h"

#include <cstdint>

namespace dwg {

constexpr int32_t kUtf8 = 65001;

// "ANSI_1252" -> 1252, "DOS850" -> 850, "UTF-8" -> 65001; 0 when unknown.
int32_t CodePageFromDxfName(const char* name, size_t length);
// 1252 -> "ANSI_1252", 437 -> "DOS437".
Str DxfCodePageName(int32_t codePage);
// The code page numbers of the DWG header (30 ANSI_1252 ...) and back; 0 when unknown.
int32_t CodePageFromDwgNumber(int32_t number);
int32_t DwgNumberFromCodePage(int32_t codePage);
bool IsKnownCodePage(int32_t codePage);

// Appends the text, converted, to `out`.
void ConvertText(const char* text, size_t length, int32_t from, int32_t to, Str* out);

}  // namespace dwg
