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
    kAttrMaterial = 4,
    kAttrFlags = 5,
};

struct Programs {
    unsigned byVertex = 0;  // modes kLitByVertex, kOneColour, kNormals
    unsigned byPixel = 0;   // modes kLitByPixel, kLitFlat
    unsigned lines = 0;
    bool ok = false;
};

// The programs of the current context; ok is false when they do not compile.
const Programs& GetPrograms(const Api& gl);

}  // namespace lads::gl
