/*
 * Turns a named surface look into a material of the rendering kit. A constant table holds a row
 * for each name: one colour shader, one reflectance shader and the arguments that differ from what
 * those shaders start with. NamedState finds the row, creates the shaders, sends each argument to
 * the one it belongs to and attaches them to a new material, together with "none" shaders for
 * transparency and displacement. Kit calls go through the function pointers in Kit, so the same
 * table serves a linked and a loaded kit. The count and name functions let a caller walk the table
 * by index without building anything.
 */
#include "tests/support/states3d.h"

#include <initializer_list>

namespace room3d {
namespace {

// One shader argument held as constant data. The row it sits in does not say which shader it is
// meant for, so the entry carries that itself.
struct StateArg {
    // True sends the argument to the row's reflectance shader, false to its colour shader.
    bool onReflectance;
    const char* name;
    // An LI_TYPE_ value. It also decides which field below is read: picture for a string, v for
    // the rest.
    int kind;
    // A float uses v[0] alone, so Num("scale", 0.04f) stores {0.04, 0, 0}; colours and points use
    // all three.
    float v[3];
    const char* picture;  // a file under the home folder's textures, for "file name"
};

// The helpers without an R in front address the colour shader. The argument name must be spelled
// as the kit's shader spells it, since it is passed on unchanged.
constexpr StateArg Col(const char* n, float r, float g, float b)
{
    return {false, n, LI_TYPE_COLOUR, {r, g, b}, nullptr};
}
constexpr StateArg Num(const char* n, float x)
{
    return {false, n, LI_TYPE_FLOAT, {x, 0, 0}, nullptr};
}
// The R helpers address the reflectance shader. VarnishedWood needs both sorts: its two wood
// colours go to "simple wood", its specular colour to "phong".
constexpr StateArg RCol(const char* n, float r, float g, float b)
{
    return {true, n, LI_TYPE_COLOUR, {r, g, b}, nullptr};
}
constexpr StateArg RNum(const char* n, float x)
{
    return {true, n, LI_TYPE_FLOAT, {x, 0, 0}, nullptr};
}
// Shared by the SIMPLE_WOOD rows, which therefore all have the same axis point. The rows that
// spell out "simple wood" by hand do not set it.
constexpr StateArg Axis()
{
    return {false, "point on axis", LI_TYPE_POINT, {0, -1.5f, 0.5f}, nullptr};
}
// Keeps only the pointer, so the file name has to be a string literal or something else that
// outlives the table.
constexpr StateArg Picture(const char* file)
{
    return {false, "file name", LI_TYPE_STRING, {0, 0, 0}, file};
}

// Must stay an aggregate. The array behind args then lives as long as the braced object it is
// written in, which for kStates is the whole run; passed through a constructor, the array would be
// gone once the row was built and args would dangle.
struct StateSpec {
    const char* name;
    const char* colour;
    const char* reflectance;
    std::initializer_list<StateArg> args;
};

// Sets nothing on the "matte" shader, which keeps its own starting values.
#define PLAIN(name, r, g, b)                               \
    {                                                      \
        name, "plain", "matte", { Col("colour", r, g, b) } \
    }
#define SIMPLE_WOOD(name, l1, l2, l3, d1, d2, d3, scale)                               \
    {                                                                                  \
        name, "simple wood", "matte",                                                  \
        {                                                                              \
            Col("light wood colour", l1, l2, l3), Col("dark wood colour", d1, d2, d3), \
                Num("scale", scale), Axis()                                            \
        }                                                                              \
    }
// Glass: colour, then the five factors; a negative factor is not set.
#define GLASS(name, r, g, b, spec, trans, mirror, rough, refr)                                    \
    {                                                                                             \
        name, "plain", "glass",                                                                   \
        {                                                                                         \
            Col("colour", r, g, b), RNum("specular factor", spec),                                \
                RNum(trans < 0 ? "" : "transmission factor", trans < 0 ? 0 : trans),              \
                RNum("mirror factor", mirror), RNum("roughness", rough), RNum("refraction", refr) \
        }                                                                                         \
    }

// Names are to be unique, because the lookup stops at the first match. The row order is also the
// index order of NamedStateName, so a row put in the middle shifts the indices after it.
const StateSpec kStates[] = {
    PLAIN("PanelGrey", 0.85f, 0.87f, 0.875f),
    PLAIN("White", 0.95f, 0.95f, 0.95f),
    PLAIN("AntiqueWhite", 0.98f, 0.92f, 0.84f),
    PLAIN("LightGrey", 0.8f, 0.8f, 0.8f),
    PLAIN("Grey", 0.5f, 0.5f, 0.5f),
    PLAIN("DarkGrey", 0.3f, 0.3f, 0.3f),
    PLAIN("PastelYellow", 1, 0.55f, 0.24f),
    PLAIN("LwYellow", 1, 1, 0),
    PLAIN("MatteGreen", 0.165f, 0.24f, 0.165f),
    PLAIN("SpringGreen", 0, 1, 0.5f),
    PLAIN("Black", 0.1f, 0.1f, 0.1f),
    PLAIN("PastelBlue", 0.35f, 0.35f, 0.7f),
    PLAIN("MatteBlue", 0.2f, 0.2f, 0.4f),
    PLAIN("PastelGreen", 0.35f, 0.7f, 0.35f),
    PLAIN("PastelRed", 0.7f, 0.35f, 0.35f),
    PLAIN("LwTomato", 1, 0.39f, 0.28f),
    PLAIN("Brown", 0.8667f, 0.5059f, 0.1216f),
    PLAIN("DarkBrown", 0.52002f, 0.30354f, 0.07296f),
    PLAIN("LwBrown", 0.65f, 0.16f, 0.16f),
    PLAIN("LwRosyBrown", 0.74f, 0.56f, 0.56f),
    PLAIN("LwSaddleBrown", 0.55f, 0.27f, 0.27f),
    PLAIN("LwSandyBrown", 0.96f, 0.64f, 0.38f),
    PLAIN("FlowerGreen", 0.5f, 0.68f, 0.1f),
    PLAIN("DarkFlowerGreen", 0.04921f, 0.3472f, 0.05467f),
    PLAIN("LightFlowerGreen", 0.08436f, 0.5952f, 0.09372f),
    {"AppleRed",
     "simple wood",
     "matte",
     {Col("light wood colour", 0.7f, 0.8f, 0.1f), Col("dark wood colour", 0.9f, 0.3f, 0.1f),
      Num("scale", 0.08f), Num("noise", 0.1f)}},
    {"SimpleWood",
     "simple wood",
     "matte",
     {Col("light wood colour", 0.848f, 0.81832f, 0.6784f),
      Col("dark wood colour", 0.83104f, 0.7208f, 0.44944f), Num("scale", 0.0005f),
      Num("noise", 0.3f)}},
    {"VarnishedWood",
     "simple wood",
     "phong",
     {Col("light wood colour", 0.664f, 0.5638688f, 0.467456f),
      Col("dark wood colour", 0.65072f, 0.496672f, 0.3096896f), Num("scale", 0.0005f),
      Num("noise", 0.3f), RNum("specular factor", 1), RNum("exponent", 18),
      RCol("specular colour", 0.65072f, 0.496672f, 0.3096896f)}},
    PLAIN("FiberBoard", 0.4f, 0.25f, 0.2f),
    {"WrappedBeech", "wrapped image", "matte", {Picture("wood/beech.lwi")}},
    SIMPLE_WOOD("Beech", 0.9f, 0.65f, 0.45f, 0.88f, 0.63f, 0.43f, 0.04f),
    SIMPLE_WOOD("BrownBeech", 0.85f, 0.55f, 0.35f, 0.83f, 0.53f, 0.33f, 0.04f),
    SIMPLE_WOOD("MahognyBeech", 0.32f, 0.06f, 0.017f, 0.3f, 0.04f, 0.01f, 0.04f),
    SIMPLE_WOOD("Birch", 0.92f, 0.84f, 0.69f, 0.94f, 0.86f, 0.71f, 0.1f),
    SIMPLE_WOOD("WhiteBirch", 0.9f, 0.9f, 0.9f, 0.9f, 0.88f, 0.75f, 0.1f),
    SIMPLE_WOOD("LightGreyBirch", 0.35f, 0.25f, 0.3f, 0.3f, 0.2f, 0.25f, 0.02f),
    SIMPLE_WOOD("GreyBirch", 0.25f, 0.15f, 0.2f, 0.2f, 0.1f, 0.15f, 0.02f),
    SIMPLE_WOOD("BrownBirch", 0.7f, 0.24f, 0.08f, 0.6f, 0.17f, 0.05f, 0.02f),
    SIMPLE_WOOD("MahognyBirch", 0.35f, 0.07f, 0.017f, 0.31f, 0.05f, 0.01f, 0.02f),
    SIMPLE_WOOD("BlackBirch", 0.025f, 0.015f, 0.02f, 0.02f, 0.01f, 0.015f, 0.02f),
    {"Pine",
     "wood",
     "plastic",
     {Num("pattern scale", 0.05f), Col("wood colour", 0.98f, 0.89f, 0.7f),
      Col("ring colour", 0.97f, 0.88f, 0.69f), Num("ring width", 0.4f), Num("ring fuzz in", 1),
      Num("ring fuzz out", 0.3f), Num("gnarl", 0.07f), Num("grain", 0.4f),
      Col("grain colour", 0.92f, 0.8f, 0.5f), Num("ring fuzz grain", 0.1f),
      Num("grain scale", 0.1f)}},
    {"Spruce",
     "wood",
     "plastic",
     {Num("pattern scale", 0.05f), Col("wood colour", 0.98f, 0.91f, 0.83f),
      Col("ring colour", 0.96f, 0.88f, 0.79f), Num("ring width", 0.08f), Num("ring fuzz in", 0.6f),
      Num("ring fuzz out", 0.4f), Num("gnarl", 0.05f), Num("grain", 0.4f),
      Col("grain colour", 0.92f, 0.8f, 0.5f), Num("ring fuzz grain", 0.1f),
      Num("grain scale", 0.15f)}},
    {"Oak",
     "oak",
     "plastic",
     {Num("pattern scale", 0.03f), Col("wood colour", 0.57f, 0.29f, 0.12f),
      Col("ring colour", 0.56f, 0.28f, 0.11f), Num("ring width", 0.4f), Num("ring fuzz in", 0.8f),
      Num("ring fuzz out", 0.04f), Num("gnarl", 0.3f), Num("grain", 0.3f),
      Col("grain colour", 0.3f, 0.18f, 0.06f), Num("ring fuzz grain", 0.5f),
      Num("grain scale", 0.3f)}},
    {"BlackPlastic", "plain", "plastic", {Col("colour", 0.025f, 0.025f, 0.025f)}},
    {"WhitePlastic", "plain", "plastic", {Col("colour", 0.9f, 0.9f, 0.9f)}},
    {"ChinaBlue",
     "wrapped polka",
     "phong",
     {Col("spot colour", 0.4f, 0.4f, 0.8f), RNum("specular factor", 1)}},
    {"Brick", "wrapped brick", "matte", {Num("scale", 0.1f)}},
    PLAIN("Concrete", 0.7f, 0.7f, 0.8f),
    {"OldLogs", "wrapped image", "matte", {Picture("floors/floorbd2.lwi")}},
    GLASS("Vitrine", 0.8f, 0.8f, 0.88f, 0.7f, 0.8f, 0.38f, 0.06f, 1.05f),
    GLASS("Glass", 0.64f, 0.67f, 0.69f, 0.6f, 0.9f, 0.4f, 0.1f, 1.05f),
    GLASS("DarkGlass", 0.64f, 0.67f, 0.69f, 0.6f, 0.6f, 0.4f, 0.1f, 1.462f),
    GLASS("MilkGlass", 1, 1, 1, 1, 1, 0, 1, 1),
    GLASS("GreenGlass", 0.1f, 1, 0.1f, 0.6f, -1, 0.2f, 0.1f, 1.05f),
    GLASS("LightGreenGlass", 0.95f, 1, 0.95f, 0.05f, 1, 0.2f, 0.2f, 1.05f),
    GLASS("BlueGlass", 0.2f, 0.2f, 1, 0.6f, -1, 0.2f, 0.1f, 1.05f),
    GLASS("RedGlass", 1, 0.2f, 0.2f, 0.6f, -1, 0.2f, 0.1f, 1.05f),
    GLASS("SlightlyMirroredGlass", 0.75f, 0.75f, 0.75f, 0.5f, 0.95f, 0.15f, 0.1f, 1.05f),
    GLASS("HighlyMirroredGlass", 0.64f, 0.67f, 0.69f, 0.6f, 0.9f, 0.6f, 0.1f, 1.05f),
    GLASS("HeavilySootedGlass", 0.64f, 0.67f, 0.69f, 0.6f, 0.5f, 0.2f, 0.1f, 1.05f),
    GLASS("SlightlySootedGlass", 0.64f, 0.67f, 0.69f, 0.6f, 0.7f, 0.3f, 0.1f, 1.05f),
    {"Aluminium",
     "plain",
     "metal",
     {Col("colour", 0.9f, 0.922f, 0.924f), RNum("roughness", 0.4f), RNum("specular factor", 0.8f),
      RNum("ambient factor", 0.1f)}},
    {"RawSteel",
     "plain",
     "metal",
     {Col("colour", 0.81f, 0.8298f, 0.8316f), RNum("roughness", 0.14f), RNum("specular factor", 1),
      RNum("ambient factor", 0.1f)}},
    {"Steel",
     "plain",
     "metal",
     {Col("colour", 0.81f, 0.8298f, 0.8316f), RNum("roughness", 0.05f), RNum("specular factor", 1),
      RNum("ambient factor", 0.1f)}},
    {"Chrome", "plain", "chrome 2D", {RNum("roughness", 0.04f), RNum("specular factor", 1)}},
    {"Gold",
     "plain",
     "conductor",
     {Col("colour", 0.95f, 0.7f, 0.39f), RNum("ambient factor", 0.02f),
      RNum("diffuse factor", 0.7f), RNum("specular factor", 0.3f), RNum("mirror factor", 0),
      RNum("roughness", 0.1f), RNum("refraction red", 0.186f), RNum("refraction green", 0.59f),
      RNum("refraction blue", 1.518f), RNum("absorption red", 3.756f),
      RNum("absorption green", 2.297f), RNum("absorption blue", 1.897f)}},
    {"Mirror",
     "plain",
     "mirror",
     {Col("colour", 0.85f, 0.87f, 0.875f), RNum("ambient factor", 0.01f)}},
};

#undef PLAIN
#undef SIMPLE_WOOD
#undef GLASS

}  // namespace

// Derived from the array, so a new row is counted without further change.
size_t NamedStateCount() { return sizeof kStates / sizeof kStates[0]; }

// An index past the end gives nullptr. A negative number passed in turns into a huge size_t and
// ends there too.
const char* NamedStateName(size_t i) { return i < NamedStateCount() ? kStates[i].name : nullptr; }

// Each successful call builds a new material, even for a name asked for before. It is not
// destroyed here, so releasing it falls to the caller.
LtHandle NamedState(const Kit& k, const std::string& name, const std::string& home)
{
    for (const StateSpec& s : kStates) {
        // The match is exact, including upper and lower case.
        if (name != s.name) continue;
        LtHandle m = k.LiMaterialCreate();
        LtHandle colour = k.LiShaderCreate(LI_SHADER_CLASS_COLOUR, s.colour);
        LtHandle reflect = k.LiShaderCreate(LI_SHADER_CLASS_REFLECTANCE, s.reflectance);
        // Declared outside the loop because v.value.text points into it; a string local to the
        // branch below would be destroyed before LiShaderSetArg reads it.
        std::string path;
        for (const StateArg& a : s.args) {
            // Skipped before any call, so the shader keeps the value it was created with.
            if (!*a.name) continue;  // a glass factor the state leaves alone
            LiTypedValue v {};
            v.type = a.kind;
            if (a.kind == LI_TYPE_FLOAT) {
                v.value.real = a.v[0];
            } else if (a.kind == LI_TYPE_STRING) {
                // With home "H", WrappedBeech gives "H/textures/wood/beech.lwi".
                path = home + "/textures/" + a.picture;
                v.value.text = path.c_str();
            } else {
                // Colours and points both travel as three floats; only v.type tells them apart.
                for (int i = 0; i < 3; i++) v.value.triple[i] = a.v[i];
            }
            k.LiShaderSetArg(a.onReflectance ? reflect : colour, a.name, &v);
        }
        // A braced list is evaluated left to right, so the two "none" shaders are created after
        // the arguments are set, and all four are attached in the order written.
        for (LtHandle sh : {colour, reflect, k.LiShaderCreate(LI_SHADER_CLASS_TRANSPARENCY, "none"),
                            k.LiShaderCreate(LI_SHADER_CLASS_DISPLACEMENT, "none")}) {
            k.LiMaterialSetShader(m, sh);
            // The handle is given up only after the shader is attached, which leaves the material
            // as the one handle to pass back.
            k.LiShaderDestroy(sh);
        }
        return m;
    }
    // Reached when no row matches, as for "BoardOak". No kit call has been made by then, so there
    // is nothing to release.
    return 0;
}

}  // namespace room3d
