#include "libs/pdflib/pdfparts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "libs/picture/picture.h"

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

// A picture the PDF takes as samples: grey or RGB, alpha left out.
bool TakeSamples(picture::Picture& p, ImageData* image)
{
    ImageData img;
    img.width = int(p.width);
    img.height = int(p.height);
    img.components = p.channels == 1 ? 1 : 3;
    if (p.channels == 4) {
        img.bytes.resize(size_t(p.width) * p.height * 3);
        for (size_t i = 0, n = size_t(p.width) * p.height; i < n; ++i)
            memcpy(&img.bytes[3 * i], &p.pixels[4 * i], 3);
    } else {
        img.bytes.assign(p.pixels.begin(), p.pixels.end());
    }
    p.pixels.clear();
    *image = std::move(img);
    return true;
}

}  // namespace

bool ReadJpeg(const std::string& bytes, ImageData* image, std::string* error)
{
    picture::JpegInfo info;
    if (!picture::CheckJpeg(bytes, &info, error)) return false;
    ImageData img;
    img.width = int(info.width);
    img.height = int(info.height);
    img.components = int(info.components);
    img.passThroughJpeg = true;
    img.invertedCmyk = info.adobe && info.components == 4;
    img.bytes = bytes;
    *image = std::move(img);
    return true;
}

bool ReadBmp(const std::string& bytes, ImageData* image, std::string* error)
{
    picture::Picture p;
    return picture::ReadBmp(bytes, p, error) && TakeSamples(p, image);
}

bool ReadTiff(const std::string& bytes, ImageData* image, std::string* error)
{
    picture::Picture p;
    return picture::ReadTiff(bytes, p, error) && TakeSamples(p, image);
}

}  // namespace pdfw
