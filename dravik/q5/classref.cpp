// The series' classes by name.
#include "dravik/q5/classref.h"

#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

// Looks the class up by name on every call and holds no pointer between calls; the two tests then
// compare the object with what was found, and answer 0 for a null object or an unknown name.
SnapperClass* DravikQ5Class(const char* name)
{
    return static_cast<SnapperClass*>(GetClass("DravikQ5", name));
}

int32_t DravikQ5IsA(const Snapper* obj, const char* name)
{
    if (!obj || !obj->klass) return 0;
    SnapperClass* klass = DravikQ5Class(name);
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t DravikQ5IsExactly(const Snapper* obj, const char* name)
{
    if (!obj || !obj->klass) return 0;
    SnapperClass* klass = DravikQ5Class(name);
    return klass && reinterpret_cast<const void*>(obj->klass) == klass ? 1 : 0;
}
