// Every shader the kernel makes, with every argument it sets in the kind it passes; the range and
// hint texts the kernel's range report prints; refusals of unknown names, kinds and values.
#include <cstring>
#include <string>

#include "libs/lads/scene/catalogue.h"
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

// Checks the shader catalogue from two sides: through the public Li calls on shader handles, and
// directly on the lads:: entries and their lookups. The rows of KernelUses drive the first test,
// which takes each one through create, set, read back, two enquiries and destroy. The second test
// walks the catalogue itself and puts the defaults through the conversion. The third follows a few
// shaders through refused and accepted values and shows that a refusal leaves the shader as it
// was. The tests that work on handles declare a Kit first and use the handles while it is in
// scope.
struct Use {
    // Part of the key, since a name alone is not enough: "plain" appears below as a colour, a
    // transparency and a background.
    uint32_t shaderClass;
    // This and the argument name point to string literals in every row, so a row owns nothing and
    // can be copied freely.
    const char* shader;
    const char* argument;
    // The type tag goes with the value: the test reads it to choose between comparing the number,
    // comparing the text, or going by the status alone.
    LiTypedValue value;
};

// As the kernel's makers set them (named states, lights, backgrounds, foregrounds, texture
// spaces, post-processing, sketch styles).
std::vector<Use> KernelUses()
{
    // One letter for each class keeps a use to one row; mind that T is transparency and S is
    // texture space. The tone class is used once and written out in the last row.
    const uint32_t C = LI_SHADER_CLASS_COLOUR, R = LI_SHADER_CLASS_REFLECTANCE,
                   T = LI_SHADER_CLASS_TRANSPARENCY, S = LI_SHADER_CLASS_TEXTURE_SPACE,
                   L = LI_SHADER_CLASS_LIGHT, B = LI_SHADER_CLASS_BACKGROUND,
                   F = LI_SHADER_CLASS_FOREGROUND, P = LI_SHADER_CLASS_POSTPROCESS;
    // Colour, point and vector are all three floats and differ by their tag. The vector must not
    // be all zeros: a direction without length is refused, as the last test shows.
    LiTypedValue colour = Triple(0.5f, 0.25f, 1), point = Triple(0, -1.5f, 0.5f, LI_TYPE_POINT),
                 vector = Triple(0, 0, -1, LI_TYPE_VECTOR), f = Real(0.3f),
                 yes = Int(1, LI_TYPE_BOOLEAN);
    // Static because the rows carry only its address out of this function; an automatic array
    // would be gone before the test passes the pointer on.
    static float buffer[600];
    // An argument that takes a memory address is passed under the handle type, with the address in
    // the pointer member instead of the handle one.
    LiTypedValue pointer = Value(LI_TYPE_HANDLE);
    pointer.value.pointer = buffer;
    return {
        {C, "plain", "colour", colour},
        {C, "simple wood", "light wood colour", colour},
        {C, "simple wood", "dark wood colour", colour},
        {C, "simple wood", "scale", Real(0.04f)},
        {C, "simple wood", "noise", f},
        {C, "simple wood", "point on axis", point},
        {C, "wood", "pattern scale", Real(0.05f)},
        {C, "wood", "wood colour", colour},
        {C, "wood", "ring colour", colour},
        {C, "wood", "ring width", f},
        {C, "wood", "ring fuzz in", Real(1)},
        {C, "wood", "ring fuzz out", f},
        {C, "wood", "gnarl", f},
        {C, "wood", "grain", f},
        {C, "wood", "grain colour", colour},
        {C, "wood", "ring fuzz grain", f},
        {C, "oak", "grain scale", f},
        {C, "birch", "ring colour", colour},
        {C, "birch", "wood colour", colour},
        {C, "birch", "grain colour", colour},
        {C, "birch", "trunk direction", vector},
        {C, "wrapped polka", "spot colour", colour},
        {C, "wrapped brick", "scale", Real(0.1f)},
        {C, "wrapped image", "file name", Text("textures/wood/beech.lwi")},
        {C, "blue marble", "scale", Real(1)},
        {C, "turbulent", "scale", Real(1)},
        {T, "plain", "colour", colour},
        {T, "plain coverage", "coverage", Real(0.5f)},
        {R, "matte", "ambient factor", Real(0.1f)},
        {R, "matte", "diffuse factor", Real(0.7f)},
        {R, "phong", "specular factor", Real(1)},
        {R, "phong", "exponent", Real(18)},
        {R, "phong", "specular colour", colour},
        {R, "glass", "transmission factor", Real(0.9f)},
        {R, "glass", "mirror factor", Real(0.4f)},
        {R, "glass", "roughness", Real(0.1f)},
        {R, "glass", "refraction", Real(1.462f)},
        {R, "metal", "roughness", Real(0.4f)},
        {R, "chrome 2D", "specular factor", Real(1)},
        {R, "conductor", "refraction blue", Real(1.518f)},
        {R, "conductor", "absorption red", Real(3.756f)},
        {R, "mirror", "ambient factor", Real(0.01f)},
        {R, "plastic", "diffuse factor", f},
        {S, "arbitrary plane", "aspect ratio", Real(1)},
        {S, "arbitrary plane", "origin", point},
        {S, "arbitrary plane", "normal vector", vector},
        {S, "arbitrary plane", "up", Triple(0, 1, 0, LI_TYPE_VECTOR)},
        {S, "cylindrical", "scale around axis", Real(1)},
        {S, "cylindrical", "axis direction", vector},
        {S, "spherical", "latitude scale", Real(1)},
        {S, "spherical", "centre point", point},
        {S, "x plane", "scale", Real(0.004f)},
        {S, "y plane", "scale", Real(1)},
        {S, "z plane", "scale", Real(1)},
        {S, "local auto axis", "scale", Real(1)},
        {S, "auto axis", "scale", Real(0.05f)},
        {S, "uv", "u scale", Real(2)},
        {S, "uv", "v scale", Real(-1)},
        {L, "ambient", "intensity", Real(2.8f)},
        {L, "eye", "intensity", Real(0.7f)},
        {L, "distant", "shadow quality", Int(7)},
        {L, "distant", "to", point},
        {L, "spot", "shadow type", Int(2, LI_TYPE_ENUM)},
        {L, "spot", "intensity units", Int(0, LI_TYPE_ENUM)},
        {L, "spot", "cone angle", Real(179)},
        {L, "spot", "shadows", yes},
        {L, "spot", "scattering", yes},
        {L, "spot", "shadow resolution", Int(512)},
        {L, "spot", "fall off", Int(2, LI_TYPE_ENUM)},
        {L, "spot", "shadow softness", Real(6)},
        {L, "spot", "beam distribution", Real(0.5f)},
        {L, "spot", "cone delta angle", Real(5)},
        {L, "point", "shadow softness", Real(4)},
        {L, "goniometric", "equator zero", point},
        {L, "goniometric", "file name", Text("lamp.ies")},
        {L, "goniometric", "intensity units", Int(3, LI_TYPE_ENUM)},
        {B, "plain", "colour", colour},
        {B, "clouds", "background colour", colour},
        {B, "clouds", "detail", Int(4)},
        {B, "graduated", "top colour", colour},
        {B, "image", "image", Handle(0)},
        {B, "scaled image", "keep aspect", yes},
        {B, "scaled image", "rotation", Real(-30)},
        {B, "scaled image", "softness", f},
        {F, "snow", "flake colour", colour},
        {F, "fog", "ignore background", yes},
        {F, "fog", "distance", Real(20)},
        {F, "fog", "max density", f},
        {F, "ground fog", "fog distance", Real(20)},
        {F, "ground fog", "fog height", Real(1)},
        {F, "ground fog", "ground normal", vector},
        {F, "light scattering", "samples", Int(10)},
        {F, "light scattering", "fog density", f},
        {F, "scattering medium", "medium density", f},
        {P, "depth of field", "focal length", Real(67.18f)},
        {P, "depth of field", "aperture", Real(8)},
        {P, "depth of field", "focus plane", Real(3)},
        {P, "lens flares", "lens", Text("lens50")},
        {P, "tone linear ceiling", "interval count", Int(100, LI_TYPE_NATURAL)},
        {P, "tone linear ceiling", "linear approximation", pointer},
        {LI_SHADER_CLASS_TONE, "polynomial approximation", "polynomial function", pointer},
    };
}

