// The series' classes by name. The kernel keeps every class it has found, so a test asks it each
// time: a class record freed and made again (a drawing closed, the classes reset) is never read
// through a stale pointer, and a class whose part of the series is not built answers no object.
#pragma once

#include <cstdint>

struct Snapper;
struct SnapperClass;

// The class of package DravikQ5 (or found through its parents), or null.
SnapperClass* DravikQ5Class(const char* name);
// 1 when the object is an instance of the class or of a subclass; 0 for null or a missing class.
int32_t DravikQ5IsA(const Snapper* obj, const char* name);
// 1 when the object's class is exactly that class.
int32_t DravikQ5IsExactly(const Snapper* obj, const char* name);
