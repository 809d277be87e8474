// The external-file user of a surface's texture image.
#include "kernel/custom/surface/texture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"

ZR_SOURCE_NAME("kernel/custom/surface/texture");

const char* const kSurfaceTextureKinds = ".tif;.tiff;.tga;.dib;.bmp;.jpg;.jpeg;.lwi";

namespace {

// "%#llx %s %s" of the owner, its class and the surface, written by hand into a buffer of its
// own (a longer key goes to the heap): a drawing's load makes one key a textured surface, and the
// formatter's general path and a heap block each cost more than the rest of it.
class TextureKey {
public:
    TextureKey(const PropertyHolder* owner, const char* surfaceName)
    {
        const char* className = "";
        if (owner && owner->klass && static_cast<const ClassRecordHead*>(owner->klass)->name)
            className = static_cast<const ClassRecordHead*>(owner->klass)->name;
        char digits[2 + 16];
        char* at = std::end(digits);
        auto address = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(owner));
        do {
            *--at = "0123456789abcdef"[address & 15u];
            address >>= 4;
        } while (address);
        if (owner) {
            *--at = 'x';
            *--at = '0';
        }
        if (!surfaceName) surfaceName = "";
        const std::string_view parts[] = {
            {at, static_cast<size_t>(std::end(digits) - at)}, " ", className, " ", surfaceName};
        size_t bytes = 1;
        for (std::string_view part : parts) bytes += part.size();
        char* to = fixed_;
        if (bytes > sizeof fixed_) {
            spill_.resize(bytes - 1);
            to = spill_.data();
        }
        for (std::string_view part : parts) to = std::copy(part.begin(), part.end(), to);
        if (bytes <= sizeof fixed_) *to = 0;
    }
    const char* c_str() const { return spill_.empty() ? fixed_ : spill_.c_str(); }

private:
    char fixed_[160];
    std::string spill_;
};

Snapper* LiveOwner(PropertyHolder* owner)
{
    auto* obj = static_cast<Snapper*>(owner);
    return obj && IsFullyAlive(obj) ? obj : nullptr;
}

class SurfaceTextureRef : public CExternalFile {
public:
    SurfaceTextureRef(AbsolutePath path, PropertyHolder* owner, const char* surfaceName)
        : CExternalFile(path), owner_(owner), surfaceName_(surfaceName ? surfaceName : "")
    {
    }
    // One a textured surface of every object read: from the surface records' cells.
    static void* operator new(size_t bytes)
    {
        void* block = TakeSurfaceBlock(bytes);
        if (!block) throw std::bad_alloc();
        return block;
    }
    static void operator delete(void* block) { GiveSurfaceBlock(block); }

    int LoadExternalFile(void*) override { return 0; }
    int SaveExternalFile() override { return 0; }
    CExternalFile* CloneExternalFile(void*) override { return nullptr; }
    int64_t GetExternalFileMemSize() override { return 0; }
    void GetExternalFileKey(CStr& key) override
    {
        key = TextureKey(owner_, surfaceName_.c_str()).c_str();
    }
    const char* GetExternalFileKinds() const override { return kSurfaceTextureKinds; }

    // The image moved (an unpacked archive): the surface names the new place.
    void ApplyExternalFile() override
    {
        Snapper* obj = LiveOwner(owner_);
        SurfaceRecord* s = obj ? GetSurface(GetHolderSurfaces(obj), surfaceName_.c_str()) : nullptr;
        if (!s) return;
        DeleteSurfaceMaterialName(s->texture);
        s->texture = NewSurfaceMaterialName(path);
    }

    // The surface dialog on the object, with this surface chosen.
    void EditExternalFile() override
    {
        Snapper* obj = LiveOwner(owner_);
        if (!obj) return;
        SetSurfaceTableCurrent(GetHolderSurfaces(obj), surfaceName_.c_str());
        if (auto select = reinterpret_cast<void (*)(Snapper*, PointValue)>(
                ClassSlots(ObjClass(obj))[kBasicSelect]))
            select(obj, PointValue {0, 0});
        OpenSurfaceDialog();
    }

private:
    PropertyHolder* owner_;
    std::string surfaceName_;
};

// The file a texture path names, absolute: path variables name the file the renderer reads, and
// the list shows that file. A drawing's load registers the same few paths thousands of times, and
// the variables and the folder stay while it runs: the last path's answer is kept for the load.
class TexturePaths {
public:
    const char* Absolute(const char* path)
    {
        const bool loading = IsLoadingDrawing() != 0;
        if (loading && valid_ && load_ == GetLoadSerial() && raw_ == path) return absolute_.c_str();
        char expanded[kPathBufSize];
        const bool plain = !std::strchr(path, '$') && std::strncmp(path, "~\\", 2) != 0 &&
                           std::strlen(path) < kPathBufSize;
        if (!plain) ExpandPathVars(expanded, path);
        const char* file = plain ? path : expanded;
        absolute_ = *file ? MakeAbsolutePath(file) : std::string();
        raw_ = path;
        valid_ = loading;
        load_ = GetLoadSerial();
        return absolute_.c_str();
    }

private:
    std::string raw_, absolute_;
    bool valid_ = false;
    uint32_t load_ = 0;
};
TexturePaths gPaths;

}  // namespace

int32_t RegisterTextureUser(const char* path, PropertyHolder* owner, const char* surfaceName)
{
    if (!path) return 0;
    auto* user = new SurfaceTextureRef({gPaths.Absolute(path)}, owner, surfaceName);
    if (RegisterExternalFile(user)) return 1;
    delete user;
    return 0;
}

int32_t UnregisterTextureUser(PropertyHolder* owner, const char* surfaceName)
{
    CExternalFile* user = UnregisterExternalFileByKey(TextureKey(owner, surfaceName).c_str());
    if (!user) return 0;
    delete user;
    return 1;
}
