// A PostScript page holding a picture: one A4 page, the picture fitted inside 36-point margins
// with its proportions kept and centred; the samples packed with Flate and written in ASCII85, so
// the file is plain text. Alpha is dropped; grey stays grey.
#include <cstdio>

#include "libs/picture/bytes.h"

namespace picture {

namespace {

// Builds a self-contained page that draws one picture. WritePostScript copies the samples without
// alpha, deflates them, computes the scale and position, prints the header with the title filtered
// by Clean, and lets Ascii85 write the packed data right behind the image operator, which reads it
// from the file itself. The filters named in the dictionary must therefore undo the packing in
// reverse order: ASCII85 first, then Flate.
constexpr double kPageWidth = 595.28, kPageHeight = 841.89, kMargin = 36;

void Ascii85(const std::string& in, std::string& out)
{
    int column = 0;
    auto put = [&](const char* text, int n) {
        for (int i = 0; i < n; ++i) {
            out += text[i];
            // Counts characters and not groups, so a line may break inside a group; the decoder
            // skips white space.
            if (++column == 72) {
                out += '\n';
                column = 0;
            }
        }
    };
    size_t i = 0;
    for (; i + 4 <= in.size(); i += 4) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 24 | uint32_t(uint8_t(in[i + 1])) << 16 |
                     uint32_t(uint8_t(in[i + 2])) << 8 | uint8_t(in[i + 3]);
        // A full group of four zero bytes has the short form z.
        if (v == 0) {
            put("z", 1);
            continue;
        }
        char c[5];
        // Base-85 digits come out lowest first, so the group is filled from its end. The value 1
        // becomes !!!!".
        for (int k = 4; k >= 0; --k) c[k] = char('!' + v % 85), v /= 85;
        put(c, 5);
    }
    if (size_t rest = in.size() - i) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = v << 8 | (k < rest ? uint8_t(in[i + k]) : 0);
        char c[5];
        for (int k = 4; k >= 0; --k) c[k] = char('!' + v % 85), v /= 85;
        // A final group of `rest` bytes is padded with zeros and cut to rest + 1 characters: the
        // single byte 1 gives digits 0 and 27, written as !<. The z form is not used here, since
        // it stands for four whole bytes.
        put(c, int(rest) + 1);
    }
    out += "~>\n";
}

// Characters that would end the title's comment line are left out, and a long title is cut.
std::string Clean(const std::string& title)
{
    std::string s;
    // The comparison is unsigned, so bytes above 127 are kept. The limit of 200 also keeps the
    // page header within its 1024-byte buffer.
    for (char c : title)
        if (uint8_t(c) >= 32 && s.size() < 200) s += c;
    return s;
}

}  // namespace

bool WritePostScript(const Picture& p, const std::string& title, std::string& out)
{
    if (!HasPixels(p)) return false;
    const bool grey = p.channels == 1;
    const uint32_t samples = grey ? 1 : 3;
    std::vector<uint8_t> data(size_t(p.width) * p.height * samples);
    for (size_t i = 0, n = size_t(p.width) * p.height; i < n; ++i)
        for (uint32_t k = 0; k < samples; ++k) data[i * samples + k] = p.pixels[i * p.channels + k];
    std::string packed;
    if (!DeflateAppend(data.data(), data.size(), packed)) return false;

    const double boxWidth = kPageWidth - 2 * kMargin, boxHeight = kPageHeight - 2 * kMargin;
    double scale = boxWidth / p.width;
    // Fits the width first and falls back to the height. A 500 x 1000 picture would be about 1047
    // points high, over the 769.89 there are, so its scale becomes 0.76989. Small pictures are
    // enlarged.
    if (p.height * scale > boxHeight) scale = boxHeight / p.height;
    const double w = p.width * scale, h = p.height * scale;
    const double x = (kPageWidth - w) / 2, y = (kPageHeight - h) / 2;
    char text[1024];
    // The box's lower corner is rounded down and its upper corner up, so it encloses the picture.
    // The negative height in ImageMatrix flips the rows, which come from the top while
    // PostScript's y axis points up.
    snprintf(text, sizeof text,
             "%%!PS-Adobe-3.0\n"
             "%%%%Creator: lads\n"
             "%%%%Title: %s\n"
             "%%%%BoundingBox: %d %d %d %d\n"
             "%%%%HiResBoundingBox: %.3f %.3f %.3f %.3f\n"
             "%%%%LanguageLevel: 3\n"
             "%%%%DocumentMedia: A4 595 842 0 () ()\n"
             "%%%%Pages: 1\n"
             "%%%%EndComments\n"
             "%%%%Page: 1 1\n"
             "gsave\n"
             "%.3f %.3f translate %.3f %.3f scale\n"
             "/Device%s setcolorspace\n"
             "<< /ImageType 1 /Width %u /Height %u /BitsPerComponent 8\n"
             "   /Decode [%s] /ImageMatrix [%u 0 0 -%u 0 %u]\n"
             "   /DataSource currentfile /ASCII85Decode filter /FlateDecode filter >>\n"
             "image\n",
             Clean(title).c_str(), int(x), int(y), int(x + w + 0.999), int(y + h + 0.999), x, y,
             x + w, y + h, x, y, w, h, grey ? "Gray" : "RGB", p.width, p.height,
             grey ? "0 1" : "0 1 0 1 0 1", p.width, p.height, p.height);
    out += text;
    Ascii85(packed, out);
    // This text does not pass through snprintf, so its percent signs are not doubled again.
    out += "grestore\nshowpage\n%%Trailer\n%%EOF\n";
    return true;
}

}  // namespace picture
