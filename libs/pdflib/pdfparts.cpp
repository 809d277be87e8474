#include "libs/pdflib/pdfparts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace pdfw {

std::string Num(double value)
{
    if (!std::isfinite(value)) value = 0;
    if (std::fabs(value) < 0.00005) return "0";
    if (std::fabs(value) > 1e9) value = value < 0 ? -1e9 : 1e9;
    char buffer[48];
    snprintf(buffer, sizeof buffer, "%.4f", value);
    char* end = buffer + strlen(buffer) - 1;
    while (*end == '0') *end-- = 0;
    if (*end == '.') *end = 0;
    return buffer;
}

std::string LiteralString(const std::string& bytes)
{
    std::string out = "(";
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c == 127) {
            char esc[8];
            snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out + ")";
}

static const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint16_t Cp1252ToUnicode(uint8_t code)
{
    if (code >= 0x80 && code < 0xA0) return kCp1252High[code - 0x80];
    return code;
}

namespace {
#include "libs/pdflib/symbolcodes.inc"
}  // namespace

uint16_t SymbolToUnicode(uint8_t code) { return code < 32 ? 0 : kSymbolCodes[code - 32]; }

uint16_t DingbatsToUnicode(uint8_t code) { return code < 32 ? 0 : kDingbatsCodes[code - 32]; }

std::string TextString(const std::string& bytes)
{
    bool plain = true;
    for (unsigned char c : bytes)
        if (c > 127) plain = false;
    if (plain) return LiteralString(bytes);
    std::string out = "<FEFF";
    char hex[8];
    for (unsigned char c : bytes) {
        uint16_t u = Cp1252ToUnicode(c);
        if (!u) u = '?';
        snprintf(hex, sizeof hex, "%04X", u);
        out += hex;
    }
    return out + ">";
}

// --- TrueType ---------------------------------------------------------------------------------

namespace {

struct Reader {
    const std::string& s;
    bool ok = true;
    uint32_t U(size_t at, int size)
    {
        if (at + size > s.size() || at + size < at) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < size; ++i) v = (v << 8) | uint8_t(s[at + i]);
        return v;
    }
    uint16_t U16(size_t at) { return uint16_t(U(at, 2)); }
    int16_t S16(size_t at) { return int16_t(U(at, 2)); }
    uint32_t U32(size_t at) { return U(at, 4); }
};

struct Table {
    uint32_t offset = 0, length = 0;
};

bool Fail(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

void Put16(std::string& out, uint32_t v)
{
    out += char((v >> 8) & 255);
    out += char(v & 255);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

uint32_t CheckSum(const std::string& data)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? uint8_t(data[i + k]) : 0);
        sum += word;
    }
    return sum;
}

std::map<std::string, Table> TableDirectory(Reader& r)
{
    std::map<std::string, Table> tables;
    uint16_t count = r.U16(4);
    for (uint16_t i = 0; i < count && r.ok; ++i) {
        size_t at = 12 + 16 * size_t(i);
        std::string tag = r.s.size() >= at + 4 ? r.s.substr(at, 4) : "";
        Table t {r.U32(at + 8), r.U32(at + 12)};
        if (!r.ok) break;
        if (uint64_t(t.offset) + t.length > r.s.size()) {
            r.ok = false;
            break;
        }
        tables[tag] = t;
    }
    return tables;
}

