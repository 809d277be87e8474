// Materials on primitives: a renderer material built from four shader names and kept in a
// State3D record (entered in the material table so that a primitive's record can be found from
// its material), shader arguments set on it, given to primitives, its average colour as an rgb,
// texture spaces, and the direct builders of the 3D import.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/t3d/lwdll.h"

// A renderer primitive's handle; 0 is no object.
typedef LtHandle Obj3D;

struct State3D {
    LtHandle material;
    char* name;     // owned
    char* package;  // owned
};

State3D* NewMaterial3D(const char* colour, const char* transparency, const char* reflectance,
                       const char* displacement);
State3D* RegisterMaterial3D(LtHandle material);
State3D* NewState3D(LtHandle material);
void DestroyMaterial3D(State3D* state);
void FreeState3D(State3D* state);
void PutStateName3D(State3D* state, const char* name);

// Arguments of the state's shaders, each checked against the shader's range.
void PutColourArgColour3D(State3D* state, const char* argument, double r, double g, double b);
void PutColourArgFloat3D(State3D* state, const char* argument, double value);
void PutColourArgString3D(State3D* state, const char* argument, const char* value);
void PutColourArgVector3D(State3D* state, const char* argument, double x, double y, double z);
void PutColourArgPoint3D(State3D* state, const char* argument, double x, double y, double z);
void PutTransparencyArgColour3D(State3D* state, const char* argument, double r, double g, double b);
void PutReflectanceArgColour3D(State3D* state, const char* argument, double r, double g, double b);
void PutReflectanceArgFloat3D(State3D* state, const char* argument, double value);
void PutDisplacementArgFloat3D(State3D* state, const char* argument, double value);

// Arguments of any shader (texture spaces).
void PutShaderArgFloat3D(LtHandle shader, const char* argument, double value);
void PutShaderArgVector3D(LtHandle shader, const char* argument, double x, double y, double z);
void PutShaderArgPoint3D(LtHandle shader, const char* argument, double x, double y, double z);

LtHandle NewTextureSpace3D(const char* name);
void PutPrimTextureSpace3D(Obj3D primitive, LtHandle textureSpace);

// Gives the primitive the state's material (a null state: no material).
void PutPrimMaterial3D(Obj3D primitive, const State3D* state);
State3D* GetPrimState3D(Obj3D primitive);
int32_t HasDefaultMaterial3D(Obj3D primitive);
// The material that fresh primitives have: 1 and the material once PutPrimMaterial3D has seen
// one, 0 before.
int32_t GetDefaultMaterial3D(LtHandle* material);
// 1 when the material belongs to a State3D of NewMaterial3D.
int32_t IsRegisteredMaterial3D(LtHandle material);

// The average colour, each component times 255 truncated; 0 and out untouched for no material.
int32_t GetMaterialRGB3D(LtHandle material, rgb* out);
int32_t GetPrimRGB3D(Obj3D primitive, rgb* out);

// The 3D import's builders. colours: three colours of three floats (unused, material colour,
// specular colour).
void PutPrimPhong3D(Obj3D primitive, const float* colours, double specular, double exponent);
rgb GetPhongRGB3D(const float* colours, double specular, double exponent);
void PutPrimCoverage3D(Obj3D primitive, double coverage);
void PutPrimImage3D(Obj3D primitive, const char* imageFile);

// Every registered material and its record, for the release at the 3D reset: fn for each;
// then the table is dropped and the default material forgotten (ReleaseMaterials3D).
void ForEachMaterial3D(void (*fn)(State3D* state, void* data), void* data);
void ForgetMaterials3D();