TEST(LadsCatalogue, EveryShaderTheKernelMakesTakesItsArguments)
{
    Kit kit;
    for (const Use& u : KernelUses()) {
        // All rows run through the same lines, so a failure needs the shader and argument names to
        // tell which row it came from.
        SCOPED_TRACE(std::string(u.shader) + " / " + u.argument);
        LtHandle s = LiShaderCreate(u.shaderClass, u.shader);
        // An ASSERT leaves the whole test, so the rows after a shader that cannot be made are not
        // tried; the EXPECT on setting lets the run go on.
        ASSERT_NE(s, 0u);
        EXPECT_EQ(LiShaderSetArg(s, u.argument, &u.value), LtStatus(LI_STATUS_OK));
        LiTypedValue back {};
        ASSERT_EQ(LiShaderGetArg(s, u.argument, &back), LtStatus(LI_STATUS_OK));
        // Equality is exact on purpose: a value such as 1.462f is stored and read back without
        // arithmetic, so no tolerance is needed.
        if (u.value.type == LI_TYPE_FLOAT) {
            EXPECT_EQ(back.value.real, u.value.value.real);
        }
        // Compares characters, not addresses, so it holds whether the shader hands back its own
        // copy or the caller's pointer.
        if (u.value.type == LI_TYPE_STRING) {
            EXPECT_STREQ(back.value.text, u.value.value.text);
        }
        // The casts settle one element type for the braced list, which cannot be deduced from
        // mixed types.
        for (uint32_t enquiry :
             {uint32_t(LI_SHADER_ENQUIRE_RANGE), uint32_t(LI_SHADER_ENQUIRE_HINT)}) {
            LiTypedValue text {};
            ASSERT_EQ(LiShaderParameterEnquire(s, u.argument, enquiry, &text),
                      LtStatus(LI_STATUS_OK));
            // Must come before strlen, which would follow a meaningless pointer if the answer were
            // of another kind.
            ASSERT_EQ(text.type, LI_TYPE_STRING);
            // A low bar that an empty text or a stub such as "none" fails; exact wording is
            // compared for one argument in the last test.
            EXPECT_GT(std::strlen(text.value.text), 5u);
        }
        LiShaderDestroy(s);
    }
    // "none" of each class that has one, the shaders without arguments, and the sketch style.
    for (uint32_t cls : {LI_SHADER_CLASS_TRANSPARENCY, LI_SHADER_CLASS_DISPLACEMENT,
                         LI_SHADER_CLASS_BACKGROUND, LI_SHADER_CLASS_FOREGROUND})
        EXPECT_NE(LiShaderCreate(cls, "none"), 0u);
    EXPECT_NE(LiShaderCreate(LI_SHADER_CLASS_DISPLACEMENT, "casting"), 0u);
    EXPECT_NE(LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "render depth"), 0u);
    EXPECT_NE(LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "render lights"), 0u);
    // A sketch style is created by name alone, without a class, yet its handle takes arguments
    // through the same call as a shader.
    LtHandle pencil = LiInterfaceCreate("Pencil");
    ASSERT_NE(pencil, 0u);
    LiTypedValue hatching = Int(0, LI_TYPE_BOOLEAN), density = Int(8, LI_TYPE_NATURAL);
    EXPECT_EQ(LiShaderSetArg(pencil, "hatching", &hatching), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiShaderSetArg(pencil, "hatch density", &density), LtStatus(LI_STATUS_OK));
}