// The PostScript name (name 6) as a PDF name may carry it: the Windows Unicode record first, then
// the Macintosh Roman one; only printable ASCII that is no PDF delimiter is kept.
std::string PostScriptName(Reader& r, const Table& name)
{
    if (name.length < 6) return "";
    uint16_t count = r.U16(name.offset + 2), strings = r.U16(name.offset + 4);
    std::string best;
    int bestRank = 0;
    for (uint16_t i = 0; i < count && r.ok; ++i) {
        size_t at = name.offset + 6 + 12 * size_t(i);
        uint16_t platform = r.U16(at), encoding = r.U16(at + 2), id = r.U16(at + 6);
        uint16_t length = r.U16(at + 8), offset = r.U16(at + 10);
        if (!r.ok || id != 6) continue;
        bool windows = platform == 3 && (encoding == 1 || encoding == 0);
        bool mac = platform == 1 && encoding == 0;
        int rank = windows ? 2 : mac ? 1 : 0;
        if (rank <= bestRank) continue;
        size_t from = name.offset + size_t(strings) + offset;
        if (uint64_t(strings) + offset + length > name.length) continue;
        std::string text;
        for (size_t k = 0; windows ? k + 1 < length : k < length; k += windows ? 2 : 1) {
            uint32_t c = windows ? r.U16(from + k) : r.U(from + k, 1);
            if (c > 32 && c < 127 && !strchr("()<>[]{}/%#", int(c))) text += char(c);
        }
        if (text.empty() || !r.ok) continue;
        best = text.substr(0, 63);
        bestRank = rank;
    }
    r.ok = true;
    return best;
}

}  // namespace

int TrueTypeFont::Width1000(uint16_t glyph) const
{
    if (advances.empty()) return 0;
    if (glyph >= advances.size()) glyph = uint16_t(advances.size() - 1);
    return int(std::lround(advances[glyph] * 1000.0 / unitsPerEm));
}

bool ReadTrueType(const std::string& bytes, TrueTypeFont* font, std::string* error)
{
    Reader r {bytes};
    uint32_t version = r.U32(0);
    if (!r.ok || (version != 0x00010000 && version != 0x74727565))
        return Fail(error, "not a TrueType font");
    auto tables = TableDirectory(r);
    if (!r.ok) return Fail(error, "damaged table directory");
    for (const char* need : {"head", "hhea", "hmtx", "maxp", "cmap", "loca", "glyf"})
        if (!tables.count(need)) return Fail(error, "a required table is missing");
    TrueTypeFont f;
    const Table head = tables["head"], hhea = tables["hhea"], maxp = tables["maxp"];
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6)
        return Fail(error, "short font header");
    f.unitsPerEm = r.U16(head.offset + 18);
    if (f.unitsPerEm < 16 || f.unitsPerEm > 16384) return Fail(error, "bad units per em");
    for (int i = 0; i < 4; ++i) f.bbox[i] = r.S16(head.offset + 36 + 2 * i);
    f.longLoca = r.S16(head.offset + 50) != 0;
    f.numGlyphs = r.U16(maxp.offset + 4);
    f.numHMetrics = r.U16(hhea.offset + 34);
    f.ascent = r.S16(hhea.offset + 4);
    f.descent = r.S16(hhea.offset + 6);
    if (f.numGlyphs == 0 || f.numHMetrics == 0 || f.numHMetrics > f.numGlyphs)
        return Fail(error, "bad glyph counts");
    const Table hmtx = tables["hmtx"];
    if (uint64_t(f.numHMetrics) * 4 > hmtx.length) return Fail(error, "short metrics table");
    const Table loca = tables["loca"];
    if (uint64_t(f.numGlyphs + 1) * (f.longLoca ? 4 : 2) > loca.length)
        return Fail(error, "short glyph index");
    f.advances.resize(f.numGlyphs);
    for (int g = 0; g < f.numGlyphs; ++g)
        f.advances[g] = r.U16(hmtx.offset + 4 * size_t(g < f.numHMetrics ? g : f.numHMetrics - 1));
    if (tables.count("OS/2")) {
        const Table os2 = tables["OS/2"];
        if (os2.length >= 6) f.weightClass = r.U16(os2.offset + 4);
        if (os2.length >= 90) f.capHeight = r.S16(os2.offset + 88);
    }
    if (!f.capHeight) f.capHeight = f.ascent;
    if (tables.count("post") && tables["post"].length >= 16) {
        f.italicAngle = int32_t(r.U32(tables["post"].offset + 4)) / 65536.0;
        f.fixedPitch = r.U32(tables["post"].offset + 12) != 0;
    }
    // The character map: the Windows Unicode subtable in format 4.
    const Table cmap = tables["cmap"];
    uint16_t subtables = r.U16(cmap.offset + 2);
    size_t sub = 0;
    for (uint16_t i = 0; i < subtables && r.ok; ++i) {
        size_t at = cmap.offset + 4 + 8 * size_t(i);
        if (r.U16(at) == 3 && (r.U16(at + 2) == 1 || r.U16(at + 2) == 0)) {
            uint32_t off = r.U32(at + 4);
            if (off < cmap.length && r.U16(cmap.offset + off) == 4) sub = cmap.offset + off;
        }
    }
    if (!r.ok || !sub) return Fail(error, "no Unicode character map");
    f.cmap.assign(65536, 0);
    uint16_t segments = r.U16(sub + 6) / 2;
    size_t ends = sub + 14, starts = ends + 2 * size_t(segments) + 2;
    size_t deltas = starts + 2 * size_t(segments), ranges = deltas + 2 * size_t(segments);
    for (uint16_t s = 0; s < segments && r.ok; ++s) {
        uint16_t end = r.U16(ends + 2 * s), start = r.U16(starts + 2 * s);
        uint16_t delta = r.U16(deltas + 2 * s), range = r.U16(ranges + 2 * s);
        if (start > end) continue;
        for (uint32_t c = start; c <= end && r.ok; ++c) {
            uint16_t g;
            if (range == 0) {
                g = uint16_t(c + delta);
            } else {
                size_t at = ranges + 2 * size_t(s) + range + 2 * size_t(c - start);
                g = r.U16(at);
                if (g) g = uint16_t(g + delta);
            }
            if (g < f.numGlyphs) f.cmap[c] = g;
        }
    }
    if (!r.ok) return Fail(error, "damaged character map");
    if (tables.count("name")) f.postScriptName = PostScriptName(r, tables["name"]);
    f.data = bytes;
    *font = std::move(f);
    return true;
}

