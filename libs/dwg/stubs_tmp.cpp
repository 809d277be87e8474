// The DWG reader and writer follow in the next step; until then a DWG file is not recognised.
#include "libs/dwg/codec.h"
namespace dwg::detail {
bool LooksLikeDwg(const uint8_t*, size_t) { return false; }
Version DwgVersionOf(const uint8_t*, size_t) { return Version::Unknown; }
void ReadDwg(const uint8_t*, size_t, Drawing&, int32_t) { Fail(kNotADrawing, "DWG is not read"); }
void WriteDwg(const Drawing&, Version, const SaveOptions&, Vec<uint8_t>&, SaveReport&)
{
    Fail(kVersionRefused, "DWG is not written");
}
}  // namespace dwg::detail
