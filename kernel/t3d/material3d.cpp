// Materials on primitives.
#include "kernel/t3d/material3d.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/hash.h"

// Builds renderer materials out of kit shaders and ties them to State3D records, using LW_CALL for
// the kit calls. A record enters the table under its material handle, or a side list when that
// handle is 0, so that GetPrimState3D can go from a primitive to its record. Shaders follow one
// pattern: create or fetch, set arguments, put into the material, give the own reference back. The
// phong, coverage and image builders work on primitives directly and enter nothing in the table.
// At a reset the records are released through ForEachMaterial3D first, and ForgetMaterials3D then
// drops the table and the remembered default.
ZR_SOURCE_NAME("kernel/t3d/material3d");

namespace {

// Renderer material -> its State3D; records without a material (no renderer) are kept aside so
// that the reset still frees them.
HashTable* gMaterials = nullptr;
std::vector<State3D*> gWithoutMaterial;
LtHandle gDefaultMaterial = 0;
// A separate flag, because 0 is also a possible answer for the material of a primitive and so
// cannot mean "not seen yet".
bool gDefaultKnown = false;

// The order is tied to the names array in NewMaterial3D: both are read with the same index.
constexpr uint32_t kMaterialClasses[] = {LI_SHADER_CLASS_COLOUR, LI_SHADER_CLASS_TRANSPARENCY,
                                         LI_SHADER_CLASS_REFLECTANCE, LI_SHADER_CLASS_DISPLACEMENT};

// Colours, vectors and points are stored in the same three floats; only the type tag tells the kit
// which one is meant, so it has to fit the argument.
LiTypedValue Triple(int32_t type, double a, double b, double c)
{
    LiTypedValue v {};
    v.type = type;
    v.value.triple[0] = static_cast<float>(a);
    v.value.triple[1] = static_cast<float>(b);
    v.value.triple[2] = static_cast<float>(c);
    return v;
}

LiTypedValue Float(double x)
{
    LiTypedValue v {};
    v.type = LI_TYPE_FLOAT;
    v.value.real = static_cast<float>(x);
    return v;
}

// Only the pointer is stored, so the text must stay valid until the kit call that takes the value
// has returned.
LiTypedValue Text(const char* text)
{
    LiTypedValue v {};
    v.type = LI_TYPE_STRING;
    v.value.text = text;
    return v;
}

// Sets an argument on the shader of one class of the state's material; the reference that the
// material answered is given back afterwards.
void SetStateArg(const State3D* state, uint32_t shaderClass, const char* argument,
                 const LiTypedValue& value)
{
    if (!state || !state->material) return;
    LtHandle shader = LW_CALL(LiMaterialGetShader, state->material, shaderClass);
    // A class that got no shader, such as one whose name was null in NewMaterial3D, ends here and
    // the argument is dropped without a report.
    if (!shader) return;
    LtStatus status = LW_CALL(LiShaderSetArg, shader, argument, &value);
    // Has to come before the reference is given back, since the report asks the shader for its
    // class, name and range.
    CheckShaderArgRange(status, shader, argument);
    LW_CALL(LiShaderDestroy, shader);
}

// A new shader of the class with one argument set, put into the material.
void SetNewShader(LtHandle material, uint32_t shaderClass, const char* name, const char* argument,
                  const LiTypedValue& value)
{
    LtHandle shader = LW_CALL(LiShaderCreate, shaderClass, name);
    LtStatus status = LW_CALL(LiShaderSetArg, shader, argument, &value);
    CheckShaderArgRange(status, shader, argument);
    LW_CALL(LiMaterialSetShader, material, shader);
    // Gives back only the reference from LiShaderCreate; the material goes on using the shader.
    LW_CALL(LiShaderDestroy, shader);
}

// Reads colours[3] to colours[5] as the material colour and colours[6] to colours[8] as the
// specular colour; the first three floats are not read. The caller owns the returned reference and
// must end it with LiMaterialDestroy.
LtHandle NewPhongMaterial(const float* colours, double specular, double exponent)
{
    LtHandle material = LW_CALL(LiMaterialCreate);
    LW_CALL(LiMaterialSetColour, material, colours + 3);
    LtHandle shader = LW_CALL(LiShaderCreate, LI_SHADER_CLASS_REFLECTANCE, "phong");
    const LiTypedValue values[] = {Float(specular),
                                   Triple(LI_TYPE_COLOUR, colours[6], colours[7], colours[8]),
                                   Float(exponent)};
    // Runs parallel to values: a new argument needs an entry at the same index in both arrays, and
    // a higher loop bound.
    const char* names[] = {"specular factor", "specular colour", "exponent"};
    for (int i = 0; i < 3; ++i) {
        LtStatus status = LW_CALL(LiShaderSetArg, shader, names[i], &values[i]);
        CheckShaderArgRange(status, shader, names[i]);
    }
    LW_CALL(LiMaterialSetShader, material, shader);
    LW_CALL(LiShaderDestroy, shader);
    return material;
}

// Components are expected from 0 to 1. The cast truncates: 0.5 gives 127.5 and becomes 127, and
// within that range only a full 1.0 reaches 255.
rgb RgbOf(const float* colour)
{
    return MakeRgb(static_cast<int>(colour[0] * 255.0), static_cast<int>(colour[1] * 255.0),
                   static_cast<int>(colour[2] * 255.0));
}

}  // namespace

