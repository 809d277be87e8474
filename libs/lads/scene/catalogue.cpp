// The shader catalogue's entries and the checking of argument values against them.
#include "libs/lads/scene/catalogue.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace lads {
namespace {

// Stands for "no upper limit" in the ranges below. A Closed range really does refuse values beyond
// it, while an Above range never looks at its maximum.
constexpr double kBig = 1e30;

// One pair of limits serves all three channels: ConvertArgValue runs InRange on each component in
// turn. The values are given by position, here and in the helpers below, so their order has to
// follow the fields of ArgSpec.
constexpr ArgSpec Colour(const char* name, double r, double g, double b, const char* hint)
{
    return {name,
            ArgKind::Colour,
            {r, g, b},
            nullptr,
            ArgRange::Closed,
            0,
            1,
            "each of red, green and blue from 0 to 1",
            hint};
}
// The commonest argument, a share from 0 to 1. Factors are checked one at a time, so nothing here
// limits the sum of several factors of one shader.
constexpr ArgSpec Factor(const char* name, double def, const char* hint)
{
    return {name, ArgKind::Float, {def, 0, 0}, nullptr, ArgRange::Closed, 0, 1, "0 to 1", hint};
}
// The general form for floats, for limits the other helpers do not cover. The `range` text is not
// derived from `min` and `max`, so a change to the limits needs the same change in the text.
constexpr ArgSpec Real(const char* name, double def, ArgRange check, double min, double max,
                       const char* range, const char* hint)
{
    return {name, ArgKind::Float, {def, 0, 0}, nullptr, check, min, max, range, hint};
}
// The limit itself is excluded: 0 is refused and 0.001 accepted. kBig only fills the maximum's
// place, as ArgRange::Above tests the minimum alone.
constexpr ArgSpec Positive(const char* name, double def, const char* hint)
{
    return {name, ArgKind::Float, {def, 0, 0},      nullptr, ArgRange::Above,
            0,    kBig,           "greater than 0", hint};
}
// The default is a double because ArgSpec keeps all numeric defaults in one array of three;
// DefaultArgValue casts it back, 256.0 to 256. Give whole numbers only, since the cast drops a
// fraction.
constexpr ArgSpec Int(const char* name, double def, double min, double max, const char* range,
                      const char* hint)
{
    return {name, ArgKind::Integer, {def, 0, 0}, nullptr, ArgRange::Closed, min, max, range, hint};
}
// Differs from Int in the kind alone, which makes DefaultArgValue fill `natural` instead of
// `integer` and lets ConvertArgValue read a natural input as unsigned.
constexpr ArgSpec Natural(const char* name, double def, double min, double max, const char* range,
                          const char* hint)
{
    return {name, ArgKind::Natural, {def, 0, 0}, nullptr, ArgRange::Closed, min, max, range, hint};
}
// Accepts every whole number from 0 to `max`, so the choices must be numbered from 0 without gaps:
// a `max` of 2 allows 0, 1 and 2.
constexpr ArgSpec Enum(const char* name, double def, double max, const char* range,
                       const char* hint)
{
    return {name, ArgKind::Enum, {def, 0, 0}, nullptr, ArgRange::Closed, 0, max, range, hint};
}
// The limits 0 and 1 describe the argument but are not tested: ConvertArgValue turns any integer
// other than 0 into 1.
constexpr ArgSpec Bool(const char* name, bool def, const char* hint)
{
    return {name,    ArgKind::Boolean,    {def ? 1.0 : 0.0, 0, 0},
            nullptr, ArgRange::Closed,    0,
            1,       "0 (off) or 1 (on)", hint};
}
// With ArgRange::Any the two zeros are not limits. A point is still refused when one of its
// coordinates is infinite or not a number.
constexpr ArgSpec Point(const char* name, double x, double y, double z, const char* hint)
{
    return {name, ArgKind::Point, {x, y, z}, nullptr, ArgRange::Any, 0, 0, "any point", hint};
}
// InRange sees one number at a time and cannot judge a whole vector, so the NonZero rule is
// applied in ConvertArgValue after all three components are read. The length is kept as given: (0,
// 0, 5) is stored as it is, not scaled to 1.
constexpr ArgSpec Direction(const char* name, double x, double y, double z, const char* hint)
{
    return {name,
            ArgKind::Vector,
            {x, y, z},
            nullptr,
            ArgRange::NonZero,
            0,
            0,
            "any direction but (0, 0, 0)",
            hint};
}
// The default goes into the separate text field, as the numeric array cannot hold it. `range` only
// tells people what to pass: conversion checks that there is a text, not what it says.
constexpr ArgSpec Text(const char* name, const char* def, const char* range, const char* hint)
{
    return {name, ArgKind::String, {0, 0, 0}, def, ArgRange::Any, 0, 0, range, hint};
}
// Has no default of its own, so DefaultArgValue answers handle 0. What kind of object the handle
// should name is said in `range` alone; conversion does not look the handle up.
constexpr ArgSpec Handle(const char* name, const char* range, const char* hint)
{
    return {name, ArgKind::Handle, {0, 0, 0}, nullptr, ArgRange::Any, 0, 0, range, hint};
}
// Holds an address in the calling program. It arrives under LI_TYPE_HANDLE like a handle does, and
// the Buffer kind is what makes the conversions use the pointer member instead.
constexpr ArgSpec Buffer(const char* name, const char* hint)
{
    return {name,
            ArgKind::Buffer,
            {0, 0, 0},
            nullptr,
            ArgRange::Any,
            0,
            0,
            "the address of the program's buffer",
            hint};
}
// Like Handle, but conversion takes both the shader and the handle type code, and ArgValueToTyped
// reports it as a shader.
constexpr ArgSpec ShaderArg(const char* name, const char* range, const char* hint)
{
    return {name, ArgKind::Shader, {0, 0, 0}, nullptr, ArgRange::Any, 0, 0, range, hint};
}

// Colour shaders: what a surface looks like before light falls on it.
constexpr ArgSpec kPlainColour[] = {
    Colour("colour", 0.8, 0.8, 0.8, "The surface's colour"),
};
// Arguments are found by their exact names, so renaming one breaks its users: the average colour,
// for one, looks for "scale" and "pattern scale" to size the region it samples. The default of
// 0.05 here makes that region 20 ring distances, or 1 unit, wide.
constexpr ArgSpec kSimpleWood[] = {
    Colour("light wood colour", 0.85, 0.7, 0.5, "The colour of the light wood between the rings"),
    Colour("dark wood colour", 0.6, 0.4, 0.2, "The colour of the rings"),
    Positive("scale", 0.05, "The distance from one ring to the next"),
    Factor("noise", 0.2, "How much the rings wander: 0 perfect circles, 1 very irregular"),
    Point("point on axis", 0, 0, 0, "A point on the axis of the tree the rings go round"),
    Direction("axis direction", 0, 0, 1, "The direction of the tree's axis"),
};
// Used by both "wood" and "oak", so a changed default or a new argument shows in both. Birch has a
// table of its own because its colours differ and it takes a trunk direction in place of the point
// and axis.
constexpr ArgSpec kRingedWood[] = {
    Positive("pattern scale", 0.05,
             "The size of the whole pattern: larger values give wider rings"),
    Colour("wood colour", 0.9, 0.8, 0.6, "The colour of the wood between the rings"),
    Colour("ring colour", 0.8, 0.6, 0.4, "The colour of the rings"),
    Factor("ring width", 0.3, "The part of each ring's period that is ring colour"),
    Factor("ring fuzz in", 0.5, "How softly a ring fades in on its inner side"),
    Factor("ring fuzz out", 0.3, "How softly a ring fades out on its outer side"),
    Factor("gnarl", 0.1, "How much the rings are bent by knots and twists"),
    Factor("grain", 0.3, "How strongly the fine grain shows"),
    Colour("grain colour", 0.7, 0.5, 0.3, "The colour of the fine grain"),
    Factor("ring fuzz grain", 0.2, "How much the grain blurs the rings' edges"),
    Positive("grain scale", 0.1, "The size of the grain relative to the pattern"),
    Point("point on axis", 0, 0, 0, "A point on the axis of the tree the rings go round"),
    Direction("axis direction", 0, 0, 1, "The direction of the tree's axis"),
};
// Birch: ringed wood of pale, close rings round a trunk lying along x unless turned.
constexpr ArgSpec kBirch[] = {
    Positive("pattern scale", 0.05,
             "The size of the whole pattern: larger values give wider rings"),
    Colour("wood colour", 0.98, 0.85, 0.63, "The colour of the wood between the rings"),
    Colour("ring colour", 0.93, 0.79, 0.43, "The colour of the rings"),
    Factor("ring width", 0.3, "The part of each ring's period that is ring colour"),
    Factor("ring fuzz in", 0.5, "How softly a ring fades in on its inner side"),
    Factor("ring fuzz out", 0.3, "How softly a ring fades out on its outer side"),
    Factor("gnarl", 0.1, "How much the rings are bent by knots and twists"),
    Factor("grain", 0.3, "How strongly the fine grain shows"),
    Colour("grain colour", 0.78, 0.75, 0.33, "The colour of the fine grain"),
    Factor("ring fuzz grain", 0.2, "How much the grain blurs the rings' edges"),
    Positive("grain scale", 0.1, "The size of the grain relative to the pattern"),
    Direction("trunk direction", 1, 0, 0, "The direction of the trunk the rings go round"),
};
// The spot size is relative to the scale: 0.35 of a distance of 0.05 is a radius of 0.0175. From
// 0.5 upwards neighbouring dots touch or overlap.
constexpr ArgSpec kWrappedPolka[] = {
    Colour("spot colour", 0.2, 0.2, 0.8, "The colour of the dots"),
    Colour("base colour", 0.95, 0.95, 0.95, "The colour between the dots"),
    Positive("scale", 0.05, "The distance from one dot to the next"),
    Factor("spot size", 0.35, "The dots' radius as a part of their distance"),
};
// Height and joint are parts of the length, so "scale" alone resizes the pattern in proportion.
// The defaults give bricks 0.1 long and 0.033 high with joints 0.006 wide.
constexpr ArgSpec kWrappedBrick[] = {
    Colour("brick colour", 0.62, 0.27, 0.17, "The colour of the bricks"),
    Colour("mortar colour", 0.78, 0.76, 0.72, "The colour of the joints"),
    Positive("scale", 0.1, "The size of the pattern: one brick's length"),
    Factor("brick height", 0.33, "A brick's height as a part of its length"),
    Factor("mortar width", 0.06, "A joint's width as a part of a brick's length"),
};
// The average colour of this shader is taken from the picture itself, found through "file name",
// and not by sampling the pattern. The offsets play no part in that mean.
constexpr ArgSpec kWrappedImage[] = {
    Text("file name", "", "the name of a picture file (TGA, BMP, JPEG, TIFF or LWI)",
         "The picture wrapped onto the surface by its texture space"),
    Factor("u offset", 0, "Moves the picture along its width, as a part of it"),
    Factor("v offset", 0, "Moves the picture along its height, as a part of it"),
};
// Used by both "blue marble" and "turbulent", which take no colours. The default scale of 1 makes
// the average colour sample a cube 20 units wide.
constexpr ArgSpec kNoiseDensity[] = {
    Positive("scale", 1, "The size of the pattern's swirls"),
};

// Transparency shaders.
constexpr ArgSpec kPlainTransparency[] = {
    Colour("colour", 0.5, 0.5, 0.5, "How much light passes, per colour: 0 opaque, 1 clear"),
};
// Runs the opposite way to the "plain" transparency above: 1 is opaque here, while 1 lets all
// light through there. Swapping one shader for the other therefore needs the value turned round,
// 0.3 coverage matching 0.7 transparency.
constexpr ArgSpec kCoverage[] = {
    Factor("coverage", 1, "How much of the surface is there: 1 opaque, 0 invisible"),
};

// Reflectance shaders: how light leaves the surface.
constexpr ArgSpec kMatte[] = {
    Factor("ambient factor", 0.2, "How much of the ambient light the surface gives back"),
    Factor("diffuse factor", 0.8, "How much of the direct light the surface scatters evenly"),
};
// The highlight has a colour of its own, white by default, apart from the surface's colour shader;
// "metal" has no such argument.
constexpr ArgSpec kPlastic[] = {
    Factor("ambient factor", 0.2, "How much of the ambient light the surface gives back"),
    Factor("diffuse factor", 0.7, "How much of the direct light the surface scatters evenly"),
    Factor("specular factor", 0.3, "How bright the highlights are"),
    Colour("specular colour", 1, 1, 1, "The colour of the highlights"),
    Factor("roughness", 0.1, "How wide the highlights spread: 0 mirror-like, 1 dull"),
};
// Takes "exponent" where plastic takes "roughness", and the two run in opposite directions:
// raising the exponent narrows the highlights, raising the roughness widens them. A roughness such
// as 0.1 cannot be reused as an exponent, since values below 1 are refused.
constexpr ArgSpec kPhong[] = {
    Factor("ambient factor", 0.2, "How much of the ambient light the surface gives back"),
    Factor("diffuse factor", 0.7, "How much of the direct light the surface scatters evenly"),
    Factor("specular factor", 0.5, "How bright the highlights are"),
    Colour("specular colour", 1, 1, 1, "The colour of the highlights"),
    Real("exponent", 20, ArgRange::Closed, 1, 10000, "1 to 10000",
         "How tight the highlights are: larger values give smaller, sharper highlights"),
};
// The factors are independent weights and not shares of one whole: the defaults already add up to
// 0.1 + 0.1 + 0.6 + 0.9 + 0.4 = 2.1. The refraction stops at 1, so an index below that of air is
// refused.
constexpr ArgSpec kGlass[] = {
    Factor("ambient factor", 0.1, "How much of the ambient light the surface gives back"),
    Factor("diffuse factor", 0.1, "How much of the direct light the surface scatters evenly"),
    Factor("specular factor", 0.6, "How bright the highlights are"),
    Factor("transmission factor", 0.9, "How much light passes through"),
    Factor("mirror factor", 0.4, "How much of the surroundings the surface mirrors"),
    Factor("roughness", 0.1, "How wide the highlights spread"),
    Real("refraction", 1.5, ArgRange::Closed, 1, 3, "1 to 3",
         "The refractive index: 1 air, about 1.5 window glass"),
};
constexpr ArgSpec kMetal[] = {
    Factor("ambient factor", 0.1, "How much of the ambient light the surface gives back"),
    Factor("diffuse factor", 0.3, "How much of the direct light the surface scatters evenly"),
    Factor("specular factor", 0.8, "How bright the highlights are; they take the surface's colour"),
    Factor("roughness", 0.2, "How wide the highlights spread: 0 polished, 1 brushed dull"),
};
// Takes the colours of its sky and ground as arguments and has neither a diffuse nor a mirror
// factor, unlike "conductor" and "mirror".
constexpr ArgSpec kChrome2D[] = {
    Factor("ambient factor", 0.05, "How much of the ambient light the surface gives back"),
    Factor("specular factor", 1, "How bright the highlights and the mirrored sky are"),
    Factor("roughness", 0.05, "How wide the highlights spread"),
    Colour("sky colour", 0.75, 0.8, 0.9, "The colour of the imagined sky the chrome mirrors"),
    Colour("ground colour", 0.25, 0.22, 0.2,
           "The colour of the imagined ground the chrome mirrors"),
};
// The optical constants are six separate floats rather than two colours, because a Colour argument
// is held to 0 to 1 and would refuse values such as the default red absorption of 3.8.
constexpr ArgSpec kConductor[] = {
    Factor("ambient factor", 0.05, "How much of the ambient light the surface gives back"),
    Factor("diffuse factor", 0.5, "How much of the direct light the surface scatters evenly"),
    Factor("specular factor", 0.5, "How bright the highlights are"),
    Factor("mirror factor", 0, "How much of the surroundings the surface mirrors"),
    Factor("roughness", 0.1, "How wide the highlights spread"),
    Real("refraction red", 0.2, ArgRange::Closed, 0, 10, "0 to 10",
         "The metal's refractive index for red light"),
    Real("refraction green", 0.6, ArgRange::Closed, 0, 10, "0 to 10",
         "The metal's refractive index for green light"),
    Real("refraction blue", 1.5, ArgRange::Closed, 0, 10, "0 to 10",
         "The metal's refractive index for blue light"),
    Real("absorption red", 3.8, ArgRange::Closed, 0, 20, "0 to 20",
         "The metal's absorption of red light"),
    Real("absorption green", 2.3, ArgRange::Closed, 0, 20, "0 to 20",
         "The metal's absorption of green light"),
    Real("absorption blue", 1.9, ArgRange::Closed, 0, 20, "0 to 20",
         "The metal's absorption of blue light"),
};
// Has no specular factor and no roughness, so an attempt to look those names up in this table
// finds nothing.
constexpr ArgSpec kMirror[] = {
    Factor("ambient factor", 0.05, "How much of the ambient light the surface gives back"),
    Factor("diffuse factor", 0.05, "How much of the direct light the surface scatters evenly"),
    Factor("mirror factor", 0.9, "How much of the surroundings the surface mirrors"),
};

// Displacement.
constexpr ArgSpec kCasting[] = {
    Positive("scale", 0.01, "The size of the cast surface's dents"),
    Factor("amplitude", 0.3, "How deep the dents look"),
};

// Texture spaces: how a picture or pattern is laid onto a surface (coordinates in its object
// space).
constexpr ArgSpec kArbitraryPlane[] = {
    Positive("scale", 1, "The picture's width in drawing units"),
    Positive("aspect ratio", 1, "The picture's height as a part of its width"),
    Point("origin", 0, 0, 0, "Where the picture's corner lies"),
    Direction("normal vector", 0, 0, 1, "The direction the picture's plane faces"),
    Direction("up", 0, 1, 0, "The direction of the picture's upward edge"),
};
// The two scales measure different things. A "scale around axis" of 2 repeats the picture twice
// and so makes it narrower, while a "scale along axis" of 2 makes it 2 units high. The default
// origin lies off the default axis, as a point on the axis would give no direction for the left
// edge.
constexpr ArgSpec kCylindrical[] = {
    Positive("scale around axis", 1, "How many times the picture goes round the axis"),
    Positive("scale along axis", 1, "The picture's height along the axis in drawing units"),
    Point("centre point", 0, 0, 0, "A point on the cylinder's axis"),
    Point("origin", 1, 0, 0, "The point where the picture's left edge lies"),
    Direction("axis direction", 0, 0, 1, "The direction of the cylinder's axis"),
};
// Here both scales count repeats, so a larger value shrinks the picture in either direction,
// unlike the height in "cylindrical".
constexpr ArgSpec kSpherical[] = {
    Positive("latitude scale", 1, "How many times the picture spans from pole to pole"),
    Positive("longitude scale", 1, "How many times the picture goes round the axis"),
    Point("centre point", 0, 0, 0, "The sphere's centre"),
    Point("origin", 1, 0, 0, "The point where the picture's left edge lies"),
    Direction("axis direction", 0, 0, 1, "The direction from the centre to the north pole"),
};
// Used by five texture spaces: the x, y and z planes and both auto axis forms. An argument added
// for one of them appears in all five.
constexpr ArgSpec kPlaneScale[] = {
    Positive("scale", 1, "The picture's size in drawing units"),
};
// These are plain factors rather than Positive ones, so 0 and negative numbers pass. The zeros
// given as limits are ignored under ArgRange::Any.
constexpr ArgSpec kUv[] = {
    Real("u scale", 1, ArgRange::Any, 0, 0, "any number",
         "How many times the picture repeats along u"),
    Real("v scale", 1, ArgRange::Any, 0, 0, "any number",
         "How many times the picture repeats along v"),
};

// Lights.
constexpr ArgSpec kAmbient[] = {
    // A brightness control's low end may come as less than nothing: it is taken as no light
    // rather than refused (a refused value would leave the last, brighter one in place).
    Real("intensity", 1, ArgRange::Closed, -kBig, kBig, "any number; 0 or less is no light",
         "How bright the light is"),
    Colour("colour", 1, 1, 1, "The light's colour"),
};
// Unlike the ambient light, this one and those after it refuse an intensity below 0; an argument
// that was set before then keeps its value.
constexpr ArgSpec kEye[] = {
    Real("intensity", 1, ArgRange::Closed, 0, kBig, "0 or more", "How bright the light is"),
    Colour("colour", 1, 1, 1, "The light's colour"),
};
// Only the direction from "location" to "to" matters: the defaults (0, 0, -1) and (0, 0, 0) make
// the light travel along +z. There is no "fall off", as such a light has no place to measure a
// distance from. "shadow type" says how shadows look, while "shadows", off by default, says
// whether there are any.
constexpr ArgSpec kDistant[] = {
    Real("intensity", 1, ArgRange::Closed, 0, kBig, "0 or more", "How bright the light is"),
    Colour("colour", 1, 1, 1, "The light's colour"),
    Point("location", 0, 0, -1, "With \"to\": the light travels from here towards \"to\""),
    Point("to", 0, 0, 0, "With \"location\": the light travels from \"location\" towards here"),
    Bool("shadows", false, "Whether the light casts shadows"),
    Enum("shadow type", 1, 2, "0 none, 1 soft, 2 sharp", "How the shadows' edges look"),
    Real("shadow softness", 1, ArgRange::Closed, 0, 100, "0 to 100",
         "How wide soft shadows' edges are"),
    Int("shadow resolution", 256, 16, 8192, "16 to 8192", "The size of the shadow map in pixels"),
    Int("shadow quality", 5, 1, 10, "1 to 10", "How carefully shadow edges are sampled"),
};
// "fall off" starts at 3 here but at 0 for "spot", so turning a point light into a spot light with
// default arguments also changes how it weakens with distance.
constexpr ArgSpec kPoint[] = {
    Real("intensity", 1, ArgRange::Closed, 0, kBig, "0 or more", "How bright the light is"),
    Colour("colour", 1, 1, 1, "The light's colour"),
    Point("location", 0, 0, 0, "Where the light is"),
    Bool("shadows", false, "Whether the light casts shadows"),
    Enum("shadow type", 1, 2, "0 none, 1 soft, 2 sharp", "How the shadows' edges look"),
    Real("shadow softness", 1, ArgRange::Closed, 0, 100, "0 to 100",
         "How wide soft shadows' edges are"),
    Int("shadow resolution", 256, 16, 8192, "16 to 8192", "The size of the shadow map in pixels"),
    Enum("fall off", 3, 3,
         "0 none, 1 linear, 2 inverse square, 3 a lamp's: full within 2 units, inverse square "
         "beyond",
         "How the light weakens with distance"),
    Enum("intensity units", 0, 3, "0 kit units, 1 watts, 2 lumens, 3 candelas",
         "What the intensity is measured in"),
};
// The cone angle is measured across the whole cone: 45 means 22.5 degrees to each side of the
// axis. The soft edge lies inside it, so a delta angle of 10 softens the cone without widening it.
// Each angle is checked on its own, not against the other.
constexpr ArgSpec kSpot[] = {
    Real("intensity", 1, ArgRange::Closed, 0, kBig, "0 or more", "How bright the light is"),
    Colour("colour", 1, 1, 1, "The light's colour"),
    Point("location", 0, 0, 0, "Where the light is"),
    Point("to", 0, 0, 1, "The point the light is aimed at"),
    Real("cone angle", 45, ArgRange::Closed, 0, 180, "0 to 180 degrees",
         "The full angle of the light's cone"),
    Real("cone delta angle", 0, ArgRange::Closed, 0, 180, "0 to 180 degrees",
         "The width of the cone's soft edge, inside the cone angle"),
    Real("beam distribution", 0, ArgRange::Closed, 0, 10, "0 to 10",
         "How strongly the light gathers at the cone's middle: 0 even"),
    Enum("fall off", 0, 3,
         "0 none, 1 linear, 2 inverse square, 3 a lamp's: full within 2 units, inverse square "
         "beyond",
         "How the light weakens with distance"),
    Bool("shadows", false, "Whether the light casts shadows"),
    Enum("shadow type", 1, 2, "0 none, 1 soft, 2 sharp", "How the shadows' edges look"),
    Real("shadow softness", 1, ArgRange::Closed, 0, 100, "0 to 100",
         "How wide soft shadows' edges are"),
    Int("shadow resolution", 256, 16, 8192, "16 to 8192", "The size of the shadow map in pixels"),
    Bool("scattering", false, "Whether the light's beam shows in a scattering foreground"),
    Enum("intensity units", 0, 3, "0 kit units, 1 watts, 2 lumens, 3 candelas",
         "What the intensity is measured in"),
};
// "intensity" multiplies the values of the photometric file, so 1 leaves them as they are. The
// unit starts at 3, candelas, where the other lights start at 0. "equator zero" fixes the turn
// about the axis, which "location" and "to" leave open.
constexpr ArgSpec kGoniometric[] = {
    Real("intensity", 1, ArgRange::Closed, 0, kBig, "0 or more",
         "How bright the light is: a factor on the file's values"),
    Colour("colour", 1, 1, 1, "The light's colour"),
    Point("location", 0, 0, 0, "Where the light is"),
    Point("to", 0, 0, 1, "The point the light's axis is aimed at"),
    Point("equator zero", 1, 0, 0, "A point in the direction of the file's zero horizontal angle"),
    Text("file name", "", "the name of a photometric file in IES LM-63 text form",
         "The light's distribution over the angles"),
    Bool("shadows", false, "Whether the light casts shadows"),
    Enum("shadow type", 1, 2, "0 none, 1 soft, 2 sharp", "How the shadows' edges look"),
    Int("shadow resolution", 256, 16, 8192, "16 to 8192", "The size of the shadow map in pixels"),
    Enum("intensity units", 3, 3, "0 kit units, 1 watts, 2 lumens, 3 candelas",
         "What the file's values are measured in"),
};

// Backgrounds: what is seen where no surface is.
constexpr ArgSpec kPlainBackground[] = {
    Colour("colour", 0, 0, 0, "The background's colour"),
};
// Each step of "detail" adds a further layer of clouds, so 16 is the most layers that can be asked
// for.
constexpr ArgSpec kClouds[] = {
    Colour("background colour", 0.3, 0.4, 1, "The sky's colour between the clouds"),
    Colour("cloud colour", 1, 1, 1, "The clouds' colour"),
    Positive("scale", 2, "The size of the clouds"),
    Int("detail", 4, 1, 16, "1 to 16", "How many layers of ever smaller clouds are added"),
};
// The gradient belongs to the picture's edges and not to the scene, so it has no direction
// argument.
constexpr ArgSpec kGraduated[] = {
    Colour("top colour", 0.6, 0.7, 1, "The colour at the picture's top edge"),
    Colour("bottom colour", 0.8, 0.3, 0.5, "The colour at the picture's bottom edge"),
};
// Takes the handle of a picture that has already been read, whereas the colour shader "wrapped
// image" takes a file's name.
constexpr ArgSpec kImageBackground[] = {
    Handle("image", "an image of LiImageRead",
           "The picture shown behind the scene, stretched to the view"),
};
// The rotation may be any finite number, so negative angles and angles beyond 360 degrees are
// accepted as given.
constexpr ArgSpec kScaledImage[] = {
    Handle("image", "an image of LiImageRead", "The picture shown behind the scene"),
    Bool("keep aspect", true,
         "Whether the picture keeps its proportions (it is then cut to fill the view)"),
    Real("rotation", 0, ArgRange::Any, 0, 0, "any angle in degrees",
         "Turns the picture about the view's centre"),
    Factor("softness", 0, "How much the picture is blurred"),
};

// Foregrounds: what lies between the eye and the scene.
constexpr ArgSpec kSnow[] = {
    Colour("flake colour", 1, 1, 1, "The colour of the snowflakes"),
    Factor("density", 0.3, "How thickly the snow falls"),
    Positive("flake size", 1, "The flakes' size in pixels"),
};
// Fog names its reach "distance" and ground fog names it "fog distance". Names are matched
// exactly, so code that sets one of them finds nothing in the other shader.
constexpr ArgSpec kFog[] = {
    Colour("fog colour", 1, 1, 1, "The fog's colour"),
    Positive("distance", 10, "The distance at which the fog reaches its full density"),
    Factor("max density", 1, "The fog's density far away: 1 hides everything"),
    Bool("ignore background", false, "Whether the background stays clear of fog"),
};
// The default normal points along -z, so without a change the fog's height is measured from the
// plane z = 0 towards negative z. A normal of (0, 0, 0) is refused because it would define no
// plane.
constexpr ArgSpec kGroundFog[] = {
    Colour("fog colour", 1, 1, 1, "The fog's colour"),
    Positive("fog distance", 10, "The distance at which the fog reaches its full density"),
    Real("fog height", 1, ArgRange::Closed, 0, kBig, "0 or more",
         "How high the fog reaches above the ground"),
    Factor("max density", 1, "The fog's density far away"),
    Direction("ground normal", 0, 0, -1,
              "The upward direction; the ground is the plane through the origin"),
    Bool("ignore background", false, "Whether the background stays clear of fog"),
};
// The sample count is taken for each view ray, so the work grows in step with it: 100 samples cost
// about ten times the default 10.
constexpr ArgSpec kScattering[] = {
    Int("samples", 10, 1, 1000, "1 to 1000",
        "How many samples each view ray takes through the medium"),
    Real("fog density", 0.1, ArgRange::Closed, 0, kBig, "0 or more",
         "How thickly the air scatters light"),
};
// The density shader is itself a shader argument, kept as a handle that starts at 0. "medium
// density" is a separate number beside the pattern and can be changed without touching that
// shader.
constexpr ArgSpec kMedium[] = {
    ShaderArg("density shader", "a colour shader such as \"blue marble\" or \"turbulent\"",
              "The pattern of the medium's density"),
    Real("medium density", 0.1, ArgRange::Closed, 0, kBig, "0 or more",
         "How thickly the medium scatters light"),
};

// Post-processing: effects on the finished picture.
constexpr ArgSpec kDepthOfField[] = {
    Positive("focal length", 50, "The lens's focal length in millimetres (36 mm film)"),
    Real("aperture", 8, ArgRange::Closed, 0, kBig, "0 or more",
         "The lens's f-number: smaller values blur more"),
    Real("focus plane", 3, ArgRange::Closed, 0, kBig, "0 or more",
         "The distance that is sharp, in drawing units"),
};
// The three lens names are not checked here: conversion accepts any text for "lens", and only what
// uses the argument can tell a known name from an unknown one.
constexpr ArgSpec kLensFlares[] = {
    Text("lens", "lens50", "a lens name: lens35, lens50 or lens85",
         "The lens whose reflections are drawn"),
};
// The program must provide room for the whole curve, as only the address is passed and no size is
// checked: the default 100 intervals need 100 * 24 = 2400 bytes, and the largest count needs
// 240000. Raise the buffer before the count.
constexpr ArgSpec kToneCeiling[] = {
    Natural("interval count", 100, 1, 10000, "1 to 10000", "How many pieces the curve is made of"),
    Buffer("linear approximation",
           "Where the kit writes the curve: interval count entries of 24 bytes"),
};
// The list's order matters, since each tone shader works on what the one before it left.
constexpr ArgSpec kTone[] = {
    Handle("tone list", "a shader list of LiShaderListCreate", "The tone shaders applied in order"),
};
// Reads the buffer that "tone linear ceiling" fills, so that step has to come first, the buffer
// has to stay alive until this one is done, and "interval count" should be the same in both. The
// defaults agree at 100.
constexpr ArgSpec kPolynomialTone[] = {
    Buffer("polynomial function", "The curve written by \"tone linear ceiling\""),
    Natural("interval count", 100, 1, 10000, "1 to 10000", "How many pieces the curve is made of"),
};

// Render styles (interfaces).
constexpr ArgSpec kPencil[] = {
    Colour("line colour", 0.2, 0.2, 0.25, "The colour of the pencil's strokes"),
    Real("line width", 1, ArgRange::Closed, 0.1, 20, "0.1 to 20 pixels",
         "The width of the strokes"),
    Bool("hatching", true, "Whether dark areas are hatched"),
    Natural("hatch density", 4, 1, 32, "1 to 32",
            "How close the hatching lines lie: higher values give more lines"),
    Colour("paper colour", 1, 1, 0.97, "The colour of the paper"),
};

// The span takes its length from the array, so a new argument needs only its line in the table. It
// refers to the array without copying it, which works because the tables live as long as the
// program does.
#define SHADER(cls, name, args) \
    ShaderSpec { cls, name, std::span<const ArgSpec>(args) }
// For shaders without arguments. The empty span makes FindArgSpec answer null for every name.
#define BARE(cls, name) \
    ShaderSpec { cls, name, std::span<const ArgSpec>() }

// The key of an entry is its class together with its name: "plain" stands for a colour, a
// transparency and a background, and "none" appears in four classes. FindShaderSpec returns the
// first match, so a second entry with the same pair would never be found.
const ShaderSpec kCatalogue[] = {
    SHADER(LI_SHADER_CLASS_COLOUR, "plain", kPlainColour),
    SHADER(LI_SHADER_CLASS_COLOUR, "simple wood", kSimpleWood),
    SHADER(LI_SHADER_CLASS_COLOUR, "wood", kRingedWood),
    SHADER(LI_SHADER_CLASS_COLOUR, "oak", kRingedWood),
    SHADER(LI_SHADER_CLASS_COLOUR, "birch", kBirch),
    SHADER(LI_SHADER_CLASS_COLOUR, "wrapped polka", kWrappedPolka),
    SHADER(LI_SHADER_CLASS_COLOUR, "wrapped brick", kWrappedBrick),
    SHADER(LI_SHADER_CLASS_COLOUR, "wrapped image", kWrappedImage),
    SHADER(LI_SHADER_CLASS_COLOUR, "blue marble", kNoiseDensity),
    SHADER(LI_SHADER_CLASS_COLOUR, "turbulent", kNoiseDensity),
    BARE(LI_SHADER_CLASS_TRANSPARENCY, "none"),
    SHADER(LI_SHADER_CLASS_TRANSPARENCY, "plain", kPlainTransparency),
    SHADER(LI_SHADER_CLASS_TRANSPARENCY, "plain coverage", kCoverage),
    SHADER(LI_SHADER_CLASS_REFLECTANCE, "matte", kMatte),
    SHADER(LI_SHADER_CLASS_REFLECTANCE, "plastic", kPlastic),
    SHADER(LI_SHADER_CLASS_REFLECTANCE, "phong", kPhong),
    SHADER(LI_SHADER_CLASS_REFLECTANCE, "glass", kGlass),
    SHADER(LI_SHADER_CLASS_REFLECTANCE, "metal", kMetal),
    SHADER(LI_SHADER_CLASS_REFLECTANCE, "chrome 2D", kChrome2D),
    SHADER(LI_SHADER_CLASS_REFLECTANCE, "conductor", kConductor),
    SHADER(LI_SHADER_CLASS_REFLECTANCE, "mirror", kMirror),
    BARE(LI_SHADER_CLASS_DISPLACEMENT, "none"),
    SHADER(LI_SHADER_CLASS_DISPLACEMENT, "casting", kCasting),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "arbitrary plane", kArbitraryPlane),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "cylindrical", kCylindrical),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "spherical", kSpherical),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "x plane", kPlaneScale),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "y plane", kPlaneScale),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "z plane", kPlaneScale),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "local auto axis", kPlaneScale),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "auto axis", kPlaneScale),
    SHADER(LI_SHADER_CLASS_TEXTURE_SPACE, "uv", kUv),
    SHADER(LI_SHADER_CLASS_LIGHT, "ambient", kAmbient),
    SHADER(LI_SHADER_CLASS_LIGHT, "eye", kEye),
    SHADER(LI_SHADER_CLASS_LIGHT, "distant", kDistant),
    SHADER(LI_SHADER_CLASS_LIGHT, "point", kPoint),
    SHADER(LI_SHADER_CLASS_LIGHT, "spot", kSpot),
    SHADER(LI_SHADER_CLASS_LIGHT, "goniometric", kGoniometric),
    BARE(LI_SHADER_CLASS_BACKGROUND, "none"),
    SHADER(LI_SHADER_CLASS_BACKGROUND, "plain", kPlainBackground),
    SHADER(LI_SHADER_CLASS_BACKGROUND, "clouds", kClouds),
    SHADER(LI_SHADER_CLASS_BACKGROUND, "graduated", kGraduated),
    SHADER(LI_SHADER_CLASS_BACKGROUND, "image", kImageBackground),
    SHADER(LI_SHADER_CLASS_BACKGROUND, "scaled image", kScaledImage),
    BARE(LI_SHADER_CLASS_FOREGROUND, "none"),
    SHADER(LI_SHADER_CLASS_FOREGROUND, "snow", kSnow),
    SHADER(LI_SHADER_CLASS_FOREGROUND, "fog", kFog),
    SHADER(LI_SHADER_CLASS_FOREGROUND, "ground fog", kGroundFog),
    SHADER(LI_SHADER_CLASS_FOREGROUND, "light scattering", kScattering),
    SHADER(LI_SHADER_CLASS_FOREGROUND, "scattering medium", kMedium),
    BARE(LI_SHADER_CLASS_POSTPROCESS, "render depth"),
    SHADER(LI_SHADER_CLASS_POSTPROCESS, "depth of field", kDepthOfField),
    SHADER(LI_SHADER_CLASS_POSTPROCESS, "lens flares", kLensFlares),
    BARE(LI_SHADER_CLASS_POSTPROCESS, "render lights"),
    SHADER(LI_SHADER_CLASS_POSTPROCESS, "tone linear ceiling", kToneCeiling),
    SHADER(LI_SHADER_CLASS_POSTPROCESS, "tone", kTone),
    SHADER(LI_SHADER_CLASS_TONE, "polynomial approximation", kPolynomialTone),
    SHADER(kRenderStyleClass, "pencil", kPencil),
};

