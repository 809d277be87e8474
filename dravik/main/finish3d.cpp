// The finishes' material states.
#include "dravik/main/finish3d.h"

#include <array>
#include <cstring>
#include <utility>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/common/pref.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"

namespace {

// Turns a table of finishes into state constructors for the 3D kernel. A table row names the
// shaders and their arguments, and Build makes a state from it, while the birches and chrome have
// functions of their own. A State3DConstructor is called with just the flag, so one function is
// instantiated per row with the row's index baked in. DravikRegisterMaterialStates then pairs
// names with functions by position, which is why both arrays must keep the same order.
constexpr const char* kPkg = "DravikMain";

// One argument: on the colour (c), transparency (t), reflectance (r) or displacement (d)
// shader; a colour (C), real (F), vector (V) or point (P).
struct Arg {
    char shader;
    // Read for the colour shader alone; for the other three Put chooses the setter by the shader
    // letter.
    char kind;
    const char* name;
    double v[3];
};

// With flag 0, DravikClearGlass (kByFlag) gets the "none" transparency shader and
// DravikFiguredGlass (kAlways) still gets "plain".
enum Transparency : int32_t {
    kByFlag,      // "plain" when the flag is set, else "none"
    kByFlagHalf,  // the same, with the half transparency colour when the flag is set
    kAlways,      // "plain" whatever the flag
};

// A kTable row is built from its own fields. For the other kinds Build calls a function and reads
// nothing more of the row.
enum Kind : int32_t {
    kTable,
    kBirchHorizontal,
    kBirchVertical,
    kChrome
};

struct Finish {
    const char* name;
    Kind kind;
    const char* colour;
    Transparency transparency;
    const char* reflectance;
    const char* displacement;
    // A null name ends the list, and entries a row leaves out are zeroed by the initializer. The
    // longest rows hold 11 arguments, so there is room for one more; a thirteenth would not
    // compile.
    Arg args[12];
};

// Components are passed on as they stand, without clamping: DravikOrangePlastic has 5.1 as its
// first.
#define C(n, r, g, b)            \
    {                            \
        'c', 'C', n, { r, g, b } \
    }
#define CF(n, x)                 \
    {                            \
        'c', 'F', n, { x, 0, 0 } \
    }
// The shader letter keeps equal names apart: DravikBluePlastic sets a "colour" on the colour
// shader and another on the transparency shader.
#define T(n, r, g, b)            \
    {                            \
        't', 'C', n, { r, g, b } \
    }
#define R(n, x)                  \
    {                            \
        'r', 'F', n, { x, 0, 0 } \
    }
#define D(n, x)                  \
    {                            \
        'd', 'F', n, { x, 0, 0 } \
    }
// The null shader names are never read, because Build returns for these kinds before it reaches
// them.
#define SPECIAL(name, kind)                                 \
    {                                                       \
        name, kind, nullptr, kByFlag, nullptr, nullptr, { } \
    }

// clang-format off
const Finish kFinishes[] = {
    {"DravikMetalBlue", kTable, "plain", kByFlagHalf, "metal", "none",
     {C("colour", 0.1, 0.1, 0.5), R("roughness", 0.1), R("specular factor", 1),
      R("ambient factor", 0.1)}},
    {"DravikMetalWhite", kTable, "plain", kByFlagHalf, "plastic", "none",
     {C("colour", 0.95, 0.95, 0.95), R("ambient factor", 0.1)}},
    {"DravikFiguredGlass", kTable, "plain", kAlways, "glass", "casting",
     {C("colour", 0.5, 0.5, 0.5), D("scale", 0.01), D("dented scale", 0.01),
      D("dented threshold", 1), D("casting amplitude", 0.08), R("specular factor", 1),
      R("mirror factor", 0), R("transmission factor", 0.8), R("roughness", 0.3),
      R("refraction", 1.05), T("colour", 0.3, 0.3, 0.3)}},
    {"DravikSatinZink", kTable, "plain", kByFlagHalf, "metal", "none",
     {C("colour", 1.9, 1.9, 2.0), R("roughness", 0.1), R("specular factor", 0.5),
      R("ambient factor", 0.1)}},
    {"DravikTransparentPlastic", kTable, "plain", kByFlag, "plastic", "none",
     {C("colour", 0.95, 0.95, 0.95), T("colour", 0.95, 0.95, 0.95), R("specular factor", 1),
      R("roughness", 0.2), R("transmission factor", 0.2), R("mirror factor", 0.1)}},
    {"DravikBluePlastic", kTable, "plain", kByFlag, "plastic", "none",
     {C("colour", 0.25, 0.25, 1.8), T("colour", 0.25, 0.25, 1.8), R("specular factor", 0.9),
      R("roughness", 0.2), R("transmission factor", 0.2), R("mirror factor", 0.01)}},
    {"DravikOrangePlastic", kTable, "plain", kByFlag, "plastic", "none",
     {C("colour", 5.1, 0.74, 0), T("colour", 5.1, 0.74, 0), R("specular factor", 1),
      R("roughness", 0.1), R("transmission factor", 0.2), R("mirror factor", 0.1)}},
    {"DravikGreenPlastic", kTable, "plain", kByFlag, "plastic", "none",
     {C("colour", 1, 2, 1), T("colour", 1, 2, 1), R("specular factor", 0.9), R("roughness", 0.1),
      R("transmission factor", 0.2), R("mirror factor", 0.01)}},
    {"DravikYellowPlastic", kTable, "plain", kByFlag, "plastic", "none",
     {C("colour", 2.55, 2.48, 0), T("colour", 2.55, 2.48, 0), R("specular factor", 1),
      R("roughness", 0.1), R("transmission factor", 0.2), R("mirror factor", 0.01)}},
    {"DravikDummy", kTable, "simple wood", kByFlagHalf, "matte", "none",
     {C("light wood colour", 194 / 255.0, 96 / 255.0, 82 / 255.0),
      C("dark wood colour", 163 / 255.0, 80 / 255.0, 68 / 255.0), CF("scale", 0.015),
      {'c', 'P', "point on axis", {-0.07, -0.2, 0.01}}, CF("noise", 1),
      {'c', 'V', "axis direction", {0.1, 0.8, 0}}}},
    SPECIAL("DravikBirchVaneerHorizontal", kBirchHorizontal),
    SPECIAL("DravikBirchVaneerVertical", kBirchVertical),
    SPECIAL("DravikChrome", kChrome),
    {"DravikClearGlass", kTable, "plain", kByFlag, "glass", "none",
     {C("colour", 0.8, 0.8, 0.8), R("specular factor", 0.6), R("transmission factor", 0.9),
      R("mirror factor", 0.3), R("roughness", 0.1), R("refraction", 1.462)}},
    {"DravikBlackFoil", kTable, "simple wood", kByFlagHalf, "matte", "none",
     {C("light wood colour", 0.025, 0.015, 0.02), C("dark wood colour", 0.02, 0.01, 0.015),
      CF("scale", 0.02), {'c', 'P', "point on axis", {0, -1.5, 0.5}}}},
    {"DravikGreenGlass", kTable, "plain", kByFlag, "metal", "none",
     {C("colour", 0.165, 0.24, 0.165), R("specular factor", 0.6), R("mirror factor", 0.8),
      R("roughness", 0.5), T("colour", 0.9, 0.75, 0.9)}},
    {"DravikMilkGlass", kTable, "plain", kByFlag, "plain", "none", {C("colour", 0.8, 0.8, 0.8)}},
    {"DravikPralveRed", kTable, "plain", kByFlagHalf, "metal", "none",
     {C("colour", 1, 0.05, 0.05), R("roughness", 0.1), R("specular factor", 1),
      R("ambient factor", 0.1)}},
    {"DravikBlackGlass", kTable, "plain", kByFlag, "metal", "none",
     {C("colour", 0.04, 0.04, 0.04), R("specular factor", 0.6), R("roughness", 0.5)}},
    {"DravikCherryVeneer", kTable, "wood", kByFlagHalf, "plastic", "none",
     {CF("pattern scale", 0.085), C("wood colour", 0.83, 0.66, 0.43),
      C("ring colour", 0.78, 0.58, 0.36), CF("ring width", 0.16), CF("ring fuzz in", 0.75),
      CF("ring fuzz out", 0.3), CF("gnarl", 0.1), CF("grain", 0.6),
      C("grain colour", 0.7, 0.55, 0.35), CF("ring fuzz grain", 0.5), CF("grain scale", 0.15)}},
    {"DravikWengeLaminate", kTable, "oak", kByFlagHalf, "plastic", "none",
     {CF("pattern scale", 0.015), C("wood colour", 0.4, 0.31, 0.21),
      C("ring colour", 0.27, 0.21, 0.15), CF("ring width", 0.3), CF("ring fuzz in", 0.8),
      CF("ring fuzz out", 0.04), CF("gnarl", 0.2), CF("grain", 0.6),
      C("grain colour", 0.3, 0.18, 0.06), CF("ring fuzz grain", 0.4), CF("grain scale", 0.1)}},
    {"DravikWalnutVeneer", kTable, "wood", kByFlagHalf, "matte", "none",
     {CF("scale", 0.01), C("wood colour", 0.58, 0.45, 0.28), C("ring colour", 0.5, 0.33, 0.22),
      CF("ring width", 0.1), CF("ring fuzz in", 0.2), CF("ring fuzz out", 0.2), CF("gnarl", 0.1),
      CF("grain", 0.2), C("grain colour", 0.4, 0.25, 0.12), CF("ring fuzz grain", 0.02),
      CF("grain scale", 0.1)}},
};

const Arg kBirch[] = {C("ring colour", 0.93, 0.79, 0.43), C("wood colour", 0.98, 0.85, 0.63),
                      C("grain colour", 0.78, 0.75, 0.33)};
const Arg kChromeSpeed[] = {C("colour", 0.1, 0.1, 0.1), R("roughness", 0.1),
                            R("specular factor", 1), R("ambient factor", 0.1),
                            R("diffuse factor", 1.5)};
// Chrome puts the mirror factor between this list and the next, since it comes from a preference
// and cannot stand in a constant table.
const Arg kChromeQuality[] = {D("scale", 0.01), D("dented scale", 0.01), D("dented threshold", 1),
                              D("casting amplitude", 0.01), C("colour", 0.15, 0.15, 0.15),
                              R("ambient factor", 0.1), R("diffuse factor", 0.01),
                              R("specular factor", 1)};
const Arg kChromeQualityAfterMirror[] = {
    R("roughness", 0.1), R("refraction red", 0.186), R("refraction green", 0.186),
    R("refraction blue", 0.186), R("absorption red", 1.897), R("absorption green", 1.897),
    R("absorption blue", 1.897)};
// clang-format on

#undef C
#undef CF
#undef T
#undef R
#undef D
#undef SPECIAL

constexpr int32_t kCount = static_cast<int32_t>(sizeof kFinishes / sizeof kFinishes[0]);
// Adding or dropping a row stops the compile until this number is changed as well.
static_assert(kCount == 22, "the firm has 22 finishes");

// The shader letter decides first, and for 'c' the kind then picks the setter, with 'F' falling to
// the default. R("roughness", 0.1) thus ends in PutReflectanceArgFloat3D with v[0] = 0.1, its two
// zeros unread.
void Put(State3D* state, const Arg& a)
{
    switch (a.shader) {
    case 't':
        PutTransparencyArgColour3D(state, a.name, a.v[0], a.v[1], a.v[2]);
        return;
    case 'r':
        PutReflectanceArgFloat3D(state, a.name, a.v[0]);
        return;
    case 'd':
        PutDisplacementArgFloat3D(state, a.name, a.v[0]);
        return;
    default:
        break;
    }
    switch (a.kind) {
    case 'C':
        PutColourArgColour3D(state, a.name, a.v[0], a.v[1], a.v[2]);
        return;
    case 'V':
        PutColourArgVector3D(state, a.name, a.v[0], a.v[1], a.v[2]);
        return;
    case 'P':
        PutColourArgPoint3D(state, a.name, a.v[0], a.v[1], a.v[2]);
        return;
    default:
        PutColourArgFloat3D(state, a.name, a.v[0]);
    }
}

// The length comes from the array's type, so these lists need no null name at the end, unlike
// Finish::args.
template <size_t N> void PutAll(State3D* state, const Arg (&args)[N])
{
    for (const Arg& a : args) Put(state, a);
}

const char* ByFlag(int32_t flag) { return flag ? "plain" : "none"; }

// Reads the preference at each call, so a changed setting applies to the next state built. The
// comparison is exact: "quality", or any other text, counts as the speed setting. The trace passed
// in must hold one %s, for the setting.
bool Quality(const char* trace)
{
    const char* setting = GetPrefSTR(kPkg, "3DSetting");
    zprintf(trace, setting);
    return std::strcmp(setting, "Quality") == 0;
}

// Outside the quality setting no material is made here: both directions return the one state found
// as "Birch" for the flag. In quality each call makes a new material.
State3D* Birch(bool vertical, int32_t flag)
{
    if (!Quality(vertical ? "  DravikBirchVaneerVerticalState3D: setting = %s\n"
                          : "  DravikBirchVaneerHorizontalState3D: setting = %s\n"))
        return FindState3D(kPkg, "Birch", flag);
    State3D* state = NewMaterial3D("birch", ByFlag(flag), "matte", "none");
    PutAll(state, kBirch);
    // Points the trunk along the z axis; the horizontal finish leaves this argument unset.
    if (vertical) PutColourArgVector3D(state, "trunk direction", 0, 0, 1);
    return state;
}

// The mirror factor of quality chrome is the user's: written 0 on the first use.
double ChromeMirrorEffect()
{
    // Once the key exists this block is skipped, so a value the user has set is not overwritten
    // and the preferences are saved just once.
    if (!HasPref(kPkg, "ChromeMirrorEffect")) {
        zprintf("  HAS NOT\n");
        PutPrefREAL(kPkg, "ChromeMirrorEffect", 0);
        SavePrefs();
    }
    return GetPrefREAL(kPkg, "ChromeMirrorEffect");
}

// The speed setting uses "chrome 2D" without displacement and with constant arguments. Quality
// uses "conductor" with the "casting" displacement and takes its mirror factor from the
// preference. Both end in the same see-through step.
State3D* Chrome(int32_t flag)
{
    State3D* state = nullptr;
    if (!Quality("  DravikChromeState3D: setting = %s\n")) {
        state = NewMaterial3D("plain", ByFlag(flag), "chrome 2D", "none");
        PutAll(state, kChromeSpeed);
    } else {
        state = NewMaterial3D("plain", ByFlag(flag), "conductor", "casting");
        PutAll(state, kChromeQuality);
        PutReflectanceArgFloat3D(state, "mirror factor", ChromeMirrorEffect());
        PutAll(state, kChromeQualityAfterMirror);
    }
    ApplySeeThrough3D(flag, state);
    return state;
}

// The index is a position in kFinishes. Index 0, DravikMetalBlue, with flag 1 gives
// NewMaterial3D("plain", "plain", "metal", "none"), then its four arguments, then
// ApplySeeThrough3D; with flag 0 the second shader is "none" instead.
State3D* Build(int32_t index, int32_t flag)
{
    const Finish& f = kFinishes[index];
    switch (f.kind) {
    case kBirchHorizontal:
        return Birch(false, flag);
    case kBirchVertical:
        return Birch(true, flag);
    case kChrome:
        return Chrome(flag);
    default:
        break;
    }
    const char* transparency = f.transparency == kAlways ? "plain" : ByFlag(flag);
    State3D* state = NewMaterial3D(f.colour, transparency, f.reflectance, f.displacement);
    for (const Arg& a : f.args) {
        if (!a.name) break;
        Put(state, a);
    }
    // The one step that sets kByFlagHalf apart from kByFlag. It is taken with flag 0 too, and the
    // flag is handed on.
    if (f.transparency == kByFlagHalf) ApplySeeThrough3D(flag, state);
    return state;
}

// A plain function pointer cannot carry an index, so the template makes one function per index:
// Constructor<3>(flag) is Build(3, flag), which builds DravikSatinZink.
template <int I> State3D* Constructor(int32_t flag) { return Build(I, flag); }

template <int... I>
constexpr std::array<State3DConstructor, sizeof...(I)>
MakeConstructors(std::integer_sequence<int, I...>)
{
    return {&Constructor<I>...};
}

// Entry i builds kFinishes[i]. The sequence runs from 0 to kCount - 1, so it follows the table
// when rows are added or moved.
const auto kConstructors = MakeConstructors(std::make_integer_sequence<int, kCount>());

}  // namespace

void DravikRegisterMaterialStates()
{
    for (int32_t i = 0; i < kCount; ++i)
        PutState3DConstructor(kPkg, kFinishes[i].name, kConstructors[size_t(i)]);
}

// The array is static: it outlives the call and is not the caller's to free. Repeated calls refill
// it with the same pointers. The count may be null when it is not wanted.
const char* const* DravikGetMaterialStateNames(int32_t* count)
{
    static const char* names[kCount];
    for (int32_t i = 0; i < kCount; ++i) names[i] = kFinishes[i].name;
    if (count) *count = kCount;
    return names;
}
