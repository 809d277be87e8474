// The kit's handles: 32-bit ids into one table of objects, tagged with the object's kind, never
// pointers. An id is kind (bits 27-31), generation (bits 19-26) and slot (bits 0-18); a freed
// slot's generation moves on, so an old id stays invalid. Objects are counted references:
// Release of the last one frees the object, whose destructor gives back what it held (by id, so
// a child destroyed too often just answers a status later). Terminate frees everything.
#pragma once

#include <cstdint>
#include <memory>

#include "libs/lads/lads.h"

namespace lads {

enum class Kind : uint8_t {
    None = 0,
    Primitive,
    PrimitiveList,
    Material,
    Shader,
    ShaderList,
    Transform,
    Refinement,
    Contents,
    File,
    Image,
    Driver,
    ScreenBuffer,
    Interface,
    Extra1,  // free for the drivers and renderers
    Extra2,
    Count
};

struct Object {
    virtual ~Object() = default;
    uint32_t refs = 1;
    LtHandle self = 0;
    // Objects come and go by the ten thousand in a scene: their memory is kept for reuse.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
};

// Registers a new object with one reference; 0 when the table is full or the kit is not started.
LtHandle AddObject(Kind kind, std::unique_ptr<Object> object);
// The object of a live handle of that kind, or null.
Object* FindObject(Kind kind, LtHandle handle);
template <class T> T* Find(LtHandle handle)
{
    return static_cast<T*>(FindObject(T::kKind, handle));
}
Kind KindOf(LtHandle handle);  // of a live handle; Kind::None otherwise
bool Retain(LtHandle handle);
// Gives back one reference; false for a handle that is not live.
bool Release(LtHandle handle);
uint32_t LiveObjects(Kind kind);

// Whether the kit runs: between LiInstallModules and LiZrTerminate.
bool IsInstalled();
void InstallSession();
// Frees every object and stops the kit.
void TerminateSession();

}  // namespace lads
