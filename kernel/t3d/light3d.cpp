/*
 * Builds the shaders that light a scene and fill what lies behind and in front of it, and keeps
 * the scene state they share. A maker creates a kit shader, wraps each setting in a typed value
 * and sets it through one of two checked setters, then hands the bare handle to its caller. Lights
 * collect in a scratch list, while a background or foreground takes effect only when it is
 * installed, which destroys the one before it. The offset and the scattering flag are read while a
 * light is being made, so they must be set first. Shadows are created and destroyed over a whole
 * sequence of lights.
 */
#include "kernel/t3d/light3d.h"

#include <cstring>
#include <string>

#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/lwdll.h"

ZR_SOURCE_NAME("kernel/t3d/light3d");

namespace {

constexpr double kPi = 3.141592653589793;

// Stays null until the first reset or append, so GetLightList3D can return null before either has
// run. The list holds handles only: emptying or deleting it destroys no light.
seq* gLightList = nullptr;
double gOffset[3] = {0.0, 0.0, 0.0};
int32_t gScattering = 0;
// The handle and the on flag are separate state: switching the light off hides the handle from
// GetAmbientLight3D but keeps the shader and its settings. A handle of 0 means there is no ambient
// shader to destroy.
LtHandle gAmbientLight = 0;
int32_t gAmbientOn = 0;
// The shaders now installed behind and in front of the scene, 0 for none. Install and Clear
// destroy what these hold, so a handle stored here must not be destroyed elsewhere as well.
LtHandle gBackground = 0;
LtHandle gForeground = 0;

// ---- Typed values ----

LiTypedValue Value(int32_t type)
{
    // The value starts zeroed and carries only its type. Each builder below then writes the one
    // member that belongs to that type, so type and member must agree.
    LiTypedValue v {};
    v.type = type;
    return v;
}

// Serves integers, enums and booleans alike, since all three travel in the integer member; the
// type passed in tells them apart.
LiTypedValue IntValue(int32_t type, int32_t n)
{
    LiTypedValue v = Value(type);
    v.value.integer = n;
    return v;
}

LiTypedValue FloatValue(double x)
{
    LiTypedValue v = Value(LI_TYPE_FLOAT);
    v.value.real = static_cast<float>(x);
    return v;
}

// Serves colours, points and vectors. The parts are narrowed to float only here, so sums made by
// the callers keep double precision.
LiTypedValue TripleValue(int32_t type, double a, double b, double c)
{
    LiTypedValue v = Value(type);
    v.value.triple[0] = static_cast<float>(a);
    v.value.triple[1] = static_cast<float>(b);
    v.value.triple[2] = static_cast<float>(c);
    return v;
}

// An rgb word as a kit colour: each byte / 256, so 255 gives 255/256.
LiTypedValue RgbValue(rgb colour)
{
    // For example, a red byte of 128 becomes 0.5 and a byte of 0 stays 0.0.
    return TripleValue(LI_TYPE_COLOUR, GetRgbRed(colour) / 256.0, GetRgbGreen(colour) / 256.0,
                       GetRgbBlue(colour) / 256.0);
}

LiTypedValue HandleValue(int32_t type, LtHandle handle)
{
    LiTypedValue v = Value(type);
    v.value.handle = handle;
    return v;
}

// Stores the pointer, not a copy of the text, so the characters must outlive whatever use the
// receiver makes of them.
LiTypedValue TextValue(const char* text)
{
    LiTypedValue v = Value(LI_TYPE_STRING);
    v.value.text = text;
    return v;
}

// ---- Setting arguments ----

LtStatus SetArg(LtHandle shader, const char* argument, const LiTypedValue& value)
{
    return LW_CALL(LiShaderSetArg, shader, argument, &value);
}

// The argument check: a failed status with the shader's class, name, range and hint.
void Put(LtHandle shader, const char* argument, const LiTypedValue& value)
{
    // CheckShaderArgRange returns at once for status 0, so a successful call makes no further
    // enquiries. It also returns for shader 0, which means a failure on a null handle is not
    // reported by this setter, while PutText does report it.
    CheckShaderArgRange(SetArg(shader, argument, value), shader, argument);
}

// The text check: a failed status with the call written out.
void PutText(LtHandle shader, const char* argument, const LiTypedValue& value)
{
    LtStatus status = SetArg(shader, argument, value);
    if (status == 0) return;
    // Built only after a failure. For the argument "colour" the report reads
    // mLiShaderSetArg(shader, "colour", &data).
    std::string call = "mLiShaderSetArg(shader, \"" + std::string(argument) + "\", &data)";
    ReportLiStatus(status, call.c_str());
}

LtHandle NewShader(uint32_t shaderClass, const char* name)
{
    return LW_CALL(LiShaderCreate, shaderClass, name);
}

LiTypedValue OffsetPoint(double x, double y, double z)
{
    // The sum is taken in double before TripleValue narrows it to float. With an offset of
    // -1000000 an x of 1000000.01 gives about 0.01; narrowed first, the x would already have lost
    // its fraction.
    return TripleValue(LI_TYPE_POINT, x + gOffset[0], y + gOffset[1], z + gOffset[2]);
}

// Callers give angles in radians, while the cone arguments are set in degrees: kPi / 4 becomes 45.
double Degrees(double radians) { return radians * 180.0 / kPi; }

// Any non-zero flag selects type 2 and zero selects type 1, the type with which the makers also
// set a softness where they have one.
int32_t ShadowType(int32_t sharp) { return sharp ? 2 : 1; }

// ---- Named colours ----

struct NamedIndexColour {
    const char* name;
    int index;
};
// The numbers are indices for GetIndexColor, so a named light follows the indexed palette. The fog
// table further down holds its own components and does not.
const NamedIndexColour kLightColours[] = {
    {"White", 3}, {"Red", 4}, {"Green", 5}, {"Blue", 6}, {"Yellow", 7},
};

// The numbered colour of a named light colour; false for an unknown name.
bool NamedLightColour(const char* name, rgb* colour)
{
    *colour = GetIndexColor(3);
    // The output already holds colour 3 here, so it is defined even when false is returned. The
    // comparison is exact: "white" does not match "White", and a null name matches nothing.
    for (const NamedIndexColour& c : kLightColours) {
        if (name && std::strcmp(name, c.name) == 0) {
            *colour = GetIndexColor(c.index);
            return true;
        }
    }
    return false;
}

struct NamedFogColour {
    const char* name;
    double red, green, blue;
};
// Components are given directly from 0 to 1 and go to the kit without the division by 256 that
// RgbValue applies.
const NamedFogColour kFogColours[] = {
    {"White", 1.0, 1.0, 1.0}, {"Red", 0.9, 0.3, 0.3},      {"Green", 0.3, 0.77, 0.3},
    {"Blue", 0.3, 0.3, 0.9},  {"Yellow", 0.9, 0.85, 0.45},
};

// Snow, fog and ground fog of another name are white.
LiTypedValue FogColour(const char* name)
{
    // An unknown or null name falls through to white without an error, unlike the named light
    // makers, which raise one.
    for (const NamedFogColour& c : kFogColours)
        if (name && std::strcmp(name, c.name) == 0)
            return TripleValue(LI_TYPE_COLOUR, c.red, c.green, c.blue);
    return TripleValue(LI_TYPE_COLOUR, 1.0, 1.0, 1.0);
}

// Installs a new shader in one of the two places, destroying the one there.
void Install(LtHandle* current, LtHandle shader, bool background)
{
    // The old shader goes first and the new handle is stored last. Passing the handle that is
    // already installed would destroy it and then install the dead handle.
    if (*current) LW_CALL(LiShaderDestroy, *current);
    if (background)
        LW_CALL(LiBackgroundSet, shader);
    else
        LW_CALL(LiForegroundSet, shader);
    *current = shader;
}

void Clear(LtHandle* current)
{
    // Setting the handle to 0 afterwards keeps a later Install or Clear from destroying the same
    // shader twice. With nothing installed this does nothing.
    if (*current) LW_CALL(LiShaderDestroy, *current);
    *current = 0;
}

}  // namespace