#undef SHADER
#undef BARE

// Compares the lengths first, because a string_view need not end in a zero and must not be read
// past its size. The casts matter for bytes above 127: a negative char passed to tolower has
// undefined behaviour.
bool SameNoCase(std::string_view a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// These three type codes stand in for one another, so a caller may pass an enum's or a switch's
// value as a plain integer.
bool IsIntegerType(int32_t t)
{
    return t == LI_TYPE_INTEGER || t == LI_TYPE_NATURAL || t == LI_TYPE_ENUM;
}

// Judges one number. Infinities and NaN fail first, even for arguments that take any number.
// NonZero falls to the default case and passes here, as only the caller sees all three components.
bool InRange(const ArgSpec& arg, double x)
{
    if (!std::isfinite(x)) return false;
    switch (arg.check) {
    case ArgRange::Closed:
        // The small margin forgives rounding in the caller's floats: 1.0000005 passes a limit of 1
        // and 1.00001 does not. An accepted value is not clamped, so users of a factor may meet
        // one a hair outside 0 to 1.
        return x >= arg.min - 1e-6 && x <= arg.max + 1e-6;
    case ArgRange::Above:
        // No margin here, since it would let 0 or a slightly negative size through.
        return x > arg.min;
    default:
        return true;
    }
}

}  // namespace