State3D* NewState3D(LtHandle material)
{
    // The zeroed block leaves name and package null, so a record that never got texts can still go
    // through FreeState3D.
    auto* state = static_cast<State3D*>(std::calloc(1, sizeof(State3D)));
    state->material = material;
    return state;
}

State3D* RegisterMaterial3D(LtHandle material)
{
    State3D* state = NewState3D(material);
    // Without a renderer the handles are all 0, and the records could not be told apart under that
    // one key.
    if (!material) {
        gWithoutMaterial.push_back(state);
        return state;
    }
    // The table is made with the first real material, so the functions that read it must allow for
    // a null table.
    if (!gMaterials) gMaterials = NewHash(18);
    PutHash(gMaterials, intptr_t(material), intptr_t(state));
    return state;
}

State3D* NewMaterial3D(const char* colour, const char* transparency, const char* reflectance,
                       const char* displacement)
{
    LtHandle material = LW_CALL(LiMaterialCreate);
    const char* names[] = {colour, transparency, reflectance, displacement};
    for (int i = 0; i < 4; ++i) {
        // A null name leaves the material without a shader of that class; later arguments for the
        // class then have no effect.
        if (!names[i]) continue;
        LtHandle shader = LW_CALL(LiShaderCreate, kMaterialClasses[i], names[i]);
        LW_CALL(LiMaterialSetShader, material, shader);
        LW_CALL(LiShaderDestroy, shader);
    }
    State3D* state = RegisterMaterial3D(material);
    // Both texts are copies owned by the record and freed by FreeState3D. The name starts as that
    // of the colour shader until PutStateName3D replaces it.
    state->package = CopyStr("");
    state->name = CopyStr(colour);
    return state;
}

// Ends the material and takes the record out of the table or the side list. The record, its texts
// and the handle stored in it stay as they are; FreeState3D runs this step itself before it frees
// them.
void DestroyMaterial3D(State3D* state)
{
    if (!state) return;
    if (!state->material) {
        auto found = std::find(gWithoutMaterial.begin(), gWithoutMaterial.end(), state);
        if (found != gWithoutMaterial.end()) gWithoutMaterial.erase(found);
        return;
    }
    for (uint32_t shaderClass : kMaterialClasses) {
        LtHandle shader = LW_CALL(LiMaterialGetShader, state->material, shaderClass);
        if (shader) LW_CALL(LiShaderDestroy, shader);
    }
    ReportLiStatus(LW_CALL(LiMaterialDestroy, state->material), "mLiMaterialDestroy(m)");
    // The entry goes only when it still leads to this record. A record from NewState3D alone was
    // never entered, and another record may stand under the same handle.
    if (gMaterials && GetHashOrNull(gMaterials, intptr_t(state->material)) == intptr_t(state))
        RemoveHash(gMaterials, intptr_t(state->material));
}

void FreeState3D(State3D* state)
{
    if (!state) return;
    // Must come first: it needs the handle and the record's address, and afterwards
    // ForEachMaterial3D can no longer hand out the freed record.
    DestroyMaterial3D(state);
    std::free(state->name);
    std::free(state->package);
    std::free(state);
}

void PutStateName3D(State3D* state, const char* name)
{
    if (state) ReplaceStr(&state->name, name);
}

void PutColourArgColour3D(State3D* state, const char* argument, double r, double g, double b)
{
    SetStateArg(state, LI_SHADER_CLASS_COLOUR, argument, Triple(LI_TYPE_COLOUR, r, g, b));
}

void PutColourArgFloat3D(State3D* state, const char* argument, double value)
{
    SetStateArg(state, LI_SHADER_CLASS_COLOUR, argument, Float(value));
}

// A picture of a texture on another computer is none until the user agreed to read it: the kit
// would contact the host.
static const char* ReadableImage(const char* path) { return MayReadNamedFile(path) ? path : ""; }

void PutColourArgString3D(State3D* state, const char* argument, const char* value)
{
    // Only the argument "file name" names a picture and passes through ReadableImage; other texts
    // go to the shader unchanged. The null test guards strcmp.
    const bool image = argument && std::strcmp(argument, "file name") == 0;
    SetStateArg(state, LI_SHADER_CLASS_COLOUR, argument,
                Text(image ? ReadableImage(value) : value));
}

