#include "libs/dwg/codec.h"
namespace dwg::detail {
bool LooksLikeDwg(const uint8_t*, size_t) { return false; }
Version DwgVersionOf(const uint8_t*, size_t) { return Version::Unknown; }
void ReadDwg(const uint8_t*, size_t, Drawing&, int32_t) { Fail(kNotADrawing, "x"); }
void WriteDwg(const Drawing&, Version, const SaveOptions&, Vec<uint8_t>&, SaveReport&)
{
    Fail(kNotADrawing, "x");
}
bool LooksLikeDxf(const uint8_t*, size_t) { return false; }
void ReadDxf(const uint8_t*, size_t, Drawing&, int32_t) { Fail(kNotADrawing, "x"); }
void WriteDxf(const Drawing&, Version, const SaveOptions&, Vec<uint8_t>&, SaveReport&)
{
    Fail(kNotADrawing, "x");
}
void WriteDxb(const Drawing&, Vec<uint8_t>&, SaveReport&) { Fail(kNotADrawing, "x"); }
}  // namespace dwg::detail
