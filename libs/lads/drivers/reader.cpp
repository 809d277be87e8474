// The kit's picture reader: LiImageRead and the pictures of image textures are read by the
// picture library (TGA, BMP, JPEG, TIFF, LWI, whatever the file's name says).
#include "libs/lads/core/image.h"
#include "libs/lads/core/registry.h"
#include "libs/picture/picture.h"

namespace lads {
namespace {

bool ReadPicture(const char* path, Image& out)
{
    picture::Picture p;
    std::string why;
    if (!path || !picture::ReadPictureFile(path, p, &why)) return false;
    out.width = p.width;
    out.height = p.height;
    out.channels = p.channels;
    out.pixels = std::move(p.pixels);
    return true;
}

[[maybe_unused]] const bool kReaderRegistered = SetImageReader(&ReadPicture);

}  // namespace
}  // namespace lads
