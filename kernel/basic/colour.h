// Colour words and font words: the 32-bit forms in which colours and fonts travel through the
// system. This module only builds and inspects the words; drawing with them belongs to the pixel
// windows and text primitives.
#pragma once

#include <cstdint>

// red in bits 0-7, green 8-15, blue 16-23, kind in 24-26 (see the RgbKind values), 27-31 zero.
typedef uint32_t rgb;

enum RgbKind {
    RgbKindNone = 0,        // nothing is drawn
    RgbKindForeground = 1,  // window text colour for text, black for fills
    RgbKindBackground = 2,  // the background of the window drawn into
    RgbKindShade = 3,       // the 3D shade used as a darker background
    RgbKindExplicit = 4,    // the colour given by red, green and blue
    RgbKindDefault = 5      // the platform's colour for the element
};

// face in bits 0-15 (0 Times New Roman, 1 Arial, 2 Courier New, 3 Symbol, 4 the user-interface
// face, 5 Verdana), bold in 16-23, italic in 24-31.
typedef uint32_t FontWord;

rgb MakeRgb(int red, int green, int blue);
rgb MakeRgbKind(int kind);
rgb GetIndexColor(int index);
rgb DarkenColor(rgb colour);
int GetContrastColorIndex(rgb colour);
FontWord MakeFont(int face, int bold, int italic);

inline int GetRgbRed(rgb c) { return int(c & 0xFF); }
inline int GetRgbGreen(rgb c) { return int((c >> 8) & 0xFF); }
inline int GetRgbBlue(rgb c) { return int((c >> 16) & 0xFF); }
inline int GetRgbKind(rgb c) { return int((c >> 24) & 0x7); }

inline int GetFontFace(FontWord f) { return int(f & 0xFFFF); }
inline int GetFontBold(FontWord f) { return int((f >> 16) & 0xFF); }
inline int GetFontItalic(FontWord f) { return int((f >> 24) & 0xFF); }
