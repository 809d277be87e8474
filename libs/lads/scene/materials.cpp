// Materials, shaders and their arguments, checked against the shader catalogue.
#include <cmath>
#include <cstring>

#include "libs/lads/scene/scene.h"
#include "libs/lads/scene/store.h"

namespace lads {
namespace {

// Creates materials, shaders and interfaces and stores checked argument values in them. A shader
// starts with the defaults of its catalogue entry, and its values keep that entry's order, so a
// name is resolved to a spec and the spec's position is the index. The setters finish their checks
// before they write, so a refused value leaves the object as it was. FindShaderLike lets the
// argument functions serve shaders and interfaces alike.
int SlotOfClass(uint32_t shaderClass)
{
    switch (shaderClass) {
    case LI_SHADER_CLASS_COLOUR:
        return kSlotColour;
    case LI_SHADER_CLASS_REFLECTANCE:
        return kSlotReflectance;
    case LI_SHADER_CLASS_TRANSPARENCY:
        return kSlotTransparency;
    case LI_SHADER_CLASS_DISPLACEMENT:
        return kSlotDisplacement;
    default:
        return -1;
    }
}

// The order of the spec's arguments has to be kept, because SetShaderArg and FrameShader::Find
// both go by position.
void InitShader(ShaderObject& s, const ShaderSpec* spec)
{
    s.spec = spec;
    s.args.reserve(spec->args.size());
    for (const ArgSpec& a : spec->args) s.args.push_back(DefaultArgValue(a));
}

}  // namespace

// Shaders and interfaces share their record; the interface's kind keeps them apart.
ShaderObject* FindShaderLike(LtHandle handle)
{
    if (ShaderObject* s = Find<ShaderObject>(handle)) return s;
    return Find<InterfaceObject>(handle);
}

LtHandle CreateMaterial() { return AddObject(Kind::Material, std::make_unique<MaterialObject>()); }

LtStatus DestroyMaterial(LtHandle material)
{
    if (!Find<MaterialObject>(material)) return BadHandle();
    // The default material belongs to the kit: primitives fall back on it.
    if (material == Scene().defaultMaterial) return LI_STATUS_INVALID_CALL;
    Release(material);
    return LI_STATUS_OK;
}

LtStatus SetMaterialShader(LtHandle material, LtHandle shader)
{
    MaterialObject* m = Find<MaterialObject>(material);
    ShaderObject* s = Find<ShaderObject>(shader);
    if (!m || !s) return BadHandle();
    int slot = SlotOfClass(s->spec->shaderClass);
    // Classes such as lights have no slot on a material and give -1, which must not reach the
    // array below.
    if (slot < 0) return LI_STATUS_INVALID_CALL;
    m->shaders[slot].Hold(shader);
    return LI_STATUS_OK;
}

// The caller gets a reference of its own, to be given back with DestroyShader.
LtHandle GetMaterialShader(LtHandle material, uint32_t shaderClass)
{
    MaterialObject* m = Find<MaterialObject>(material);
    int slot = SlotOfClass(shaderClass);
    if (!m || slot < 0) return 0;
    LtHandle s = m->shaders[slot].get();
    return Retain(s) ? s : 0;
}

LtStatus SetMaterialColour(LtHandle material, const float* colour)
{
    MaterialObject* m = Find<MaterialObject>(material);
    if (!m) return BadHandle();
    if (!colour) return LI_STATUS_INVALID_CALL;
    // All three are checked before the first is written, so (0.5, 2, 0) fails and leaves the old
    // colour whole. NaN would slip through the two comparisons, hence isfinite.
    for (int i = 0; i < 3; i++)
        if (!std::isfinite(colour[i]) || colour[i] < 0 || colour[i] > 1) return LI_STATUS_FAIL;
    for (int i = 0; i < 3; i++) m->colour[i] = colour[i];
    return LI_STATUS_OK;
}

LtHandle CreateShader(uint32_t shaderClass, const char* name)
{
    // Render styles go through CreateInterface, which gives them the kind that ExecuteRenderStyle
    // looks for.
    if (!IsInstalled() || !name || shaderClass == kRenderStyleClass) return 0;
    const ShaderSpec* spec = FindShaderSpec(shaderClass, name);
    if (!spec) return 0;
    auto s = std::make_unique<ShaderObject>();
    InitShader(*s, spec);
    return AddObject(Kind::Shader, std::move(s));
}

LtStatus DestroyShader(LtHandle shader)
{
    if (!FindShaderLike(shader)) return BadHandle();
    Release(shader);
    return LI_STATUS_OK;
}

LtStatus SetShaderArg(LtHandle shader, const char* argument, const LiTypedValue* value)
{
    ShaderObject* s = FindShaderLike(shader);
    if (!s) return BadHandle();
    if (!argument || !value) return LI_STATUS_INVALID_CALL;
    const ArgSpec* spec = FindArgSpec(*s->spec, argument);
    if (!spec) return LI_STATUS_UNSUPPORTED;
    ArgValue v;
    if (LtStatus st = ConvertArgValue(*spec, *value, &v)) return st;
    // The spec lies inside the catalogue entry's array, so its distance from the start is the
    // index: the third argument gives 2.
    size_t i = size_t(spec - s->spec->args.data());
    if (spec->kind == ArgKind::Shader || spec->kind == ArgKind::Handle) {
        // A shader argument must name a shader; a handle argument holds what it names while set.
        if (v.handle && spec->kind == ArgKind::Shader && !Find<ShaderObject>(v.handle))
            return LI_STATUS_INVALID_CALL;
        // A shader that named itself would hold a reference to itself.
        if (v.handle && v.handle == shader) return LI_STATUS_INVALID_CALL;
        // The references are made room for on the first argument of these kinds, so shaders
        // without them carry no extra list.
        if (s->held.size() < s->args.size()) s->held.resize(s->args.size());
        // A handle argument may name nothing: no reference is held then, but the number is still
        // stored below.
        s->held[i].Hold(KindOf(v.handle) != Kind::None ? v.handle : 0);
    }
    s->args[i] = std::move(v);
    // Marked as set even when the value equals the default; EnquireShader counts these marks and
    // Snapshot copies them.
    s->setMask |= uint64_t(1) << i;
    return LI_STATUS_OK;
}

LtStatus GetShaderArg(LtHandle shader, const char* argument, LiTypedValue* value)
{
    ShaderObject* s = FindShaderLike(shader);
    if (!s) return BadHandle();
    if (!argument || !value) return LI_STATUS_INVALID_CALL;
    const ArgSpec* spec = FindArgSpec(*s->spec, argument);
    if (!spec) return LI_STATUS_UNSUPPORTED;
    ArgValueToTyped(s->args[size_t(spec - s->spec->args.data())], value);
    return LI_STATUS_OK;
}

LtStatus EnquireShader(LtHandle shader, uint32_t* shaderClass, const char** name,
                       uint32_t* argumentCount, uint32_t* setCount)
{
    ShaderObject* s = FindShaderLike(shader);
    if (!s) return BadHandle();
    if (shaderClass) *shaderClass = s->spec->shaderClass;
    if (name) *name = s->spec->name;
    if (argumentCount) *argumentCount = uint32_t(s->args.size());
    if (setCount) {
        uint32_t n = 0;
        for (size_t i = 0; i < s->args.size(); i++) n += s->IsSet(i);
        *setCount = n;
    }
    return LI_STATUS_OK;
}

LtStatus EnquireShaderParameter(LtHandle shader, const char* argument, uint32_t enquiry,
                                LiTypedValue* answer)
{
    ShaderObject* s = FindShaderLike(shader);
    if (!s) return BadHandle();
    if (!argument || !answer) return LI_STATUS_INVALID_CALL;
    const ArgSpec* spec = FindArgSpec(*s->spec, argument);
    if (!spec || (enquiry != LI_SHADER_ENQUIRE_RANGE && enquiry != LI_SHADER_ENQUIRE_HINT))
        return LI_STATUS_UNSUPPORTED;
    *answer = LiTypedValue {};
    answer->type = LI_TYPE_STRING;
    // The text stays with the catalogue entry; the caller gets a pointer to it and must not free
    // it.
    answer->value.text = enquiry == LI_SHADER_ENQUIRE_RANGE ? spec->range : spec->hint;
    return LI_STATUS_OK;
}

LtHandle CreateInterface(const char* name)
{
    if (!IsInstalled() || !name) return 0;
    const ShaderSpec* spec = FindShaderSpec(kRenderStyleClass, name);
    if (!spec) return 0;
    auto s = std::make_unique<InterfaceObject>();
    InitShader(*s, spec);
    return AddObject(Kind::Interface, std::move(s));
}

}  // namespace lads