// Gives a view of the static table itself; it stays valid for the whole run and is read-only.
std::span<const ShaderSpec> ShaderCatalogue() { return kCatalogue; }

// Searches the table from the top and answers a pointer into it, which the caller may keep but
// must not free, or null when the class has no shader of that name.
const ShaderSpec* FindShaderSpec(uint32_t shaderClass, std::string_view name)
{
    for (const ShaderSpec& s : kCatalogue) {
        if (s.shaderClass != shaderClass) continue;
        // Render styles match without regard to case, so "PENCIL" finds "pencil"; in every other
        // class "Plain" does not find "plain".
        if (shaderClass == kRenderStyleClass ? SameNoCase(name, s.name) : name == s.name) return &s;
    }
    return nullptr;
}

// The match is exact, including case and spaces. The result points into the static argument table
// and so outlives the ShaderSpec passed in; null means the shader has no such argument.
const ArgSpec* FindArgSpec(const ShaderSpec& shader, std::string_view argument)
{
    for (const ArgSpec& a : shader.args)
        if (argument == a.name) return &a;
    return nullptr;
}

// Answers a fixed text and never null. A class without a case of its own comes out as "unknown",
// so a new class needs a line here to be named.
const char* ShaderClassName(uint32_t shaderClass)
{
    switch (shaderClass) {
    case LI_SHADER_CLASS_COLOUR:
        return "colour";
    case LI_SHADER_CLASS_REFLECTANCE:
        return "reflectance";
    case LI_SHADER_CLASS_TRANSPARENCY:
        return "transparency";
    case LI_SHADER_CLASS_DISPLACEMENT:
        return "displacement";
    case LI_SHADER_CLASS_TEXTURE_SPACE:
        return "texture space";
    case LI_SHADER_CLASS_FOREGROUND:
        return "foreground";
    case LI_SHADER_CLASS_BACKGROUND:
        return "background";
    case LI_SHADER_CLASS_LIGHT:
        return "light";
    case LI_SHADER_CLASS_REFLECTANCE_USE:
        return "reflectance use";
    case LI_SHADER_CLASS_FILTER:
        return "filter";
    case LI_SHADER_CLASS_ALL:
        return "all";
    case LI_SHADER_CLASS_TONE:
        return "tone";
    default:
        return "unknown";
    }
}

