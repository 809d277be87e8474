// DWG of Release 12 and older: the releases whose files are one header, sections of entity
// records and fixed-size table records (AC2.10 to AC1009), read, and Release 12 (AC1009)
// written.
#pragma once

#include "libs/dwg/codec.h"

namespace dwg::detail {

// Whether a release is one the reader of Release 12 and older reads.
bool IsOldDwg(Version v);
void ReadOldDwg(const uint8_t* bytes, size_t length, Drawing& d, int32_t codePage);
void WriteDwgR12(const Drawing& d, const SaveOptions& o, Vec<uint8_t>& out, SaveReport& report);

}  // namespace dwg::detail