// ---- Light list ----

void ResetLightList3D()
{
    // Emptying keeps the sequence object itself, so a pointer obtained earlier from GetLightList3D
    // stays valid until FreeLights3D deletes the list.
    if (!gLightList) gLightList = NewSeq(1);
    ClearSeq(gLightList);
}

void AppendLight3D(LtHandle light)
{
    // Also makes the list when it is missing, so appending works without a reset before it;
    // without a reset, though, the handles from the last round are still in the list.
    if (!gLightList) gLightList = NewSeq(1);
    AppendSeq(gLightList, static_cast<int32_t>(light));
}

seq* GetLightList3D() { return gLightList; }

void PutLightOffset3D(double x, double y, double z)
{
    // The offset replaces the previous one and does not add to it. It lasts until the next call,
    // and lights already made keep the points they were given.
    gOffset[0] = x;
    gOffset[1] = y;
    gOffset[2] = z;
}

void PutLightScattering3D(int32_t flag) { gScattering = flag; }

// ---- Lights ----

LtHandle NewSpotLight3D(double x, double y, double z, double tx, double ty, double tz,
                        double coneAngle, double intensity, rgb colour, int32_t shadowResolution,
                        int32_t shadows, int32_t sharp)
{
    LtHandle light = NewShader(LI_SHADER_CLASS_LIGHT, "spot");
    double cone = Degrees(coneAngle);
    // Keeps the cone between 1 and 179 degrees: an angle of 0 becomes 1, and one of kPi, which is
    // 180 degrees, becomes 179. The lamp spot below passes its angle on without these limits.
    if (cone < 1.0) cone = 1.0;
    if (cone > 179.0) cone = 179.0;
    Put(light, "shadow type", IntValue(LI_TYPE_ENUM, ShadowType(sharp)));
    Put(light, "intensity units", IntValue(LI_TYPE_ENUM, 0));
    Put(light, "location", OffsetPoint(x, y, z));
    Put(light, "to", OffsetPoint(tx, ty, tz));
    Put(light, "cone angle", FloatValue(cone));
    Put(light, "intensity", FloatValue(intensity));
    Put(light, "shadows", IntValue(LI_TYPE_BOOLEAN, shadows ? 1 : 0));
    // Among the light makers only this one passes the flag on, and it is read once: changing it
    // later does not alter a light that exists.
    Put(light, "scattering", IntValue(LI_TYPE_BOOLEAN, gScattering ? 1 : 0));
    Put(light, "shadow resolution", IntValue(LI_TYPE_INTEGER, shadowResolution));
    Put(light, "fall off", IntValue(LI_TYPE_ENUM, 2));
    Put(light, "colour", RgbValue(colour));
    return light;
}

