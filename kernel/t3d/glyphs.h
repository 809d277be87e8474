// The built-in stroke font: every glyph one closed outline of straight lines and circular arcs,
// 1u strokes in the 8u cap-height grid, counters reached along cuts of zero width, and each
// character's advance, shift inside its cell and the mirroring or turn that derives it from a
// shared outline. Glyph coordinates: x to the right, baseline y = 0, cap line y = -8u.
#pragma once

#include <cstdint>

struct Graph;

// How a character is drawn from its outline.
enum GlyphTransform : int32_t {
    kGlyphAsIs = 0,
    kGlyphMirrorX = 1,  // x -> -x
    kGlyphMirrorY = 2,  // y -> -y
    kGlyphTurn = 3,     // half a turn about z
};

struct GlyphLayout {
    double advance;  // in u
    double shiftX;   // in u, to the right
    double shiftY;   // in u, glyph coordinates (negative is up)
    GlyphTransform transform;
    int32_t space;  // 1: nothing is drawn
};

// The cap height of a text of size s is s * 0.00032; the font unit is an eighth of it.
constexpr double kGlyphCapFactor = 0.00032;
inline double GlyphUnit(double size) { return size * kGlyphCapFactor / 8; }

// The layout of a byte (Latin-1).
GlyphLayout GetGlyphLayout(char code);
// The glyph's outline before its transform and shift: a new graph holding one filled path with
// the id "ZR:gid(GPath)" that starts at (0, 0). A byte without a glyph gets the bar of "I".
Graph* GlyphGraph(char code, double size);
