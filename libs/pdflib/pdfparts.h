// The inner parts of the PDF writer that its tests reach directly: number and string writing, the
// TrueType reader and subsetter, and the picture readers.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace pdfw {

// A number as PDF writes it: at most four decimals, no trailing zeros, no exponent.
std::string Num(double value);
// A literal string with (, ) and \ escaped and control characters written as octal escapes.
std::string LiteralString(const std::string& bytes);
// A text string of the document (info, bookmarks, notes): code page 1252 bytes become
// UTF-16BE with a byte order mark when any byte lies above 127, else a literal string.
std::string TextString(const std::string& bytes);
// The Unicode value of a byte of code page 1252 (undefined codes give 0).
uint16_t Cp1252ToUnicode(uint8_t code);

struct TrueTypeFont {
    std::string data;            // the whole file
    std::string postScriptName;  // from the font's own name table; empty when it has none
    int unitsPerEm = 1000;
    int numGlyphs = 0;
    int numHMetrics = 0;
    bool longLoca = false;
    std::vector<uint16_t> advances;  // per glyph
    std::vector<uint16_t> cmap;      // Unicode BMP value -> glyph, 65536 entries
    int ascent = 0, descent = 0, capHeight = 0;
    int bbox[4] = {0, 0, 0, 0};
    double italicAngle = 0;
    bool fixedPitch = false;
    uint16_t weightClass = 400;
    // Glyph of a Unicode value and its advance in 1/1000 em.
    uint16_t Glyph(uint16_t unicode) const { return cmap.empty() ? 0 : cmap[unicode]; }
    int Width1000(uint16_t glyph) const;
};

// The Unicode values of the codes 32-255 of the built-in encodings of Symbol and ZapfDingbats
// (0 where a code has no glyph).
uint16_t SymbolToUnicode(uint8_t code);
uint16_t DingbatsToUnicode(uint8_t code);

// Reads a TrueType file held in memory; false with a reason for anything but a whole font.
bool ReadTrueType(const std::string& bytes, TrueTypeFont* font, std::string* error);
// A copy of the font that keeps only the outlines of the given glyphs (and the parts of
// composite glyphs); glyph numbers stay, so the font's widths and codes stay valid.
std::string SubsetTrueType(const TrueTypeFont& font, std::set<uint16_t> glyphs);

struct ImageData {
    int width = 0, height = 0;
    int components = 3;  // 1 grey, 3 RGB, 4 CMYK
    int bits = 8;
    bool passThroughJpeg = false;  // bytes hold the JPEG file as it is
    bool invertedCmyk = false;     // Adobe's JPEG CMYK is stored inverted
    std::string bytes;             // JPEG file, or raw samples row by row, top row first
};

// Picture readers of files held in memory (the picture library's); false with a reason for a
// file they can not take. A JPEG is checked whole and kept as it is.
bool ReadJpeg(const std::string& bytes, ImageData* image, std::string* error);
bool ReadBmp(const std::string& bytes, ImageData* image, std::string* error);
bool ReadTiff(const std::string& bytes, ImageData* image, std::string* error);

}  // namespace pdfw