void PutColourArgVector3D(State3D* state, const char* argument, double x, double y, double z)
{
    SetStateArg(state, LI_SHADER_CLASS_COLOUR, argument, Triple(LI_TYPE_VECTOR, x, y, z));
}

void PutColourArgPoint3D(State3D* state, const char* argument, double x, double y, double z)
{
    SetStateArg(state, LI_SHADER_CLASS_COLOUR, argument, Triple(LI_TYPE_POINT, x, y, z));
}

void PutTransparencyArgColour3D(State3D* state, const char* argument, double r, double g, double b)
{
    SetStateArg(state, LI_SHADER_CLASS_TRANSPARENCY, argument, Triple(LI_TYPE_COLOUR, r, g, b));
}

void PutReflectanceArgColour3D(State3D* state, const char* argument, double r, double g, double b)
{
    SetStateArg(state, LI_SHADER_CLASS_REFLECTANCE, argument, Triple(LI_TYPE_COLOUR, r, g, b));
}

void PutReflectanceArgFloat3D(State3D* state, const char* argument, double value)
{
    SetStateArg(state, LI_SHADER_CLASS_REFLECTANCE, argument, Float(value));
}

void PutDisplacementArgFloat3D(State3D* state, const char* argument, double value)
{
    SetStateArg(state, LI_SHADER_CLASS_DISPLACEMENT, argument, Float(value));
}

// Works on the caller's own shader handle, so unlike SetStateArg it fetches nothing and gives no
// reference back.
void PutShaderArgFloat3D(LtHandle shader, const char* argument, double value)
{
    LiTypedValue data = Float(value);
    CheckShaderArgRange(LW_CALL(LiShaderSetArg, shader, argument, &data), shader, argument);
}

void PutShaderArgVector3D(LtHandle shader, const char* argument, double x, double y, double z)
{
    LiTypedValue data = Triple(LI_TYPE_VECTOR, x, y, z);
    // Triples are reported by status alone, without the range and hint that CheckShaderArgRange
    // adds for a float.
    ReportLiStatus(LW_CALL(LiShaderSetArg, shader, argument, &data),
                   "mLiShaderSetArg( (LtShader)s, a, &data)");
}

void PutShaderArgPoint3D(LtHandle shader, const char* argument, double x, double y, double z)
{
    LiTypedValue data = Triple(LI_TYPE_POINT, x, y, z);
    ReportLiStatus(LW_CALL(LiShaderSetArg, shader, argument, &data),
                   "mLiShaderSetArg( (LtShader)s, a, &data)");
}

// The caller holds the returned shader, which is 0 without the kit; PutPrimTextureSpace3D does not
// give that reference back.
LtHandle NewTextureSpace3D(const char* name)
{
    return LW_CALL(LiShaderCreate, LI_SHADER_CLASS_TEXTURE_SPACE, name);
}

void PutPrimTextureSpace3D(Obj3D primitive, LtHandle textureSpace)
{
    ReportLiStatus(LW_CALL(LiPrimitiveSetTextureSpace, primitive, textureSpace),
                   "mLiPrimitiveSetTextureSpace( (LtPrim)obj, (LtShader)state)");
}

void PutPrimMaterial3D(Obj3D primitive, const State3D* state)
{
    if (!primitive) return;
    // The default is read from the first primitive that comes through here, before its material is
    // replaced. After the set below, the program's own material would be remembered as the
    // default.
    if (!gDefaultKnown) {
        gDefaultMaterial = LW_CALL(LiPrimitiveGetMaterial, primitive);
        gDefaultKnown = true;
    }
    LW_CALL(LiPrimitiveSetMaterial, primitive, state ? state->material : LtHandle(0));
}

// Answers null for a material that was never registered, such as one made by PutPrimPhong3D.
State3D* GetPrimState3D(Obj3D primitive)
{
    LtHandle material = LW_CALL(LiPrimitiveGetMaterial, primitive);
    if (!material || !gMaterials) return nullptr;
    return reinterpret_cast<State3D*>(GetHashOrNull(gMaterials, intptr_t(material)));
}

int32_t HasDefaultMaterial3D(Obj3D primitive)
{
    CLwDllBaseClass* lw = GetLightWorks();
    // Without the library there are no handles to compare, so the answer is 1 as long as no
    // default was recorded. With the library it is the reverse: 0 until PutPrimMaterial3D has
    // recorded one.
    if (!lw || !lw->HasLibrary()) return gDefaultKnown ? 0 : 1;
    return gDefaultKnown && LW_CALL(LiPrimitiveGetMaterial, primitive) == gDefaultMaterial;
}