// Differs from the scene spot in that it sets a beam distribution, gives soft shadows a softness,
// and sets neither intensity units nor scattering.
LtHandle NewLampSpotLight3D(double x, double y, double z, double tx, double ty, double tz,
                            double coneAngle, double intensity, rgb colour,
                            int32_t shadowResolution, int32_t shadows, int32_t sharp)
{
    LtHandle light = NewShader(LI_SHADER_CLASS_LIGHT, "spot");
    Put(light, "shadow type", IntValue(LI_TYPE_ENUM, ShadowType(sharp)));
    // Softness is set only for soft shadows; a sharp light keeps whatever value the kit gave the
    // argument.
    if (!sharp) Put(light, "shadow softness", FloatValue(6.0));
    Put(light, "location", OffsetPoint(x, y, z));
    Put(light, "to", OffsetPoint(tx, ty, tz));
    Put(light, "cone angle", FloatValue(Degrees(coneAngle)));
    Put(light, "intensity", FloatValue(intensity));
    Put(light, "shadows", IntValue(LI_TYPE_BOOLEAN, shadows ? 1 : 0));
    Put(light, "shadow resolution", IntValue(LI_TYPE_INTEGER, shadowResolution));
    Put(light, "fall off", IntValue(LI_TYPE_ENUM, 2));
    Put(light, "beam distribution", FloatValue(0.5));
    Put(light, "colour", RgbValue(colour));
    return light;
}

LtHandle NewNamedSpotLight3D(double x, double y, double z, double tx, double ty, double tz,
                             double coneAngle, double intensity, const char* colourName,
                             int32_t shadowResolution)
{
    rgb colour;
    if (!NamedLightColour(colourName, &colour)) ZR_ERROR("ERROR", "%s", "Invalid colour value!");
    // The last two arguments switch shadows on and make them soft, so a named spot also gets the
    // softness of 6.
    return NewLampSpotLight3D(x, y, z, tx, ty, tz, coneAngle, intensity, colour, shadowResolution,
                              1, 0);
}

