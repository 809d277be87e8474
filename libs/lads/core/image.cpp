#include "libs/lads/core/image.h"

#include <map>
#include <mutex>

#include "libs/lads/core/handles.h"
#include "libs/lads/core/registry.h"

namespace lads {
namespace {

struct ImageObject : Object {
    static constexpr Kind kKind = Kind::Image;
    std::shared_ptr<const Image> image;
};

// Renderers read textures from their worker threads.
std::mutex& TextureLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::shared_ptr<const Image>>& Textures()
{
    static std::map<std::string, std::shared_ptr<const Image>> textures;
    return textures;
}

std::shared_ptr<const Image> Read(const char* path)
{
    ImageReader reader = GetImageReader();
    if (!reader || !path || !*path) return nullptr;
    auto image = std::make_shared<Image>();
    if (!reader(path, *image) || image->width == 0 || image->height == 0 ||
        (image->channels != 1 && image->channels != 3 && image->channels != 4) ||
        image->pixels.size() != size_t(image->width) * image->height * image->channels)
        return nullptr;
    return image;
}

}  // namespace

LtHandle AddImage(std::shared_ptr<const Image> image)
{
    if (!image) return 0;
    auto object = std::make_unique<ImageObject>();
    object->image = std::move(image);
    return AddObject(Kind::Image, std::move(object));
}

LtHandle ReadImageHandle(const char* path)
{
    if (!IsInstalled()) return 0;
    return AddImage(Read(path));
}

LtStatus DestroyImageHandle(LtHandle image)
{
    if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
    return Find<ImageObject>(image) && Release(image) ? LI_STATUS_OK : LI_STATUS_INVALID_CALL;
}

std::shared_ptr<const Image> FindImage(LtHandle image)
{
    ImageObject* object = Find<ImageObject>(image);
    return object ? object->image : nullptr;
}

std::shared_ptr<const Image> TextureImage(const std::string& path)
{
    std::lock_guard<std::mutex> hold(TextureLock());
    auto it = Textures().find(path);
    if (it != Textures().end()) return it->second;
    // An unreadable picture is remembered as such, so it is not read again for every pixel.
    auto image = Read(path.c_str());
    Textures()[path] = image;
    return image;
}

void ClearImages()
{
    std::lock_guard<std::mutex> hold(TextureLock());
    Textures().clear();
}

}  // namespace lads
