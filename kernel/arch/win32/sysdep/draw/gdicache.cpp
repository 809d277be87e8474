// The GDI object cache: fonts shared by the controls under a key of face, style and size,
// counted by use. Brushes are looked up by colour but never put in, so those look-ups find none.
#include "kernel/arch/win32/sysdep/draw/gdicache.h"

#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/gdicache");

namespace {

const char* const kSrc = "kernel/arch/win32/sysdep/gdicache";

struct CacheEntry {
    void* object;  // owned
    int32_t uses;
};

std::unordered_map<std::string, CacheEntry>* gCache = nullptr;

CacheEntry* Find(const char* key)
{
    if (!gCache || !key) return nullptr;
    auto it = gCache->find(key);
    return it == gCache->end() ? nullptr : &it->second;
}

}  // namespace

void* PutGDIObjCache(const char* key, void* object)
{
    if (!key) return nullptr;
    if (!gCache) gCache = new std::unordered_map<std::string, CacheEntry>();
    if (CacheEntry* e = Find(key)) {
        e->uses++;
        return e->object;
    }
    (*gCache)[key] = CacheEntry {object, 1};
    return object;
}

int HasGDIObjCache(const char* key) { return Find(key) ? 1 : 0; }

void* GetGDIObjCache(const char* key)
{
    CacheEntry* e = Find(key);
    return e ? e->object : nullptr;
}

int GDIObjCacheUses(const char* key)
{
    CacheEntry* e = Find(key);
    return e ? e->uses : 0;
}

int ReleaseGDIObjCache(const char* key)
{
    if (!gCache || !key) return 0;
    CacheEntry* e = Find(key);
    if (!e || e->uses <= 0) {
        if (IsDeveloper())
            ZR_ERROR_AS(kSrc, "ERROR", "Out ot sync call to ReleaseGDIObjCache: key %s", key);
        return 0;
    }
    if (--e->uses == 0) {
        if (e->object) DeleteObject(static_cast<HGDIOBJ>(e->object));
        gCache->erase(key);
    }
    return 0;
}

void FreeGDIObjCache()
{
    // The objects stay with their users until the process ends; only the table goes.
    delete gCache;
    gCache = nullptr;
}

const char* GDIFontKey(FontWord font, int size)
{
    static char key[20];
    mSafeSPrintfAt(kSrc, __LINE__, key, sizeof key, "hfont_%02d_%d_%d_%03d",
                   int(int16_t(font & 0xFFFF)), GetFontBold(font) ? 1 : 0,
                   GetFontItalic(font) ? 1 : 0, size);
    return key;
}

const char* GDIBrushKey(rgb color)
{
    static char key[20];
    mSafeSPrintfAt(kSrc, __LINE__, key, sizeof key, "hbrush_%03d_%03d_%03d", GetRgbRed(color),
                   GetRgbGreen(color), GetRgbBlue(color));
    return key;
}

HFONT__* GetCachedFont(FontWord font, int size)
{
    const char* key = GDIFontKey(font, size);
    HFONT made = nullptr;
    if (!HasGDIObjCache(key)) made = ZrCreateFontUnrotated(font, ScrnCellToTextHeight(size), 0);
    return static_cast<HFONT>(PutGDIObjCache(key, made));
}

void ReleaseCachedFont(FontWord font, int size) { ReleaseGDIObjCache(GDIFontKey(font, size)); }

HBRUSH__* GetCachedBrush(rgb color)
{
    if (GetRgbKind(color) == RgbKindDefault) return nullptr;
    return static_cast<HBRUSH>(GetGDIObjCache(GDIBrushKey(color)));
}

void ReleaseCachedBrush(rgb color)
{
    if (GetRgbKind(color) != RgbKindDefault) ReleaseGDIObjCache(GDIBrushKey(color));
}