LtHandle NewDistantLight3D(double dx, double dy, double dz, double intensity, rgb colour,
                           int32_t shadowResolution, int32_t shadows, int32_t sharp)
{
    LtHandle light = NewShader(LI_SHADER_CLASS_LIGHT, "distant");
    Put(light, "shadow type", IntValue(LI_TYPE_ENUM, ShadowType(sharp)));
    // The light runs from the origin towards (dx, dy, dz), and only that direction matters. The
    // light offset is therefore left out: added to "to" alone it would tilt the light.
    Put(light, "location", TripleValue(LI_TYPE_POINT, 0.0, 0.0, 0.0));
    Put(light, "to", TripleValue(LI_TYPE_POINT, dx, dy, dz));
    Put(light, "shadow quality", IntValue(LI_TYPE_INTEGER, 7));
    Put(light, "intensity", FloatValue(intensity));
    Put(light, "shadow resolution", IntValue(LI_TYPE_INTEGER, shadowResolution));
    Put(light, "shadows", IntValue(LI_TYPE_BOOLEAN, shadows ? 1 : 0));
    Put(light, "colour", RgbValue(colour));
    return light;
}

LtHandle NewPointLight3D(double x, double y, double z, double intensity, rgb colour,
                         int32_t shadowResolution, int32_t shadows, int32_t sharp)
{
    LtHandle light = NewShader(LI_SHADER_CLASS_LIGHT, "point");
    Put(light, "shadow type", IntValue(LI_TYPE_ENUM, ShadowType(sharp)));
    if (!sharp) Put(light, "shadow softness", FloatValue(4.0));
    // A point light always ends with shadow type 1: sharpness only decides the softness.
    Put(light, "shadow type", IntValue(LI_TYPE_ENUM, 1));
    Put(light, "location", OffsetPoint(x, y, z));
    Put(light, "intensity", FloatValue(intensity));
    Put(light, "shadows", IntValue(LI_TYPE_BOOLEAN, shadows ? 1 : 0));
    Put(light, "shadow resolution", IntValue(LI_TYPE_INTEGER, shadowResolution));
    Put(light, "colour", RgbValue(colour));
    return light;
}

LtHandle NewNamedPointLight3D(double x, double y, double z, double intensity,
                              const char* colourName)
{
    rgb colour;
    if (!NamedLightColour(colourName, &colour)) ZR_ERROR("ERROR", "%s", "Invalid colour value!");
    // Named point lights have a fixed shadow resolution of 256, with shadows on and soft, which
    // brings in the softness of 4.
    return NewPointLight3D(x, y, z, intensity, colour, 256, 1, 0);
}

LtHandle NewGoniometricLight3D(const char* dataFile, double x, double y, double z, double tx,
                               double ty, double tz, double ex, double ey, double ez,
                               double intensity)
{
    LtHandle light = NewShader(LI_SHADER_CLASS_LIGHT, "goniometric");
    Put(light, "location", OffsetPoint(x, y, z));
    Put(light, "to", OffsetPoint(tx, ty, tz));
    // This argument is a point too, so it takes the same offset as the location and the target.
    // Shifting all three together keeps the light's orientation.
    Put(light, "equator zero", OffsetPoint(ex, ey, ez));
    Put(light, "intensity units", IntValue(LI_TYPE_ENUM, 3));
    Put(light, "intensity", FloatValue(intensity));
    Put(light, "shadows", IntValue(LI_TYPE_BOOLEAN, 1));
    Put(light, "file name", TextValue(dataFile));
    return light;
}

void PutSpotEdge3D(LtHandle light, double factor)
{
    // Reads the cone back from the shader in degrees, so the cone must be set before this is
    // called. A factor of 0.1 on a cone of 45 gives 4.5. A later change of the cone does not carry
    // over, and a failed read counts as 0.
    double cone = GetShaderFloatArg3D(light, "cone angle");
    Put(light, "cone delta angle", FloatValue(factor * cone));
}

void PutLightFallOff3D(LtHandle light, int32_t kind)
{
    Put(light, "fall off", IntValue(LI_TYPE_ENUM, kind));
}

// ---- Ambient light ----

void InitAmbientLight3D()
{
    // The handle must be stored first, because the intensity and colour setters below work on
    // gAmbientLight and take no handle of their own.
    gAmbientLight = NewShader(LI_SHADER_CLASS_LIGHT, "ambient");
    PutAmbientIntensity3D(2.8);
    PutAmbientColour3D(GetIndexColor(3));
    PutAmbientOn3D(1);
}