// Builds the value an argument has before anyone sets it. Single numbers come from the first of
// the three stored doubles; the kind decides which member is filled and so which one later code
// may read.
ArgValue DefaultArgValue(const ArgSpec& arg)
{
    ArgValue v;
    v.kind = arg.kind;
    switch (arg.kind) {
    case ArgKind::Integer:
    case ArgKind::Enum:
    case ArgKind::Boolean:
    case ArgKind::Mask:
        v.integer = int32_t(arg.def[0]);
        break;
    case ArgKind::Natural:
        v.natural = uint32_t(arg.def[0]);
        break;
    case ArgKind::Float:
        v.real = float(arg.def[0]);
        break;
    case ArgKind::Double:
        v.dbl = arg.def[0];
        break;
    case ArgKind::Colour:
    case ArgKind::Vector:
    case ArgKind::Point:
        // The stored doubles are narrowed to floats, so a default of 0.8 reads back as the nearest
        // float and should not be compared with the double.
        for (int i = 0; i < 3; i++) v.triple[i] = float(arg.def[i]);
        break;
    case ArgKind::String:
        // Every argument not made by Text has a null default text, and a string must not be built
        // from a null pointer.
        v.text = arg.defText ? arg.defText : "";
        break;
    case ArgKind::Handle:
    case ArgKind::Shader:
        // Handle 0 stands for nothing set yet; code that uses the argument has to expect it.
        v.handle = 0;
        break;
    case ArgKind::Buffer:
        v.pointer = nullptr;
        break;
    }
    return v;
}

