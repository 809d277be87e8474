// The header variables of DWG files R13 to 2000, in the order the header section holds them,
// with their types, the releases that have them and what a new drawing gives them. Reader and
// writer walk the same table.
#pragma once

#include "libs/dwg/bits.h"

namespace dwg::detail {

// The handles of the objects every DWG file has; the header points to them.
enum HeaderObject : uint8_t {
    kCurrentViewport,
    kBlockControl,
    kLayerControl,
    kStyleControl,
    kLineTypeControl,
    kViewControl,
    kUcsControl,
    kViewportControl,
    kAppIdControl,
    kDimStyleControl,
    kViewportEntityControl,
    kGroupDictionary,
    kMLineStyleDictionary,
    kNamedObjects,
    kLayoutDictionary,
    kPlotSettingsDictionary,
    kPlotStyleDictionary,
    kMaterialDictionary,  // 2004
    kColorDictionary,     // 2004
    kPaperSpaceBlock,
    kModelSpaceBlock,
    kByLayer,
    kByBlock,
    kContinuous,
    kHeaderObjects,
};

// What the header names by handle: the current layer, styles and the like, taken by name into
// the model's header (`$CLAYER` ...), and the objects above.
struct HeaderHandles {
    Handle object[kHeaderObjects] = {};
    Vec<std::pair<Str, Handle>> named;  // "$CLAYER" and the handle it gives
    Handle seed = 0;
};

// Line weights as DWG files hold them: an index for 1/100 mm values, 29 to 31 for by layer,
// by block and the default.
int16_t LineWeightFromIndex(int index);
int LineWeightIndex(int16_t weight);
// Whether a DXF group holds an integer.
bool TypeOfCodeIsInt(int code);

// A colour of the header or of an object that is no entity: in 2004 an index, the colour
// method with its value, and names.
int16_t ReadObjectColor(BitReader& r, bool r2004);
void WriteObjectColor(BitWriter& w, int16_t color, bool r2004);

// Reads the variables of the header section into the model's header.
// 2007 gives the handles in a stream of their own.
void ReadHeaderVariables(BitReader& r, Version v, Drawing& d, HeaderHandles& handles,
                         BitReader* handleStream = nullptr);
// Writes them: the model's values where it has them, else the ones of a new drawing; `named`
// gives the handle of each name-valued variable; 2007 puts the handles in a stream of their own.
void WriteHeaderVariables(BitWriter& w, Version v, const Drawing& d, const HeaderHandles& handles,
                          BitWriter* handleStream = nullptr);

}  // namespace dwg::detail
