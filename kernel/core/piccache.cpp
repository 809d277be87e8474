#include "kernel/core/piccache.h"

#include <cstdlib>
#include <cstring>

#include "kernel/basic/cstr.h"
#include "kernel/basic/file.h"
#include "kernel/basic/hash.h"
#include "kernel/rswidget/rswidget.h"

namespace {

struct PictureEntry {
    DibHandle dib;
    int32_t count;
    int64_t fileTime;
    ListenerSet* listeners;
};

StrHash* gPictures = nullptr;
KitImageReader gKitReader = nullptr;

bool IsResourceName(const char* name) { return name[0] == '#'; }

void Lower(char* name, int32_t lower)
{
    if (lower && name) ToLowerStr(name, name);
}

PictureEntry* Find(const char* name)
{
    return gPictures && name ? reinterpret_cast<PictureEntry*>(GetStrHash(gPictures, name))
                             : nullptr;
}

// A BMP or DIB file is read directly whatever the kind; kind 1 sends every other file to the
// kit, and so does kind 0 once the kit's reader is there: a JPEG shown by a graph's picture node
// (kind 0) is read again through it when its file changes.
bool IsBmpName(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    return dot && (_stricmp(dot, ".bmp") == 0 || _stricmp(dot, ".dib") == 0);
}

DibHandle Read(const char* name, int32_t kind)
{
    if (IsResourceName(name)) return ZrLoadDIBResource(atoi(name + 1));
    if (gKitReader && (kind == 1 || !IsBmpName(name))) return gKitReader(name);
    return ZrLoadDIB(name);
}

int64_t FileTimeOf(const char* name) { return IsResourceName(name) ? 0 : GetFileMTime(name); }

void Tell(PictureEntry* entry, char* name)
{
    if (entry->listeners) CallListeners(entry->listeners, name);
}

}  // namespace

void SetKitImageReader(KitImageReader reader) { gKitReader = reader; }

int32_t LoadPicture(char* name, int32_t kind)
{
    if (!name || !*name) return 0;
    // A picture on another computer shows as missing until the user agreed to read it.
    if (!IsResourceName(name) && !MayReadNamedFile(name)) return 0;
    Lower(name, 1);
    PictureEntry* entry = Find(name);
    if (entry && (IsResourceName(name) || entry->fileTime >= FileTimeOf(name))) {
        entry->count++;
        return 1;
    }
    if (entry) {
        entry->count++;
        ReloadPicture(name, kind);
        return 1;
    }
    DibHandle dib = Read(name, kind);
    if (!dib) return 0;
    PutPicture(name, dib, 0);
    entry = Find(name);
    entry->fileTime = FileTimeOf(name);
    Tell(entry, name);
    return 1;
}

void PutPicture(char* name, DibHandle dib, int32_t lower)
{
    if (!name || !*name) return;
    Lower(name, lower);
    if (!gPictures) gPictures = NewHash(8);
    if (PictureEntry* entry = Find(name)) {
        entry->count++;
        return;
    }
    PutStrHash(gPictures, name, reinterpret_cast<intptr_t>(new PictureEntry {dib, 1, 0, nullptr}));
}

DibHandle GetPicture(char* name, int32_t lower)
{
    Lower(name, lower);
    PictureEntry* entry = Find(name);
    return entry ? entry->dib : nullptr;
}

int32_t IsPictureCached(char* name, int32_t lower)
{
    Lower(name, lower);
    return Find(name) ? 1 : 0;
}

void AddPictureRef(char* name, int32_t lower)
{
    Lower(name, lower);
    if (PictureEntry* entry = Find(name)) entry->count++;
}

void ReleasePicture(char* name, int32_t lower)
{
    if (!name || !*name) return;
    Lower(name, lower);
    PictureEntry* entry = Find(name);
    if (!entry || --entry->count > 0) return;
    RemoveStrHash(gPictures, name);
    ZrFreeDIB(entry->dib);
    DeleteListenerSet(entry->listeners);
    delete entry;
}

void ReloadPicture(char* name, int32_t kind)
{
    PictureEntry* entry = Find(name);
    if (!entry) return;
    ZrFreeDIB(entry->dib);
    entry->dib = Read(name, kind);
    entry->fileTime = FileTimeOf(name);
    Tell(entry, name);
}

int32_t AddPictureListener(char* name, void* data, ListenerFn callback)
{
    if (!name || !*name) return 0;
    ToLowerStr(name, name);
    if (!Find(name) && !LoadPicture(name, 0)) return 0;
    PictureEntry* entry = Find(name);
    if (!entry->listeners) entry->listeners = NewListenerSet();
    AddListener(entry->listeners, data, callback);
    return 1;
}

int32_t RemovePictureListener(char* name, void* data, ListenerFn callback)
{
    if (!name) return 0;
    ToLowerStr(name, name);
    PictureEntry* entry = Find(name);
    return entry && entry->listeners ? RemoveListener(entry->listeners, data, callback) : 0;
}

void ClearPictureCache()
{
    if (!gPictures) return;
    for (int b = 0; b <= gPictures->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(gPictures->buckets[b]); e; e = e->next) {
            auto* entry = reinterpret_cast<PictureEntry*>(e->value);
            ZrFreeDIB(entry->dib);
            DeleteListenerSet(entry->listeners);
            delete entry;
        }
    DeleteStrHash(gPictures);
    gPictures = nullptr;
}

int32_t GetPictureRefCount(const char* name)
{
    PictureEntry* entry = Find(name);
    return entry ? entry->count : 0;
}

// The layout's picture canvases show the shared pictures from the program's start.
[[maybe_unused]] static const bool kRSPictureSourceRegistered = [] {
    SetRSPictureSource({&LoadPicture, &GetPicture, &ReleasePicture});
    return true;
}();