// Checks a caller's value against the argument and converts it to the argument's kind. The answer
// tells two failures apart: LI_STATUS_UNSUPPORTED for a type code the argument does not take,
// LI_STATUS_FAIL for the right type with a value out of bounds. The result is built in a local and
// moved out at the end, so after a failure `*out` still holds what it held before.
LtStatus ConvertArgValue(const ArgSpec& arg, const LiTypedValue& in, ArgValue* out)
{
    ArgValue v;
    v.kind = arg.kind;
    const int32_t t = in.type;
    switch (arg.kind) {
    case ArgKind::Integer:
    case ArgKind::Natural:
    case ArgKind::Enum:
        if (!IsIntegerType(t)) return LI_STATUS_UNSUPPORTED;
        // The same 32 bits mean different numbers by type: all bits set is 4294967295 as a natural
        // and -1 as an integer. They are read as unsigned only when both the argument and the
        // input are natural; an integer -5 for a natural argument is thus seen as -5 and refused
        // by its minimum.
        if (!InRange(arg, arg.kind == ArgKind::Natural && t == LI_TYPE_NATURAL
                              ? double(in.value.natural)
                              : double(in.value.integer)))
            return LI_STATUS_FAIL;
        v.integer = in.value.integer;
        break;
    case ArgKind::Boolean:
        if (t != LI_TYPE_BOOLEAN && !IsIntegerType(t)) return LI_STATUS_UNSUPPORTED;
        // Any integer but 0 becomes 1, so later code can rely on the stored value being 0 or 1.
        v.integer = in.value.integer != 0;
        break;
    case ArgKind::Mask:
        if (t != LI_TYPE_MASK && !IsIntegerType(t)) return LI_STATUS_UNSUPPORTED;
        // A mask has no range test, as its bits do not form an ordered number.
        v.integer = in.value.integer;
        break;
    case ArgKind::Float:
    case ArgKind::Double: {
        double x;
        // Integers are not converted: a 1 sent under LI_TYPE_INTEGER to a float argument is
        // answered with LI_STATUS_UNSUPPORTED. Float and double inputs are both accepted whichever
        // of the two the argument stores.
        if (t == LI_TYPE_FLOAT)
            x = in.value.real;
        else if (t == LI_TYPE_DOUBLE)
            x = in.value.dbl;
        else
            return LI_STATUS_UNSUPPORTED;
        // The test is made on the double, before any narrowing, so a double such as 1.01 for a
        // factor is judged at its full precision.
        if (!InRange(arg, x)) return LI_STATUS_FAIL;
        if (arg.kind == ArgKind::Float)
            v.real = float(x);
        else
            v.dbl = x;
        break;
    }
    case ArgKind::Colour:
    case ArgKind::Vector:
    case ArgKind::Point: {
        // Colours, vectors and points are all three floats; the kernel passes each by its own code.
        if (t != LI_TYPE_COLOUR && t != LI_TYPE_VECTOR && t != LI_TYPE_POINT)
            return LI_STATUS_UNSUPPORTED;
        // Stays true only while every component is 0: (0, 0, 0) leaves it set and (0, 0, 1) clears
        // it. Negative zero compares equal to 0 and counts as zero too.
        bool zero = true;
        for (int i = 0; i < 3; i++) {
            float c = in.value.triple[i];
            // All three kinds must be finite, but only a colour has limits per component. (0.2,
            // 0.5, 1.2) fails at its third component, and the two already stored are dropped with
            // the local value.
            if (!std::isfinite(c) || (arg.kind == ArgKind::Colour && !InRange(arg, c)))
                return LI_STATUS_FAIL;
            zero = zero && c == 0;
            v.triple[i] = c;
        }
        if (arg.check == ArgRange::NonZero && zero) return LI_STATUS_FAIL;
        break;
    }
    case ArgKind::String:
        if (t != LI_TYPE_STRING) return LI_STATUS_UNSUPPORTED;
        // A missing text is refused, while an empty one is a value like any other and passes.
        if (!in.value.text) return LI_STATUS_FAIL;
        // The characters are copied into the value's own string, so the caller may reuse or free
        // its text after the call.
        v.text = in.value.text;
        break;
    case ArgKind::Handle:
        if (t != LI_TYPE_HANDLE) return LI_STATUS_UNSUPPORTED;
        // Taken without a lookup: 0 passes and can be used to clear the argument, and whether the
        // object exists is left to the code that uses it.
        v.handle = in.value.handle;
        break;
    case ArgKind::Buffer:
        // Buffers and handles share this type code, so the argument's kind alone decides whether
        // the pointer or the handle is read.
        if (t != LI_TYPE_HANDLE) return LI_STATUS_UNSUPPORTED;
        v.pointer = in.value.pointer;
        break;
    case ArgKind::Shader:
        if (t != LI_TYPE_SHADER && t != LI_TYPE_HANDLE) return LI_STATUS_UNSUPPORTED;
        v.handle = in.value.handle;
        break;
    }
    *out = std::move(v);
    return LI_STATUS_OK;
}

