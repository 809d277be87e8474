// Pictures loaded once and shared: each DIB is kept under its lower-case name with a count of
// users, reloaded when its file changed on disk, and its listeners told. "#123" names the
// program's bitmap resource 123, anything else a file.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/core/listener.h"

// BMP and DIB files are read directly; kind 1 reads any other image the rendering kit reads, and
// so does kind 0 once the kit's reader is registered.
int32_t LoadPicture(char* name, int32_t kind);
void PutPicture(char* name, DibHandle dib, int32_t lower);
DibHandle GetPicture(char* name, int32_t lower);
int32_t IsPictureCached(char* name, int32_t lower);
void AddPictureRef(char* name, int32_t lower);
void ReleasePicture(char* name, int32_t lower);
void ReloadPicture(char* name, int32_t kind);
int32_t AddPictureListener(char* name, void* data, ListenerFn callback);
int32_t RemovePictureListener(char* name, void* data, ListenerFn callback);
void ClearPictureCache();
// The user count of a cached picture, 0 when not cached.
int32_t GetPictureRefCount(const char* name);

// The rendering kit's image reader (kind 1); the 3D kernel registers it. Without one, kind 1
// reads BMP files as kind 0 does.
typedef DibHandle (*KitImageReader)(const char* path);
void SetKitImageReader(KitImageReader reader);
