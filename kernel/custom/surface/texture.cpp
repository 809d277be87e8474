// The external-file user of a surface's texture image.
#include "kernel/custom/surface/texture.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"

ZR_SOURCE_NAME("kernel/custom/surface/texture");

const char* const kSurfaceTextureKinds = ".tif;.tiff;.tga;.dib;.bmp;.jpg;.jpeg;.lwi";

namespace {

// "%#llx %s %s" of the owner, its class and the surface, written by hand: a drawing's load makes
// one key a textured surface, and the formatter's general path costs more than the rest of it.
std::string KeyOf(const PropertyHolder* owner, const char* surfaceName)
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
    std::string key;
    const size_t classBytes = std::strlen(className);
    const size_t surfaceBytes = surfaceName ? std::strlen(surfaceName) : 0;
    key.reserve(static_cast<size_t>(std::end(digits) - at) + 2 + classBytes + surfaceBytes);
    key.append(at, std::end(digits));
    key += ' ';
    key.append(className, classBytes);
    key += ' ';
    if (surfaceName) key.append(surfaceName, surfaceBytes);
    return key;
}

Snapper* LiveOwner(PropertyHolder* owner)
{
    auto* obj = static_cast<Snapper*>(owner);
    return obj && IsFullyAlive(obj) ? obj : nullptr;
}

class SurfaceTextureRef : public CExternalFile {
public:
    SurfaceTextureRef(const char* path, PropertyHolder* owner, const char* surfaceName)
        : CExternalFile(path), owner_(owner), surfaceName_(surfaceName ? surfaceName : "")
    {
    }

    int LoadExternalFile(void*) override { return 0; }
    int SaveExternalFile() override { return 0; }
    CExternalFile* CloneExternalFile(void*) override { return nullptr; }
    int64_t GetExternalFileMemSize() override { return 0; }
    void GetExternalFileKey(CStr& key) override { key = KeyOf(owner_, surfaceName_.c_str()).c_str(); }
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

}  // namespace

int32_t RegisterTextureUser(const char* path, PropertyHolder* owner, const char* surfaceName)
{
    // Path variables name the file the renderer reads; the list shows that file. A path without
    // any is taken as it is: a drawing's load registers thousands.
    char expanded[kPathBufSize];
    const bool plain = path && !std::strchr(path, '$') && std::strncmp(path, "~\\", 2) != 0 &&
                       std::strlen(path) < kPathBufSize;
    if (!plain) ExpandPathVars(expanded, path);
    auto* user = new SurfaceTextureRef(plain ? path : expanded, owner, surfaceName);
    if (RegisterExternalFile(user)) return 1;
    delete user;
    return 0;
}

int32_t UnregisterTextureUser(PropertyHolder* owner, const char* surfaceName)
{
    CExternalFile* user = UnregisterExternalFileByKey(KeyOf(owner, surfaceName).c_str());
    if (!user) return 0;
    delete user;
    return 1;
}
