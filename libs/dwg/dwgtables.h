// The dimension style's variables in DWG R13 to 2000: their order, types and DXF groups, for the
// DIMSTYLE records the reader and the writer walk alike.
#pragma once

#include "libs/dwg/bits.h"

#include <functional>

namespace dwg::detail {

void ReadDimStyleValues(BitReader& r, BitReader& h, Version v, DimStyle& s, Handle own,
                        const std::function<Str(const Str&)>& text);
// The handles go into `handles` (code, value) for the handle stream.
void WriteDimStyleValues(BitWriter& w, Vec<std::pair<uint8_t, Handle>>& handles, Version v,
                         const DimStyle& s, Handle defaultStyle);

}  // namespace dwg::detail
