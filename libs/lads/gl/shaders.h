// The OpenGL renderer's programs: surfaces lit by the vertex (and in one colour, and their
// normals as colours), surfaces lit by the pixel (and flat), and lines (edges and the
// background's quad). GLSL 3.30 on a core context, 1.30 on others; compiled once a context.
#pragma once

#include "libs/lads/gl/context.h"

namespace lads::gl {

// The lights a draw takes; more are left out.
constexpr int kMaxLights = 8;
// A goniometric light's band of the photometry table: candelas over the peak every 2 degrees
// from the aim (columns) and every 5 degrees round it, 360 repeating 0 (rows).
constexpr int kPhotometryColumns = 91;
constexpr int kPhotometryRows = 73;

// The surface program's modes (uniform uMode).
enum SurfaceMode : int {
    kLitByVertex = 0,
    kLitByPixel = 1,
    kLitFlat = 2,
    kOneColour = 3,
    kNormals = 4,  // the facing normal as a colour, n * 0.5 + 0.5
};

// Attribute locations.
enum : unsigned {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColour = 3,
};

struct Programs {
    unsigned byVertex = 0;  // modes kLitByVertex, kOneColour, kNormals
    unsigned byPixel = 0;   // modes kLitByPixel, kLitFlat
    unsigned lines = 0;
    bool ok = false;
};

// The programs of the current context; ok is false when they do not compile. Their surface
// programs have every feature below.
const Programs& GetPrograms(const Api& gl);

// What a scene needs of the surface programs. The rasteriser runs every branch of a program for
// each pixel, taken or not, so a scene without goniometric lights, spots or reflecting models
// is drawn by a program without their parts.
enum SurfaceFeature : unsigned {
    kFeaturePhotometry = 1,  // a goniometric light with its table
    kFeatureSpots = 2,       // a spot light's cone
    kFeatureMirrors = 4,     // metal, chrome, conductor, mirror or glass
    kAllFeatures = 7,
};

// The surface program lit by the vertex or by the pixel with what `features` asks, made when
// first asked; the full one where it does not compile.
unsigned SurfaceProgram(const Api& gl, bool byVertex, unsigned features);

// For tests: every scene drawn by the full programs (true), or by those it needs (false).
void SetFullSurfacePrograms(bool full);

}  // namespace lads::gl
