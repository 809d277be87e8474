// Shared 3D states: named renderer materials built once per package and name by a registered
// constructor and handed to every caller until the next 3D reset, with see-through variants;
// the kernel's 67 named materials under the root package (the empty name); and unshared states
// of an RGB colour or a picture file.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/t3d/material3d.h"

// mode 1 asks for the see-through variant, 0 for the normal one.
typedef State3D* (*State3DConstructor)(int32_t mode);

// The shared record: callers never free it.
State3D* FindState3D(const char* package, const char* name, int32_t flag);
void PutPrimState3D(Obj3D primitive, const char* package, const char* name, int32_t flag);
void PutState3DConstructor(const char* package, const char* name, State3DConstructor constructor);
int32_t IsSharedState3D(const State3D* state);
void SetSeeThrough3D(int32_t flag);
int32_t IsSeeThrough3D();

void InitStates3D();
void FreeStates3D();
void DeleteStateTables3D();

// The names of the kernel's states in the order they are registered, and their count.
const char* const* GetNamedStates3D(int32_t* count);

// Unshared states.
State3D* NewRgbStateWith3D(int32_t red, int32_t green, int32_t blue, const char* transparency,
                           const char* reflectance, const char* displacement);
State3D* NewRgbState3D(int32_t red, int32_t green, int32_t blue);
State3D* NewRgbWordState3D(rgb colour);
State3D* NewRgbWordStateWith3D(rgb colour, const char* transparency, const char* reflectance,
                               const char* displacement);
State3D* NewTextureState3D(int32_t mode, const char* imageFile);
State3D* NewImageState3D(int32_t mode, int32_t inTextureFolder, const char* imageFile);
void ApplySeeThrough3D(int32_t mode, State3D* state);
