// The texture space dialog (popup "SurfaceTextureSpace" of "ZR"): how a texture is laid onto the
// current surface of the surface dialog: the default mapping of the applying code or one of its
// own, the mapping kind and every kind's parameters. It edits the surface's texture-space record
// in place and tells its caller through the argument "use" whether anything changed.
#pragma once

#include <string>

void OpenTextureSpaceDialog();
void ReopenTextureSpaceDialog(double x, double y, float width, float height);
// A number as the fields show it: in the language's form, with at least two decimals and as
// many more as reading it back needs to give the same value (for a single float when asked).
std::string TextureSpaceNumberText(double value, bool single);