LtHandle GetAmbientLight3D() { return gAmbientOn ? gAmbientLight : 0; }

void PutAmbientOn3D(int32_t flag) { gAmbientOn = flag; }

void PutAmbientIntensity3D(double intensity)
{
    Put(gAmbientLight, "intensity", FloatValue(intensity));
}

void PutAmbientColour3D(rgb colour) { PutText(gAmbientLight, "colour", RgbValue(colour)); }

// ---- Shadows and clean-up ----

void CreateShadows3D(seq* lights)
{
    // The null test in the condition guards every use of the sequence, so a null sequence is
    // accepted and the loop body never runs.
    for (int i = lights ? lights->first : 0; lights && i <= lights->last; i++) {
        LtHandle light = static_cast<LtHandle>(GetSeq(lights, i));
        // The ambient light can stand in the same sequence as the others, so it is picked out by
        // its handle; DestroyShadows3D skips it in the same way.
        if (light == gAmbientLight) continue;
        ReportLiStatus(LW_CALL(LiLightCreateShadow, light), "mLiLightCreateShadow((LtShader)x)");
    }
}

void DestroyShadows3D(seq* lights)
{
    for (int i = lights ? lights->first : 0; lights && i <= lights->last; i++) {
        LtHandle light = static_cast<LtHandle>(GetSeq(lights, i));
        if (light != gAmbientLight) LW_CALL(LiLightDestroyShadow, light);
    }
}

void DestroyLights3D(seq* lights)
{
    if (!lights) return;
    // Shadows go while the light handles still exist and while gAmbientLight is still set, since
    // that handle is what lets the ambient light be skipped. The shaders are destroyed next, and
    // the sequence is emptied last so that no dead handle stays in it.
    DestroyShadows3D(lights);
    for (int i = lights->first; i <= lights->last; i++)
        LW_CALL(LiShaderDestroy, static_cast<LtHandle>(GetSeq(lights, i)));
    // The scene's light sequence holds the ambient light whenever it is on.
    if (CountSeq(lights) > 0) gAmbientLight = 0;
    ClearSeq(lights);
}

void FreeLights3D()
{
    // Deletes the list alone; the lights named in it are destroyed through DestroyLights3D. The
    // ambient shader is then destroyed only if its handle has not been cleared there already.
    if (gLightList) DeleteSeq(gLightList);
    gLightList = nullptr;
    if (gAmbientLight) LW_CALL(LiShaderDestroy, gAmbientLight);
    gAmbientLight = 0;
}

// ---- Backgrounds ----

void PutShaderColour3D(LtHandle shader, const char* argument, double red, double green, double blue)
{
    PutText(shader, argument, TripleValue(LI_TYPE_COLOUR, red, green, blue));
}

void PutShaderFloat3D(LtHandle shader, const char* argument, double value)
{
    Put(shader, argument, FloatValue(value));
}

void PutShaderInt3D(LtHandle shader, const char* argument, int32_t value)
{
    Put(shader, argument, IntValue(LI_TYPE_INTEGER, value));
}

LtHandle NewColourBackground3D(rgb colour)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_BACKGROUND, "plain");
    PutText(shader, "colour", RgbValue(colour));
    return shader;
}

LtHandle NewWhiteBackground3D()
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_BACKGROUND, "plain");
    PutShaderColour3D(shader, "colour", 1.0, 1.0, 1.0);
    return shader;
}

LtHandle NewLightGreyBackground3D()
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_BACKGROUND, "plain");
    PutShaderColour3D(shader, "colour", 0.8, 0.8, 0.8);
    return shader;
}

LtHandle NewClearSkyBackground3D()
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_BACKGROUND, "plain");
    PutShaderColour3D(shader, "colour", 0.6, 0.7, 1.0);
    return shader;
}

LtHandle NewCloudsBackground3D(int32_t detail)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_BACKGROUND, "clouds");
    PutShaderColour3D(shader, "background colour", 0.3, 0.4, 1.0);
    PutShaderFloat3D(shader, "scale", 2.0);
    PutShaderInt3D(shader, "detail", detail);
    return shader;
}