std::string SubsetTrueType(const TrueTypeFont& font, std::set<uint16_t> glyphs)
{
    Reader r {font.data};
    auto tables = TableDirectory(r);
    const Table loca = tables["loca"], glyf = tables["glyf"];
    auto offsetOf = [&](uint32_t g) -> uint32_t {
        return font.longLoca ? r.U32(loca.offset + 4 * size_t(g))
                             : 2 * r.U16(loca.offset + 2 * size_t(g));
    };
    glyphs.insert(0);
    // Composite glyphs bring their parts along; the set grows while it is walked.
    std::vector<uint16_t> work(glyphs.begin(), glyphs.end());
    while (!work.empty()) {
        uint16_t g = work.back();
        work.pop_back();
        if (g >= font.numGlyphs) continue;
        uint32_t start = offsetOf(g), end = offsetOf(g + 1);
        if (end <= start || end > glyf.length) continue;
        size_t at = glyf.offset + start;
        if (r.S16(at) >= 0) continue;
        at += 10;
        for (int guard = 0; guard < 64 && at + 4 <= glyf.offset + end; ++guard) {
            uint16_t flags = r.U16(at), part = r.U16(at + 2);
            if (glyphs.insert(part).second) work.push_back(part);
            at += 4 + ((flags & 1) ? 4 : 2);
            if (flags & 8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
            if (!(flags & 0x20)) break;
        }
    }
    std::string newGlyf, newLoca;
    for (int g = 0; g <= font.numGlyphs; ++g) {
        uint32_t here = uint32_t(newGlyf.size());
        if (font.longLoca)
            Put32(newLoca, here);
        else
            Put16(newLoca, here / 2);
        if (g == font.numGlyphs || !glyphs.count(uint16_t(g))) continue;
        uint32_t start = offsetOf(g), end = offsetOf(g + 1);
        if (end > start && end <= glyf.length) {
            newGlyf.append(font.data, glyf.offset + start, end - start);
            while (newGlyf.size() % 4) newGlyf += '\0';
        }
    }
    std::map<std::string, std::string> keep;
    for (const char* tag :
         {"cmap", "cvt ", "fpgm", "head", "hhea", "hmtx", "maxp", "prep", "post", "OS/2", "name"})
        if (tables.count(tag)) keep[tag] = font.data.substr(tables[tag].offset, tables[tag].length);
    keep["glyf"] = newGlyf;
    keep["loca"] = newLoca;
    if (keep["head"].size() >= 12) memset(&keep["head"][8], 0, 4);
    std::string out;
    uint16_t count = uint16_t(keep.size());
    uint16_t power = 1, log2 = 0;
    while (power * 2 <= count) power *= 2, ++log2;
    Put32(out, 0x00010000);
    Put16(out, count);
    Put16(out, power * 16);
    Put16(out, log2);
    Put16(out, count * 16 - power * 16);
    uint32_t offset = 12 + 16 * uint32_t(count);
    std::string body;
    for (auto& [tag, data] : keep) {
        out += tag;
        Put32(out, CheckSum(data));
        Put32(out, offset + uint32_t(body.size()));
        Put32(out, uint32_t(data.size()));
        body += data;
        while (body.size() % 4) body += '\0';
    }
    out += body;
    // The whole-file check sum lands in the font header's adjustment field.
    size_t headAt = 12 + 16 * size_t(count);
    for (auto& [tag, data] : keep) {
        if (tag == "head") break;
        headAt += (data.size() + 3) / 4 * 4;
    }
    uint32_t adjust = 0xB1B0AFBA - CheckSum(out);
    for (int i = 0; i < 4; ++i) out[headAt + 8 + i] = char((adjust >> (24 - 8 * i)) & 255);
    return out;
}

// --- Pictures ---------------------------------------------------------------------------------

namespace {

// From the segment at `at` (after the frame) to the end of the picture: every segment within the
// file, at least one scan, and each scan's coded data running on to the end marker. A file cut
// anywhere after its frame fails here, since the PDF takes its bytes as they are. Answers the
// error, or null; sets *adobe when an Adobe segment follows the frame.
const char* CheckJpegScans(const std::string& bytes, size_t at, bool* adobe)
{
    Reader r {bytes};
    bool scanned = false;
    while (at < bytes.size()) {
        if (r.U(at, 1) != 0xFF) return "damaged JPEG marker";
        uint32_t marker = r.U(at + 1, 1);
        if (!r.ok) break;
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) return scanned ? nullptr : "no JPEG scan";
        if (marker == 0xD8) return "damaged JPEG marker";
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        uint16_t length = r.U16(at + 2);
        if (!r.ok || length < 2 || at + 2 + length > bytes.size()) break;
        if (marker == 0xEE && length >= 12 && bytes.compare(at + 4, 5, "Adobe") == 0) *adobe = true;
        at += 2 + length;
        if (marker != 0xDA) continue;
        // Coded data: a 0xFF is followed by a stuffed 0, a restart marker or fill; anything else
        // is the next marker.
        scanned = true;
        while (at + 1 < bytes.size()) {
            if (uint8_t(bytes[at]) != 0xFF) {
                ++at;
                continue;
            }
            uint8_t next = uint8_t(bytes[at + 1]);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else if (next == 0xFF)
                ++at;
            else
                break;
        }
        if (at + 1 >= bytes.size()) break;
    }
    return "JPEG data cut short";
}

}  // namespace

