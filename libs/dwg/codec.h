// Inside the codec: the readers and writers of each format and the way they fail. A reader or
// writer throws Failure (or std::bad_alloc) and the entry points of toolkit.cpp turn it into
// the last error.
#pragma once

#include "libs/dwg/toolkit.h"

namespace dwg::detail {

struct Failure {
    Error code;
    Version version;
    char text[240];
};
[[noreturn]] void Fail(Error code, const char* format, ...);
[[noreturn]] void Refuse(Version version);

constexpr double kPi = 3.14159265358979323846;

// Nesting of blocks, dictionaries and sequences is followed at most this deep.
constexpr int kMaxDepth = 64;

bool LooksLikeDxf(const uint8_t* bytes, size_t length);
bool LooksLikeDwg(const uint8_t* bytes, size_t length);
Version DwgVersionOf(const uint8_t* bytes, size_t length);

void ReadDxf(const uint8_t* bytes, size_t length, Drawing& d, int32_t codePage);
void ReadDwg(const uint8_t* bytes, size_t length, Drawing& d, int32_t codePage);
void WriteDxf(const Drawing& d, Version v, const SaveOptions& o, Vec<uint8_t>& out,
              SaveReport& report);
void WriteDxb(const Drawing& d, Vec<uint8_t>& out, SaveReport& report);
void WriteDwg(const Drawing& d, Version v, const SaveOptions& o, Vec<uint8_t>& out,
              SaveReport& report);

// The DXF THUMBNAILIMAGE and the DWG preview as a BMP file: a device-independent bitmap gets
// its file header.
void BmpFromDib(const uint8_t* dib, size_t length, Vec<uint8_t>& bmp);

void Count(OrderedMap<Str, int32_t>& counts, const char* name);

}  // namespace dwg::detail