TEST(LadsCatalogue, EntriesAreWhole)
{
    // The loops take references because the lookups below are compared by address; a copied entry
    // would never match.
    for (const lads::ShaderSpec& s : lads::ShaderCatalogue()) {
        // 64 arguments fill bits 0 to 63, so 64 still passes and a 65th would have no bit.
        EXPECT_LE(s.args.size(), 64u) << s.name;  // a shader keeps which were set in 64 bits
        // If two entries shared class and name, the lookup could give only one of them, and the
        // address would differ when the loop reached the other.
        EXPECT_EQ(lads::FindShaderSpec(s.shaderClass, s.name), &s) << s.name;  // no name twice
        for (const lads::ArgSpec& a : s.args) {
            EXPECT_EQ(lads::FindArgSpec(s, a.name), &a) << s.name << " / " << a.name;
            // Each pointer is tested before its first character, so a missing text is reported as
            // a failure and not read.
            EXPECT_TRUE(a.range && *a.range && a.hint && *a.hint) << s.name << " / " << a.name;
            // The default passes its own check.
            LiTypedValue v {};
            // The default goes out to the public typed form and back through the conversion, which
            // tests its kind and its range together. Only the status counts; the converted value
            // is not compared.
            lads::ArgValueToTyped(lads::DefaultArgValue(a), &v);
            lads::ArgValue back;
            if (a.kind != lads::ArgKind::String) {
                EXPECT_EQ(lads::ConvertArgValue(a, v, &back), LtStatus(LI_STATUS_OK))
                    << s.name << " / " << a.name;
            }
        }
    }
}