bool ReadJpeg(const std::string& bytes, ImageData* image, std::string* error)
{
    Reader r {bytes};
    if (r.U16(0) != 0xFFD8) return Fail(error, "not a JPEG file");
    size_t at = 2;
    bool adobe = false;
    while (r.ok) {
        if (r.U(at, 1) != 0xFF) return Fail(error, "damaged JPEG marker");
        uint32_t marker = r.U(at + 1, 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;
        uint16_t length = r.U16(at + 2);
        if (!r.ok || length < 2) break;
        if (marker == 0xEE && length >= 12 && bytes.compare(at + 4, 5, "Adobe") == 0) adobe = true;
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2)
                return Fail(error, "JPEG coding not supported");
            ImageData img;
            img.bits = int(r.U(at + 4, 1));
            img.height = r.U16(at + 5);
            img.width = r.U16(at + 7);
            img.components = int(r.U(at + 9, 1));
            if (!r.ok) break;
            if (img.bits != 8 || img.width == 0 || img.height == 0 ||
                (img.components != 1 && img.components != 3 && img.components != 4))
                return Fail(error, "JPEG frame not supported");
            if (const char* why = CheckJpegScans(bytes, at + 2 + length, &adobe))
                return Fail(error, why);
            img.passThroughJpeg = true;
            img.bytes = bytes;
            img.invertedCmyk = adobe && img.components == 4;
            *image = std::move(img);
            return true;
        }
        at += 2 + length;
    }
    return Fail(error, "no JPEG frame");
}