int32_t GetDefaultMaterial3D(LtHandle* material)
{
    *material = gDefaultMaterial;
    return gDefaultKnown ? 1 : 0;
}

int32_t IsRegisteredMaterial3D(LtHandle material)
{
    return material && gMaterials && IsHashKey(gMaterials, intptr_t(material)) ? 1 : 0;
}

int32_t GetMaterialRGB3D(LtHandle material, rgb* out)
{
    if (!material) return 0;
    // Starts as black, which is the result if the kit call does nothing. The function still
    // answers 1 then, as only a zero handle counts as no material.
    float colour[3] = {0, 0, 0};
    ReportLiStatus(LW_CALL(LiMaterialGetAverageColour, material, colour),
                   "mLiMaterialGetAverageColour(mat, color)");
    *out = RgbOf(colour);
    return 1;
}

int32_t GetPrimRGB3D(Obj3D primitive, rgb* out)
{
    return GetMaterialRGB3D(LW_CALL(LiPrimitiveGetMaterial, primitive), out);
}

void PutPrimPhong3D(Obj3D primitive, const float* colours, double specular, double exponent)
{
    if (!primitive) return;
    // A missing material is only logged; the new one replaces whatever the primitive had.
    if (!LW_CALL(LiPrimitiveGetMaterial, primitive)) zprintf("NO MATERIAL FOUND: Creating\n");
    LtHandle material = NewPhongMaterial(colours, specular, exponent);
    LW_CALL(LiPrimitiveSetMaterial, primitive, material);
    // The primitive holds the material now.
    LW_CALL(LiMaterialDestroy, material);
}

// Builds the same material as PutPrimPhong3D for a moment, so that the kit itself works out the
// average colour, and destroys it once the colour has been read.
rgb GetPhongRGB3D(const float* colours, double specular, double exponent)
{
    LtHandle material = NewPhongMaterial(colours, specular, exponent);
    float colour[3] = {0, 0, 0};
    ReportLiStatus(LW_CALL(LiMaterialGetAverageColour, material, colour),
                   "mLiMaterialGetAverageColour(material, color)");
    LW_CALL(LiMaterialDestroy, material);
    return RgbOf(colour);
}

void PutPrimCoverage3D(Obj3D primitive, double coverage)
{
    if (!primitive) return;
    LtHandle material = LW_CALL(LiPrimitiveGetMaterial, primitive);
    bool made = !material;
    if (made) material = LW_CALL(LiMaterialCreate);
    // An existing material is changed in place, so whatever else uses the same handle changes with
    // it.
    SetNewShader(material, LI_SHADER_CLASS_TRANSPARENCY, "plain coverage", "coverage",
                 Float(coverage));
    LW_CALL(LiPrimitiveSetMaterial, primitive, material);
    // Only a material created here has a reference to give back; one that the primitive already
    // had is left alone.
    if (made) LW_CALL(LiMaterialDestroy, material);
}

void PutPrimImage3D(Obj3D primitive, const char* imageFile)
{
    // The read only tests that the picture can be read.
    LtHandle image = LW_CALL(LiImageRead, imageFile);
    if (!image) return;
    LW_CALL(LiImageDestroy, image);
    if (!primitive) return;
    LtHandle material = LW_CALL(LiPrimitiveGetMaterial, primitive);
    bool made = !material;
    if (made) material = LW_CALL(LiMaterialCreate);
    // Reached with 0 only when the primitive had no material and none could be created.
    if (!material) {
        zprintf("Material is NULL, LiPrimitiveGetMaterial failed\n");
        return;
    }
    SetNewShader(material, LI_SHADER_CLASS_COLOUR, "wrapped image", "file name",
                 Text(ReadableImage(imageFile)));
    LW_CALL(LiPrimitiveSetMaterial, primitive, material);
    if (made) LW_CALL(LiMaterialDestroy, material);
}

void ForEachMaterial3D(void (*fn)(State3D* state, void* data), void* data)
{
    // The records are collected before the first call of fn, because fn may free its record. That
    // changes the table and the side list, and would break a walk still under way.
    std::vector<State3D*> states(gWithoutMaterial);
    if (gMaterials)
        for (int b = 0; b <= gMaterials->mask; ++b)
            for (auto* e = static_cast<IntHashEntry*>(gMaterials->buckets[b]); e;
                 e = static_cast<IntHashEntry*>(e->next))
                states.push_back(reinterpret_cast<State3D*>(e->value));
    for (State3D* state : states) fn(state, data);
}

// Frees neither the records nor their materials, so they have to be released beforehand. The next
// PutPrimMaterial3D records a default afresh.
void ForgetMaterials3D()
{
    if (gMaterials) DeleteHash(gMaterials);
    gMaterials = nullptr;
    gWithoutMaterial.clear();
    gDefaultMaterial = 0;
    gDefaultKnown = false;
}
