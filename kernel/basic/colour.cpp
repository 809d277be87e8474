// Colour words, the fixed palette of 40 indexed colours, and font words.
#include "kernel/basic/colour.h"

#include "kernel/basic/error.h"

static rgb Kind(int kind) { return rgb(kind & 7) << 24; }

rgb MakeRgb(int red, int green, int blue)
{
    return Kind(RgbKindExplicit) | rgb(red & 0xFF) | rgb(green & 0xFF) << 8 |
           rgb(blue & 0xFF) << 16;
}

rgb MakeRgbKind(int kind) { return Kind(kind); }

namespace {

// One palette entry: a symbolic kind, or an explicit colour; missing entries have no colour.
struct IndexColor {
    bool present;
    int kind;
    int red, green, blue;
};

constexpr IndexColor Sym(int kind) { return {true, kind, 0, 0, 0}; }
constexpr IndexColor Col(int r, int g, int b) { return {true, RgbKindExplicit, r, g, b}; }
constexpr IndexColor None() { return {false, RgbKindNone, 0, 0, 0}; }

constexpr IndexColor Palette[40] = {
    Sym(RgbKindNone),
    Sym(RgbKindForeground),
    Col(198, 198, 198),  // 0 none, 1 fg, 2 Grey
    Col(255, 255, 255),
    Col(212, 151, 151),
    Col(128, 163, 135),  // 3 White, 4 Red, 5 Green
    Col(135, 177, 248),
    Col(229, 231, 164),  // 6 Blue, 7 Yellow
    Sym(RgbKindBackground),
    Sym(RgbKindShade),  // 8 background, 9 shade
    Col(255, 208, 0),
    Col(228, 186, 0),
    Sym(RgbKindNone),  // 10, 11, 12 none
    Col(220, 220, 220),
    Col(145, 145, 145),  // 13 LightGrey, 14 DarkGrey
    Col(235, 175, 175),
    Col(210, 120, 120),
    None(),  // 15 LightRed, 16 DarkRed
    Col(114, 191, 134),
    Col(110, 135, 110),
    None(),  // 18 LightGreen, 19 DarkGreen
    Col(155, 197, 230),
    Col(126, 126, 200),
    None(),  // 21 LightBlue, 22 DarkBlue
    Col(230, 231, 186),
    Col(208, 203, 115),
    None(),  // 24 LightYellow, 25 DarkYellow
    Col(192, 176, 138),
    Col(211, 200, 169),
    Col(172, 153, 110),  // 27 Brown, 28/29 Light/Dark
    Col(205, 205, 180),
    Col(224, 211, 175),
    Col(229, 204, 133),  // 30 LightBeige, 31, 32 Dark
    Col(245, 194, 98),
    Col(238, 200, 140),
    Col(220, 170, 70),  // 33 Orange, 34 Light, 35 Dark
    None(),
    Col(198, 137, 229),
    Col(213, 183, 229),  // 37 Purple, 38 LightPurple
    Col(165, 114, 191),  // 39 DarkPurple
};

}  // namespace

rgb GetIndexColor(int index)
{
    if (index >= 0 && index < 40 && Palette[index].present) {
        const IndexColor& c = Palette[index];
        return c.kind == RgbKindExplicit ? MakeRgb(c.red, c.green, c.blue) : MakeRgbKind(c.kind);
    }
    static int32_t once = 0;
    if (once == 0)
        ZrDoError("Ostravend has produced an error that should be logically impossible", "ERROR",
                  "kernel/basic/rgb", 42, &once);
    return MakeRgbKind(RgbKindNone);
}

rgb DarkenColor(rgb colour)
{
    int kind = GetRgbKind(colour);
    if (kind == RgbKindBackground) return (colour & ~Kind(7)) | Kind(RgbKindShade);
    if (kind < RgbKindShade) return colour;
    rgb channels = MakeRgb(int(GetRgbRed(colour) * 0.895), int(GetRgbGreen(colour) * 0.895),
                           int(GetRgbBlue(colour) * 0.895));
    return Kind(kind) | (channels & 0xFFFFFF);
}

int GetContrastColorIndex(rgb colour)
{
    return GetRgbRed(colour) >= 100 || GetRgbGreen(colour) >= 100 || GetRgbBlue(colour) >= 100 ? 1
                                                                                               : 13;
}

FontWord MakeFont(int face, int bold, int italic)
{
    return FontWord(face & 0xFFFF) | FontWord(bold & 0xFF) << 16 | FontWord(italic & 0xFF) << 24;
}
