// Stroke-font 3D text: a line of text as renderable geometry without a font file, each glyph of
// the built-in font a flat polygon or a solid of the given depth, set with the font's advances
// and its kerning of small letters under overhanging ones.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/t3d/material3d.h"

// One line of text as nested primitive lists, moved by (x, y, z); a non-null centre centres it.
// Spaces advance without a primitive; a text of spaces only (or none) answers 0.
Obj3D Text3D(double x, double y, double z, double size, double depth, const char* text,
             const void* centre);
// One glyph: flat when |depth| < 1e-10, else extruded to depth.
Obj3D Glyph3D(char code, double size, double depth, int32_t mirrored);

// The pen positions of the text's glyphs in font units, before the move by (x, y, z): where each
// byte's cell starts after kerning, and the pen after the last byte.
struct TextLayout3D {
    std::vector<double> cellStart;
    std::vector<int32_t> kerned;
    double pen = 0;
};
void LayoutText3D(const char* text, TextLayout3D* layout);