TEST(LadsCatalogue, EnquiriesAndRefusals)
{
    Kit kit;
    LtHandle spot = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "spot");
    // Starts at 9 so that the 0 expected below must have been written by the call.
    uint32_t cls = 0, count = 0, set = 9;
    const char* name = nullptr;
    ASSERT_EQ(LiShaderEnquire(spot, &cls, &name, &count, &set), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(cls, uint32_t(LI_SHADER_CLASS_LIGHT));
    EXPECT_STREQ(name, "spot");
    // KernelUses alone sets ten different arguments of "spot", so the count has to be above that.
    EXPECT_GT(count, 10u);
    EXPECT_EQ(set, 0u);
    LiTypedValue range {};
    ASSERT_EQ(LiShaderParameterEnquire(spot, "cone angle", LI_SHADER_ENQUIRE_RANGE, &range),
              LtStatus(LI_STATUS_OK));
    EXPECT_STREQ(range.value.text, "0 to 180 degrees");

    // One fault each: 200 is the right kind but above 180, while "45" would be in range as a
    // number but is text.
    LiTypedValue wide = Real(200), wrongKind = Text("45"), ok = Real(30),
                 shadowsOn = Int(1, LI_TYPE_BOOLEAN);
    // The status tells the cause: FAIL for a value out of range, UNSUPPORTED for a wrong kind, an
    // unknown name or an unknown enquiry.
    EXPECT_EQ(LiShaderSetArg(spot, "cone angle", &wide), LtStatus(LI_STATUS_FAIL));
    EXPECT_EQ(LiShaderSetArg(spot, "cone angle", &wrongKind), LtStatus(LI_STATUS_UNSUPPORTED));
    EXPECT_EQ(LiShaderSetArg(spot, "no such argument", &ok), LtStatus(LI_STATUS_UNSUPPORTED));
    EXPECT_EQ(LiShaderParameterEnquire(spot, "cone angle", 0x9B000D, &range),
              LtStatus(LI_STATUS_UNSUPPORTED));
    EXPECT_EQ(LiShaderSetArg(spot, "cone angle", &ok), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiShaderSetArg(spot, "shadows", &shadowsOn), LtStatus(LI_STATUS_OK));
    LiShaderEnquire(spot, nullptr, nullptr, nullptr, &set);
    // Five sets were tried and three refused, so only "cone angle" and "shadows" count.
    EXPECT_EQ(set, 2u);
    LiTypedValue back {};
    LiShaderGetArg(spot, "cone angle", &back);
    EXPECT_EQ(back.value.real, 30);  // the refused values changed nothing

    // Colours from 0 to 1; a direction must have a length; a shader argument names a shader.
    LtHandle fog = LiShaderCreate(LI_SHADER_CLASS_FOREGROUND, "ground fog");
    // A single component above 1 is enough to refuse the colour; the other two are in range.
    LiTypedValue bright = Triple(1.5f, 0, 0), nowhere = Triple(0, 0, 0, LI_TYPE_VECTOR);
    EXPECT_EQ(LiShaderSetArg(fog, "fog colour", &bright), LtStatus(LI_STATUS_FAIL));
    EXPECT_EQ(LiShaderSetArg(fog, "ground normal", &nowhere), LtStatus(LI_STATUS_FAIL));
    LtHandle medium = LiShaderCreate(LI_SHADER_CLASS_FOREGROUND, "scattering medium");
    LtHandle marble = LiShaderCreate(LI_SHADER_CLASS_COLOUR, "blue marble");
    // A live material under the shader tag: the kind is right, so the refusal must come from
    // looking at what the handle names.
    LiTypedValue notShader = Handle(LiMaterialCreate(), LI_TYPE_SHADER),
                 density = Handle(marble, LI_TYPE_SHADER);
    EXPECT_EQ(LiShaderSetArg(medium, "density shader", &notShader),
              LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiShaderSetArg(medium, "density shader", &density), LtStatus(LI_STATUS_OK));
    LiShaderDestroy(marble);  // the medium holds it
    LtHandle held = 0;
    LiShaderGetArg(medium, "density shader", &back);
    held = back.value.handle;
    EXPECT_EQ(held, marble);
    // An equal number would not prove that the shader still exists, so it is asked for its name;
    // the variable last held "spot", so the answer is fresh.
    EXPECT_EQ(LiShaderEnquire(held, &cls, &name, nullptr, nullptr), LtStatus(LI_STATUS_OK));
    EXPECT_STREQ(name, "blue marble");
}

}  // namespace
}  // namespace lads_test