bool ReadBmp(const std::string& bytes, ImageData* image, std::string* error)
{
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return Fail(error, "not a BMP file");
    auto le = [&](size_t at, int size) {
        uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + i]);
        return v;
    };
    uint32_t dataAt = le(10, 4), headerSize = le(14, 4);
    if (headerSize < 40 || 14 + uint64_t(headerSize) > bytes.size())
        return Fail(error, "BMP header not supported");
    int32_t width = int32_t(le(18, 4)), height = int32_t(le(22, 4));
    int bits = int(le(28, 2));
    uint32_t compression = le(30, 4), colours = le(46, 4);
    bool topDown = height < 0;
    if (height == INT32_MIN) return Fail(error, "bad BMP size");
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxImagePixels)
        return Fail(error, "bad BMP size");
    if (compression != 0 && !(compression == 3 && bits == 32))
        return Fail(error, "compressed BMP not supported");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return Fail(error, "BMP depth not supported");
    uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    if (dataAt > bytes.size() || stride * height > bytes.size() - dataAt)
        return Fail(error, "BMP pixel data cut short");
    size_t paletteAt = 14 + headerSize;
    uint32_t paletteSize = bits <= 8 ? (colours ? colours : 1u << bits) : 0;
    if (paletteSize > 256 || paletteAt + 4 * uint64_t(paletteSize) > dataAt)
        return Fail(error, "bad BMP palette");
    ImageData img;
    img.width = width;
    img.height = height;
    img.components = 3;
    img.bytes.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        size_t row = dataAt + size_t(stride) * size_t(topDown ? y : height - 1 - y);
        uint8_t* out = reinterpret_cast<uint8_t*>(&img.bytes[size_t(y) * width * 3]);
        for (int x = 0; x < width; ++x) {
            uint8_t b, g, red;
            if (bits >= 24) {
                size_t at = row + size_t(x) * (bits / 8);
                b = uint8_t(bytes[at]), g = uint8_t(bytes[at + 1]), red = uint8_t(bytes[at + 2]);
            } else {
                size_t bit = size_t(x) * bits;
                uint32_t index =
                    (uint8_t(bytes[row + bit / 8]) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= paletteSize) index = 0;
                size_t at = paletteAt + 4 * index;
                b = uint8_t(bytes[at]), g = uint8_t(bytes[at + 1]), red = uint8_t(bytes[at + 2]);
            }
            out[3 * x] = red, out[3 * x + 1] = g, out[3 * x + 2] = b;
        }
    }
    *image = std::move(img);
    return true;
}