// The way back from a stored value to a typed one, with the type code chosen by the value's own
// kind. The code may differ from the one the caller once sent: a boolean set through an integer
// comes back as LI_TYPE_BOOLEAN, and a double given to a float argument as LI_TYPE_FLOAT.
void ArgValueToTyped(const ArgValue& value, LiTypedValue* out)
{
    *out = LiTypedValue {};
    switch (value.kind) {
    case ArgKind::Integer:
        out->type = LI_TYPE_INTEGER;
        out->value.integer = value.integer;
        break;
    case ArgKind::Natural:
        out->type = LI_TYPE_NATURAL;
        out->value.natural = value.natural;
        break;
    case ArgKind::Enum:
        out->type = LI_TYPE_ENUM;
        out->value.integer = value.integer;
        break;
    case ArgKind::Boolean:
        out->type = LI_TYPE_BOOLEAN;
        out->value.integer = value.integer;
        break;
    case ArgKind::Mask:
        out->type = LI_TYPE_MASK;
        out->value.integer = value.integer;
        break;
    case ArgKind::Float:
        out->type = LI_TYPE_FLOAT;
        out->value.real = value.real;
        break;
    case ArgKind::Double:
        out->type = LI_TYPE_DOUBLE;
        out->value.dbl = value.dbl;
        break;
    case ArgKind::Colour:
    case ArgKind::Vector:
    case ArgKind::Point:
        // The three kinds share their storage and differ only in this code, which must match the
        // kind for the receiver to tell a colour from a direction or a place.
        out->type = value.kind == ArgKind::Colour   ? LI_TYPE_COLOUR
                    : value.kind == ArgKind::Vector ? LI_TYPE_VECTOR
                                                    : LI_TYPE_POINT;
        for (int i = 0; i < 3; i++) out->value.triple[i] = value.triple[i];
        break;
    case ArgKind::String:
        out->type = LI_TYPE_STRING;
        // Only a pointer is handed out. It stays valid while `value` lives and its text is
        // unchanged, so a caller must not pass a temporary here and use the text later.
        out->value.text = value.text.c_str();
        break;
    case ArgKind::Handle:
        out->type = LI_TYPE_HANDLE;
        out->value.handle = value.handle;
        break;
    case ArgKind::Buffer:
        // A buffer goes out under the handle code, the same one ConvertArgValue expects for it, so
        // a value read out can be set again unchanged.
        out->type = LI_TYPE_HANDLE;
        out->value.pointer = value.pointer;
        break;
    case ArgKind::Shader:
        // Reported as a shader even when it was set under the handle code; ConvertArgValue accepts
        // either.
        out->type = LI_TYPE_SHADER;
        out->value.handle = value.handle;
        break;
    }
}

}  // namespace lads