// Two colours are set, one for the top and one for the bottom.
LtHandle NewGraduatedBackground3D()
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_BACKGROUND, "graduated");
    PutShaderColour3D(shader, "top colour", 0.6, 0.7, 1.0);
    PutShaderColour3D(shader, "bottom colour", 0.8, 0.3, 0.5);
    return shader;
}

LtHandle NewNoBackground3D() { return NewShader(LI_SHADER_CLASS_BACKGROUND, "none"); }

LtHandle NewImageBackground3D(const char* file)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_BACKGROUND, "image");
    // The image is read first and its handle passed as the argument's value. The result of the
    // read is not tested here, so a failure can show only through the status of setting the
    // argument.
    PutText(shader, "image", HandleValue(LI_TYPE_HANDLE, LW_CALL(LiImageRead, file)));
    return shader;
}

LtHandle NewScaledImageBackground3D(const char* file, double rotation, double softness,
                                    int32_t keepAspect)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_BACKGROUND, "scaled image");
    PutText(shader, "image", HandleValue(LI_TYPE_HANDLE, LW_CALL(LiImageRead, file)));
    PutText(shader, "keep aspect", IntValue(LI_TYPE_BOOLEAN, keepAspect ? 1 : 0));
    PutText(shader, "rotation", FloatValue(rotation));
    PutText(shader, "softness", FloatValue(softness));
    return shader;
}

// From here on the stored handle belongs to this file: the next install or clear destroys it, so
// the caller must not.
void PutBackground3D(LtHandle shader) { Install(&gBackground, shader, true); }
void ClearBackground3D() { Clear(&gBackground); }

// ---- Foregrounds ----

LtHandle NewNoForeground3D() { return NewShader(LI_SHADER_CLASS_FOREGROUND, "none"); }

LtHandle NewSnowForeground3D(const char* colourName)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_FOREGROUND, "snow");
    // The name goes through FogColour, so snow takes the fog tints and not the indexed light
    // colours.
    PutText(shader, "flake colour", FogColour(colourName));
    return shader;
}

LtHandle NewFogForeground3D(const char* colourName, double distance, double maxDensity,
                            int32_t ignoreBackground)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_FOREGROUND, "fog");
    PutText(shader, "ignore background", IntValue(LI_TYPE_BOOLEAN, ignoreBackground ? 1 : 0));
    PutText(shader, "distance", FloatValue(distance));
    PutText(shader, "max density", FloatValue(maxDensity));
    PutText(shader, "fog colour", FogColour(colourName));
    return shader;
}

LtHandle NewGroundFogForeground3D(const char* colourName, double distance, double maxDensity,
                                  double height, int32_t ignoreBackground)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_FOREGROUND, "ground fog");
    PutText(shader, "fog distance", FloatValue(distance));
    PutText(shader, "fog height", FloatValue(height));
    PutText(shader, "max density", FloatValue(maxDensity));
    // A direction along negative z, given as a vector and not a point, so the light offset plays
    // no part in it.
    PutText(shader, "ground normal", TripleValue(LI_TYPE_VECTOR, 0.0, 0.0, -1.0));
    PutText(shader, "ignore background", IntValue(LI_TYPE_BOOLEAN, ignoreBackground ? 1 : 0));
    PutText(shader, "fog colour", FogColour(colourName));
    return shader;
}

LtHandle NewScatteringForeground3D(double density)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_FOREGROUND, "light scattering");
    PutText(shader, "samples", IntValue(LI_TYPE_INTEGER, 10));
    PutText(shader, "fog density", FloatValue(density));
    return shader;
}

LtHandle NewMediumForeground3D(const char* medium, double density)
{
    LtHandle shader = NewShader(LI_SHADER_CLASS_FOREGROUND, "scattering medium");
    // Only these two names get a density shader, a second shader of the colour class created under
    // that same name. Any other name, or null, leaves that argument unset and only the density
    // below is applied.
    if (medium &&
        (std::strcmp(medium, "blue marble") == 0 || std::strcmp(medium, "turbulent") == 0))
        PutText(shader, "density shader",
                HandleValue(LI_TYPE_SHADER, NewShader(LI_SHADER_CLASS_COLOUR, medium)));
    PutText(shader, "medium density", FloatValue(density));
    return shader;
}

void PutForeground3D(LtHandle shader) { Install(&gForeground, shader, false); }
void ClearForeground3D() { Clear(&gForeground); }