bool ReadTiff(const std::string& bytes, ImageData* image, std::string* error)
{
    if (bytes.size() < 8) return Fail(error, "not a TIFF file");
    bool little = bytes[0] == 'I' && bytes[1] == 'I';
    if (!little && !(bytes[0] == 'M' && bytes[1] == 'M')) return Fail(error, "not a TIFF file");
    bool ok = true;
    auto get = [&](uint64_t at, int size) -> uint32_t {
        if (at + size > bytes.size()) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < size; ++i) {
            int k = little ? size - 1 - i : i;
            v = (v << 8) | uint8_t(bytes[at + k]);
        }
        return v;
    };
    if (get(2, 2) != 42) return Fail(error, "not a TIFF file");
    uint32_t ifd = get(4, 4);
    uint16_t entries = uint16_t(get(ifd, 2));
    if (!ok || entries > 1000) return Fail(error, "damaged TIFF directory");
    uint32_t width = 0, height = 0, compression = 1, photometric = 2, samples = 1, rowsPerStrip = 0;
    uint32_t bitsPerSample = 8, planar = 1;
    std::vector<uint32_t> offsets, counts;
    for (uint16_t i = 0; i < entries && ok; ++i) {
        uint64_t e = uint64_t(ifd) + 2 + 12 * uint64_t(i);
        uint16_t tag = uint16_t(get(e, 2)), type = uint16_t(get(e + 2, 2));
        uint32_t n = get(e + 4, 4);
        int size = type == 3 ? 2 : type == 4 ? 4 : 1;
        if (n > (1u << 20)) return Fail(error, "damaged TIFF directory");
        uint64_t values = uint64_t(n) * size <= 4 ? e + 8 : get(e + 8, 4);
        auto value = [&](uint32_t k) { return get(values + uint64_t(k) * size, size); };
        switch (tag) {
        case 256:
            width = value(0);
            break;
        case 257:
            height = value(0);
            break;
        case 258:
            bitsPerSample = value(0);
            break;
        case 259:
            compression = value(0);
            break;
        case 262:
            photometric = value(0);
            break;
        case 277:
            samples = value(0);
            break;
        case 278:
            rowsPerStrip = value(0);
            break;
        case 284:
            planar = value(0);
            break;
        case 273:
        case 279: {
            std::vector<uint32_t>& list = tag == 273 ? offsets : counts;
            for (uint32_t k = 0; k < n && ok; ++k) list.push_back(value(k));
            break;
        }
        default:
            break;
        }
    }
    if (!ok) return Fail(error, "damaged TIFF directory");
    if (width == 0 || height == 0 || int64_t(width) * height > kMaxImagePixels)
        return Fail(error, "bad TIFF size");
    if (bitsPerSample != 8 || planar != 1 || (compression != 1 && compression != 32773))
        return Fail(error, "TIFF coding not supported");
    int components = photometric == 2 ? 3 : (photometric <= 1 ? 1 : 0);
    if (!components || samples < uint32_t(components) || samples > 4)
        return Fail(error, "TIFF colours not supported");
    if (offsets.empty() || offsets.size() != counts.size()) return Fail(error, "no TIFF strips");
    std::string raw;
    const uint64_t need = uint64_t(width) * height * samples;
    // The strips must be able to hold the picture: run lengths expand at most 64-fold.
    uint64_t stored = 0;
    for (uint32_t c : counts) stored += c;
    if (need > stored * (compression == 1 ? 1 : 64))
        return Fail(error, "TIFF pixel data cut short");
    for (size_t s = 0; s < offsets.size() && raw.size() < need; ++s) {
        uint64_t at = offsets[s], count = counts[s];
        if (at + count > bytes.size()) return Fail(error, "TIFF strip cut short");
        if (compression == 1) {
            raw.append(bytes, at, count);
        } else {
            uint64_t end = at + count;
            while (at < end && raw.size() < need) {
                int8_t n = int8_t(bytes[at++]);
                if (n >= 0) {
                    uint64_t len = uint64_t(n) + 1;
                    if (at + len > end) return Fail(error, "damaged TIFF strip");
                    raw.append(bytes, at, len);
                    at += len;
                } else if (n != -128) {
                    if (at >= end) return Fail(error, "damaged TIFF strip");
                    raw.append(size_t(1 - n), bytes[at++]);
                }
            }
        }
    }
    (void)rowsPerStrip;
    if (raw.size() < need) return Fail(error, "TIFF pixel data cut short");
    ImageData img;
    img.width = int(width);
    img.height = int(height);
    img.components = components;
    img.bytes.resize(size_t(width) * height * components);
    for (uint64_t p = 0; p < uint64_t(width) * height; ++p)
        for (int c = 0; c < components; ++c) {
            uint8_t v = uint8_t(raw[p * samples + c]);
            if (photometric == 0) v = uint8_t(255 - v);
            img.bytes[p * components + c] = char(v);
        }
    *image = std::move(img);
    return true;
}

}  // namespace pdfw
