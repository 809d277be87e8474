// Metafile files from outside. The window system plays records as they come and trusts the
// counts, offsets and handle numbers inside them, so a damaged file could make it read or write
// past a record. Every record is therefore walked first: its kind must be one the program's
// metafiles use, its size must hold what its counts and offsets promise, and the objects it
// names must lie in the handle table the header declares.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

// Turns metafile bytes, from a file or from memory, into a metafile handle, but only after walking
// them completely. Both entry points clear the shared error text, take the bytes into a buffer of
// their own and run the same walk: the header first, then record after record up to the end
// record. Each record passes through a checker that knows the size of the handle table. A failed
// check stores its reason in the shared text and returns false up the chain, so the caller gets
// null and can ask for the words afterwards.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/enhmetafile");

namespace {

// 256 MiB, which also keeps every length used here within 32 bits.
constexpr uint64_t kMaxFileBytes = uint64_t(256) << 20;
// 2^26 pixels, for example 8192 x 8192.
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 26;
constexpr int64_t kMaxPenWidth = 10000;
constexpr int64_t kMaxCoord = int64_t(1) << 18;
constexpr int64_t kMaxFontSize = 4096;
constexpr int64_t kMaxFrame = 100000000;  // a kilometre in hundredths of a millimetre
constexpr int64_t kMaxDeviceSize = 1000000;

// One text serves both readers. As a function-local static it is built on first use.
std::string& ReadError()
{
    static std::string text;
    return text;
}

bool Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Returns false in every case, so a check can store its reason and fail in one return statement.
// The text is cut to 199 characters.
bool Refuse(const char* format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ReadError() = text;
    return false;
}

// One record: its bytes, with reads past its end answering 0 (the checks compare them).
struct Record {
    // Points into the caller's buffer and owns nothing; the buffer must outlive the record.
    const uint8_t* p;
    uint32_t type;
    uint32_t size;
    uint64_t offset;  // in the file, for the messages
    uint32_t U32(uint32_t at) const
    {
        // The sum is made in 64 bits. In 32 bits an offset of 0xFFFFFFFE plus 4 would wrap to 2
        // and pass the test.
        if (uint64_t(at) + 4 > size) return 0;
        // Built byte by byte in little-endian order, so offsets taken from the file need not be
        // aligned.
        return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 |
               uint32_t(p[at + 3]) << 24;
    }
    int32_t I32(uint32_t at) const { return int32_t(U32(at)); }
    uint32_t U16(uint32_t at) const
    {
        if (uint64_t(at) + 2 > size) return 0;
        return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8;
    }
    // Whether [at, at + bytes) lies inside the record.
    bool Holds(uint64_t at, uint64_t bytes) const { return at <= size && bytes <= size - at; }
};

bool Bad(const Record& r, const char* what)
{
    return Refuse("metafile record %u at byte %llu: %s", unsigned(r.type),
                  static_cast<unsigned long long>(r.offset), what);
}

struct Checker {
    // The number of table entries including the reserved entry 0: with 5, the numbers 1 to 4 are
    // valid.
    uint32_t handles;

    // A handle number the record makes or deletes: inside the table, never the reserved 0.
    bool OwnHandle(const Record& r, uint32_t at) const
    {
        uint32_t index = r.U32(at);
        return index != 0 && index < handles ? true : Bad(r, "object number outside the table");
    }
    // Selected objects may also be stock objects (high bit set).
    bool AnyHandle(const Record& r, uint32_t at) const
    {
        // With the high bit set the rest of the number is not examined, since it does not index
        // the file's own table.
        return (r.U32(at) & 0x80000000u) ? true : OwnHandle(r, at);
    }

    // A packed DIB inside the record: header and colour table within cbBmi, pixels within cbBits.
    bool Bitmap(const Record& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits,
                bool required) const
    {
        // The parameters are the places in the record where the offsets and sizes stand, not the
        // offsets and sizes themselves. These read values are counted from the start of the
        // record.
        uint32_t bmiAt = r.U32(offBmi), bmiSize = r.U32(cbBmi);
        uint32_t bitsAt = r.U32(offBits), bitsSize = r.U32(cbBits);
        // Blits and pens may come without a picture; the pixel fields are then not examined.
        if (bmiSize == 0 && !required) return true;
        // At least 40 bytes inside the record means that the header fields read below are real and
        // not the 0 of a read past the end.
        if (bmiSize < 40 || !r.Holds(bmiAt, bmiSize) || !r.Holds(bitsAt, bitsSize))
            return Bad(r, "picture outside the record");
        uint32_t headerSize = r.U32(bmiAt);
        int32_t width = r.I32(bmiAt + 4), height = r.I32(bmiAt + 8);
        uint32_t bits = r.U16(bmiAt + 14), compression = r.U32(bmiAt + 16);
        uint32_t used = r.U32(bmiAt + 32), planes = r.U16(bmiAt + 12);
        uint32_t imageSize = r.U32(bmiAt + 20);
        if (planes != 1) return Bad(r, "picture planes");
        if (headerSize < 40 || headerSize > bmiSize) return Bad(r, "picture header size");
        // A negative height means rows stored from the top and is allowed. INT32_MIN is refused
        // because its magnitude does not fit a 32-bit integer.
        if (width <= 0 || height == 0 || height == INT32_MIN) return Bad(r, "picture size");
        uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : int64_t(height));
        // Both factors are at most 2^31, so the product cannot overflow 64 bits.
        if (uint64_t(width) * rows > kMaxPicturePixels) return Bad(r, "picture too large");
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return Bad(r, "picture bit count");
        // A count of 0 means the full table for up to 8 bits, so 4 bits give 16 entries, and no
        // table above that.
        uint64_t colours = used != 0 ? used : bits <= 8 ? uint64_t(1) << bits : 0;
        // The three colour masks take the room of three more 4-byte entries.
        if (compression == BI_BITFIELDS) colours += 3;
        // An 8-bit picture with a 40-byte header and a full table needs 40 + 256 * 4 = 1064 bytes.
        // The sum is made in 64 bits.
        if (colours > 256 + 3 || headerSize + colours * 4 > bmiSize)
            return Bad(r, "picture colour table");
        if (compression == BI_BITFIELDS) {
            // Only the usual layouts: odd masks are not drawn the same everywhere.
            uint32_t red = r.U32(bmiAt + 40), green = r.U32(bmiAt + 44), blue = r.U32(bmiAt + 48);
            // Bit fields are accepted for 32-bit pixels in the plain 8-8-8 order and for 16-bit
            // pixels as 5-6-5 or 5-5-5; other bit counts fail here.
            bool usual = bits == 32   ? red == 0xFF0000 && green == 0xFF00 && blue == 0xFF
                         : bits == 16 ? blue == 0x1F && ((red == 0xF800 && green == 0x7E0) ||
                                                         (red == 0x7C00 && green == 0x3E0))
                                      : false;
            if (!usual) return Bad(r, "picture colour masks");
        }
        if (compression == BI_RGB || compression == BI_BITFIELDS) {
            // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 *
            // 4 gives 16 bytes.
            uint64_t rowSize = (uint64_t(bits) * uint64_t(width) + 31) / 32 * 4;
            if (rowSize * rows > bitsSize) return Bad(r, "picture pixels cut short");
        } else if (compression != BI_RLE8 && compression != BI_RLE4) {
            return Bad(r, "picture compression");
        } else if (imageSize > bitsSize || bits != (compression == BI_RLE8 ? 8u : 4u)) {
            return Bad(r, "compressed picture");
        }
        return true;
    }

    // The extra bytes per point are for records that carry a type byte for each point after the
    // coordinates. Ten 8-byte points with such bytes need 90 bytes from the first point on.
    bool Points(const Record& r, uint32_t countAt, uint32_t first, uint64_t pointSize,
                uint64_t extraPerPoint = 0) const
    {
        uint64_t n = r.U32(countAt);
        return r.Holds(first, n * (pointSize + extraPerPoint))
                   ? true
                   : Bad(r, "points outside the record");
    }

    bool PolyPoly(const Record& r, uint64_t pointSize) const
    {
        uint64_t polys = r.U32(24), points = r.U32(28);
        // The array of counts starts at 32 and the points follow it directly. Once both fit the
        // record, the 32-bit casts below lose nothing.
        if (!r.Holds(32, polys * 4) || !r.Holds(32 + polys * 4, points * pointSize))
            return Bad(r, "points outside the record");
        uint64_t sum = 0;
        // Summed in 64 bits, so that large counts cannot wrap round to a small total.
        for (uint64_t i = 0; i < polys; ++i) sum += r.U32(uint32_t(32 + 4 * i));
        if (sum > points) return Bad(r, "point counts exceed the points");
        // 16-bit points cannot leave the permitted range, so only 32-bit ones are read through;
        // each has two coordinates.
        return pointSize == 4 || Coords(r, uint32_t(32 + polys * 4), uint32_t(2 * points));
    }

    // An EMRTEXT at the given place.
    bool Text(const Record& r, uint32_t at, uint64_t charSize) const
    {
        // Read before the size is tested, which is harmless: a short record yields zeros and then
        // fails the first Holds.
        uint64_t chars = r.U32(at + 8), stringAt = r.U32(at + 12), options = r.U32(at + 16);
        uint64_t dxAt = r.U32(at + 36);
        // The string offset counts from the start of the record, not from the text structure.
        if (!r.Holds(at, 40) || !r.Holds(stringAt, chars * charSize))
            return Bad(r, "text outside the record");
        // With ETO_PDY each character has a horizontal and a vertical step: 10 characters take 80
        // bytes instead of 40. An offset of 0 means there is no spacing array.
        uint64_t dx = chars * ((options & ETO_PDY) ? 8 : 4);
        if (dxAt != 0 && !r.Holds(dxAt, dx)) return Bad(r, "text spacing outside the record");
        return true;
    }

    bool Region(const Record& r, uint32_t sizeAt, uint32_t dataAt) const
    {
        uint64_t bytes = r.U32(sizeAt);
        if (!r.Holds(dataAt, bytes)) return Bad(r, "region outside the record");
        // No region data is accepted here; a clip record may carry none.
        if (bytes == 0) return true;
        uint64_t header = r.U32(dataAt), count = r.U32(dataAt + 8);
        // Each rectangle takes 16 bytes after the header, so a 32-byte header with 2 rectangles
        // needs 64 bytes.
        if (header < 32 || header + count * 16 > bytes) return Bad(r, "region data");
        return true;
    }

    // Widths and transforms within what a drawing uses: the window system would otherwise spend
    // minutes on a line two billion pixels wide.
    bool PenWidth(const Record& r, uint32_t at) const
    {
        int64_t width = r.I32(at);
        return width >= -kMaxPenWidth && width <= kMaxPenWidth ? true : Bad(r, "pen width");
    }
    bool Transform(const Record& r, uint32_t at = 8) const
    {
        for (uint32_t i = 0; i < 6; ++i) {
            uint32_t word = r.U32(at + 4 * i);
            float v;
            // Copies the bit pattern into a float without breaking the aliasing rules.
            std::memcpy(&v, &word, sizeof v);
            // The first four numbers scale and turn, the last two shift, so the shifts get the
            // wider limit.
            double limit = i < 4 ? 1e4 : 1e9;
            // The finite test is needed separately, because a NaN compares false with any limit
            // and would pass.
            if (!std::isfinite(v) || std::fabs(v) > limit) return Bad(r, "transform");
        }
        return true;
    }

    // A blit's source: the colour use one of the two kinds, the source device untransformed, and
    // the source rectangle inside the picture the record carries.
    bool Source(const Record& r, uint32_t bmiAt, uint32_t cbBmiAt, uint32_t xAt, uint32_t yAt,
                uint32_t cxAt, uint32_t cyAt, uint32_t usageAt, uint32_t xformAt) const
    {
        if (r.U32(usageAt) > DIB_PAL_COLORS) return Bad(r, "colour use");
        // 0 means that the record has no source transform field.
        if (xformAt) {
            // The bit patterns of 1 and 0 as floats. The comparison is exact, so even a negative
            // zero is refused.
            static const uint32_t kIdentity[6] = {0x3F800000, 0, 0, 0x3F800000, 0, 0};
            for (uint32_t i = 0; i < 6; ++i)
                if (r.U32(xformAt + 4 * i) != kIdentity[i]) return Bad(r, "source transform");
        }
        if (r.U32(cbBmiAt) == 0) return true;
        // Relies on Bitmap having accepted the same record first; the callers run it before this.
        // Only then do these reads lie in a checked picture header.
        uint32_t bmi = r.U32(bmiAt);
        int64_t width = r.I32(bmi + 4), height = r.I32(bmi + 8);
        if (height < 0) height = -height;
        auto inside = [](int64_t at, int64_t extent, int64_t limit) {
            // A negative extent mirrors the source: at 100 with extent -100 it covers 0 to 100,
            // which fits a picture 100 wide. The 64-bit sums cannot overflow.
            int64_t lo = std::min(at, at + extent), hi = std::max(at, at + extent);
            return lo >= 0 && hi <= limit;
        };
        if (!inside(r.I32(xAt), r.I32(cxAt), width) || !inside(r.I32(yAt), r.I32(cyAt), height))
            return Bad(r, "source rectangle outside the picture");
        return true;
    }

    // Coordinates within what a drawing uses: a shape millions of pixels across takes the
    // window system minutes to trace.
    bool Coords(const Record& r, uint32_t at, uint32_t count, int64_t low = -kMaxCoord) const
    {
        if (!r.Holds(at, uint64_t(count) * 4)) return Bad(r, "record too short");
        for (uint32_t i = 0; i < count; ++i) {
            int64_t v = r.I32(at + 4 * i);
            if (v < low || v > kMaxCoord) return Bad(r, "coordinate out of range");
        }
        return true;
    }

    bool Check(const Record& r) const
    {
        // Fixed records: the smallest size that holds their fields.
        static const struct {
            uint8_t type, size;
        } kFixed[] = {
            {9, 16},  {10, 16}, {11, 16}, {12, 16}, {13, 16}, {16, 12}, {17, 12},  {18, 12},
            {19, 12}, {20, 12}, {21, 12}, {22, 12}, {23, 32}, {24, 12}, {25, 12},  {26, 16},
            {28, 8},  {29, 24}, {30, 24}, {33, 8},  {34, 12}, {52, 8},  {53, 24},  {54, 16},
            {55, 40}, {57, 12}, {58, 12}, {59, 8},  {60, 8},  {61, 8},  {62, 24},  {63, 24},
            {64, 24}, {65, 8},  {66, 8},  {67, 12}, {68, 8},  {98, 12}, {115, 12}, {120, 16},
        };
        for (const auto& f : kFixed)
            if (f.type == r.type) return r.size >= f.size ? true : Bad(r, "record too short");
        switch (r.type) {
        case 9:  // extents and origins of the window and the viewport
        case 10:
        case 11:
        case 12:
        case 15:  // a pixel
        case 27:  // move, line
        case 54:
        case 53:
            return Coords(r, 8, 2);
        case 31:  // scaled extents: numerators and denominators
        case 32:
            // The limit of 1 refuses a zero or negative numerator or denominator.
            return Coords(r, 8, 4, 1);
        case 41:
            return Coords(r, 8, 3);
        case 42:  // ellipse, rectangle
        case 43:
            return Coords(r, 8, 4);
        case 44:
            return Coords(r, 8, 6);
        case 45:  // arc, chord, pie, arc-to
        case 46:
        case 47:
        case 55:
            return Coords(r, 8, 8);
        case 2:  // poly Bézier, polygon, polyline, Bézier-to, line-to
        case 3:
        case 4:
        case 5:
        case 6:
            return Points(r, 24, 28, 8);
        case 85:  // the same with 16-bit points
        case 86:
        case 87:
        case 88:
        case 89:
            return Points(r, 24, 28, 4);
        case 56:
            // One type byte for each point follows the points.
            return Points(r, 24, 28, 8, 1);
        case 92:
            return Points(r, 24, 28, 4, 1);
        case 7:
        case 8:
            return PolyPoly(r, 8);
        case 90:
        case 91:
            return PolyPoly(r, 4);
        case 14: {  // end of file, with an optional palette
            uint64_t entries = r.U32(8), at = r.U32(12);
            // Without palette entries the offset is not examined.
            if (r.size < 20 || (entries != 0 && !r.Holds(at, entries * 4)))
                return Bad(r, "palette outside the record");
            return true;
        }
        case 37:
            // A bare size test fails without a message; CheckMetafile then supplies one.
            return r.size >= 12 && AnyHandle(r, 8);
        case 40:  // stock objects are never deleted
            return r.size >= 12 && OwnHandle(r, 8);
        case 48:
            return r.size >= 12 && AnyHandle(r, 8);
        case 35:
            return r.size >= 32 && Transform(r);
        case 36:
            return r.size >= 36 && Transform(r);
        case 38:
            return r.size >= 28 && PenWidth(r, 16) && OwnHandle(r, 8);
        case 39:
            return r.size >= 24 && OwnHandle(r, 8);
        case 82: {  // a font: glyphs of tens of thousands of pixels take seconds each
            // Widened to 64 bits so that the magnitude of the smallest 32-bit number is still
            // correct. Font heights may be negative, so both signs are limited alike.
            int64_t height = r.I32(12), width = r.I32(16);
            if (r.size < 104) return Bad(r, "record too short");
            if (std::max(std::abs(height), std::abs(width)) > kMaxFontSize)
                return Bad(r, "font size");
            return OwnHandle(r, 8);
        }
        case 49: {
            // This count is a 16-bit field, unlike the 32-bit one in the next case.
            uint64_t entries = r.U16(14);
            if (!r.Holds(16, entries * 4)) return Bad(r, "palette outside the record");
            return OwnHandle(r, 8);
        }
        case 50: {
            uint64_t entries = r.U32(16);
            if (!r.Holds(20, entries * 4)) return Bad(r, "palette outside the record");
            return OwnHandle(r, 8);
        }
        case 51:
            return r.size >= 16 && OwnHandle(r, 8);
        case 70:
            return r.Holds(12, r.U32(8)) ? true : Bad(r, "comment outside the record");
        case 71:
            // The region data starts after the brush number, at 32. In the next case two more
            // fields move it to 40.
            return r.size >= 32 && Region(r, 24, 32) && OwnHandle(r, 28);
        case 72:
            return r.size >= 40 && Region(r, 24, 40) && OwnHandle(r, 28);
        case 73:
        case 74:
            return r.size >= 28 && Region(r, 24, 28);
        case 75:
            return r.size >= 16 && Region(r, 8, 16);
        case 76:
            // The order matters: the size covers the fixed fields, Bitmap proves the picture
            // header, and only then does Source use it. This blit does not scale, so its source
            // takes the destination's extents at 32 and 36; the next group has its own at 100 and
            // 104.
            return r.size >= 100 && Bitmap(r, 84, 88, 92, 96, false) &&
                   Source(r, 84, 88, 44, 48, 32, 36, 80, 52);
        case 77:
        case 114:
        case 116:
            return r.size >= 108 && Bitmap(r, 84, 88, 92, 96, false) &&
                   Source(r, 84, 88, 44, 48, 100, 104, 80, 52);
        case 80: {
            uint64_t first = r.U32(68), scans = r.U32(72);
            // Read before the picture is checked, but a read past the record gives 0, and the
            // value is used only after Bitmap has passed.
            int64_t height = r.I32(r.U32(48) + 8);
            if (height < 0) height = -height;
            if (r.size < 76 || !Bitmap(r, 48, 52, 56, 60, true)) return false;
            if (first + scans > uint64_t(height)) return Bad(r, "scan lines outside the picture");
            return Source(r, 48, 52, 32, 36, 40, 44, 64, 0);
        }
        case 81:
            return r.size >= 80 && Bitmap(r, 48, 52, 56, 60, true) &&
                   Source(r, 48, 52, 32, 36, 40, 44, 64, 0);
        case 93:
        case 94:
            // A pattern brush is nothing without its picture, so here it is required.
            return r.size >= 32 && r.U32(12) <= DIB_PAL_COLORS && OwnHandle(r, 8) &&
                   Bitmap(r, 16, 20, 24, 28, true);
        case 95: {
            uint64_t entries = r.U32(48);
            if (r.size < 52 || !r.Holds(52, entries * 4)) return Bad(r, "pen styles outside");
            // The pen's picture is optional; the style array was checked just above.
            return PenWidth(r, 32) && OwnHandle(r, 8) && Bitmap(r, 12, 16, 20, 24, false);
        }
        case 83:
            // 76 is the place of the text structure, 36, plus its 40 bytes.
            return r.size >= 76 && Text(r, 36, 1);
        case 84:
            return r.size >= 76 && Text(r, 36, 2);
        case 96:
        case 97: {
            uint64_t strings = r.U32(36);
            // Proves that all the 40-byte text structures fit before the loop steps through them;
            // the strings themselves may lie elsewhere in the record.
            if (!r.Holds(40, strings * 40)) return Bad(r, "texts outside the record");
            for (uint64_t i = 0; i < strings; ++i)
                if (!Text(r, uint32_t(40 + 40 * i), r.type == 96 ? 1 : 2)) return false;
            return true;
        }
        case 108: {
            uint64_t chars = r.U32(16), options = r.U32(20);
            // The options decide where the string starts and how wide a character is. Ten
            // characters with both bits set need 36 + 10 = 46 bytes, with neither 52 + 20 = 72.
            uint64_t at = (options & 0x100) ? 36 : 52;
            uint64_t bytes = chars * ((options & 0x200) ? 1 : 2);
            return r.Holds(at, bytes) ? true : Bad(r, "text outside the record");
        }
        default:
            // Only listed kinds pass, so a new kind of record must get its own check here before
            // it can be read.
            return Bad(r, "a kind of record the program does not read");
        }
    }
};

bool CheckMetafile(const std::vector<uint8_t>& data)
{
    if (data.size() < 88)
        return Refuse("not a metafile: %llu bytes", static_cast<unsigned long long>(data.size()));
    // The size is the whole buffer at first, so that the header's own length can be read. It fits
    // 32 bits because both callers limit the data to kMaxFileBytes.
    Record header {data.data(), 0, uint32_t(data.size()), 0};
    header.type = header.U32(0);
    uint32_t headerSize = header.U32(4);
    if (header.type != EMR_HEADER || header.U32(40) != ENHMETA_SIGNATURE)
        return Refuse("not an enhanced metafile");
    if (headerSize < 88 || headerSize % 4 != 0 || headerSize > data.size())
        return Refuse("metafile header of %u bytes", unsigned(headerSize));
    // From here on reads and Holds stop at the header's end, so the description and the pixel
    // format must lie inside it.
    header.size = headerSize;
    uint64_t total = header.U32(48), records = header.U32(52), handles = header.U16(56);
    // Bytes beyond the declared length are tolerated: with 120 declared and 130 present, the last
    // 10 are neither walked nor handed on.
    if (total > data.size())
        return Refuse("the metafile is cut off: %llu of %llu bytes",
                      static_cast<unsigned long long>(data.size()),
                      static_cast<unsigned long long>(total));
    if (total < headerSize || total % 4 != 0)
        return Refuse("metafile length %llu", static_cast<unsigned long long>(total));
    if (handles == 0) return Refuse("metafile without a handle table");
    // The frame and the reference device's size set the scale of every record when the file is
    // played: an inverted frame or a device of a billion millimetres makes it absurd.
    int64_t frameWidth = int64_t(header.I32(32)) - header.I32(24);
    int64_t frameHeight = int64_t(header.I32(36)) - header.I32(28);
    // The differences were taken in 64 bits, so extreme corners cannot wrap into a plausible size.
    if (frameWidth <= 0 || frameHeight <= 0 || frameWidth > kMaxFrame || frameHeight > kMaxFrame)
        return Refuse("metafile frame of %lld x %lld", static_cast<long long>(frameWidth),
                      static_cast<long long>(frameHeight));
    // Device width and height in pixels, then in millimetres. The minimum of 1 also keeps the
    // division below from dividing by zero.
    for (uint32_t at : {72u, 76u, 80u, 84u}) {
        int64_t v = header.I32(at);
        if (v < 1 || v > kMaxDeviceSize) return Refuse("metafile reference device size");
    }
    // The offsets pair pixels with millimetres on each axis: 1920 pixels on 508 millimetres give
    // about 3.78 a millimetre, well within the limits.
    for (uint32_t axis : {0u, 4u}) {
        double perMillimetre = double(header.I32(72 + axis)) / header.I32(80 + axis);
        if (perMillimetre < 0.01 || perMillimetre > 1000)
            return Refuse("metafile reference device resolution");
    }
    // The description is counted in 16-bit characters, hence two bytes each.
    uint64_t descChars = header.U32(60), descAt = header.U32(64);
    if (descChars != 0 && !header.Holds(descAt, descChars * 2))
        return Refuse("metafile description outside its header");
    // Shorter headers end before these fields, so they are read only when the header is long
    // enough.
    if (headerSize >= 100) {
        uint64_t formatSize = header.U32(88), formatAt = header.U32(92);
        if (formatSize != 0 && !header.Holds(formatAt, formatSize))
            return Refuse("metafile pixel format outside its header");
    }

    Checker checker {uint32_t(handles)};
    // The count starts at 1 because the header is itself a record and is included in the number it
    // declares.
    uint64_t at = headerSize, count = 1;
    bool ended = false;
    while (at < total) {
        if (ended) return Refuse("records after the end of the metafile");
        // Type and size take 8 bytes; with fewer left they could not be read.
        if (total - at < 8) return Refuse("the metafile ends inside a record");
        // The record is 8 bytes long until its real size has been checked.
        Record r {data.data() + at, 0, 8, at};
        r.type = r.U32(0);
        uint32_t size = r.U32(4);
        // A minimum of 8 makes each step move forward; a size of 0 would keep the loop in place
        // for ever. Comparing with what is left avoids a sum that could overflow.
        if (size < 8 || size % 4 != 0 || size > total - at)
            return Refuse("metafile record at byte %llu of %u bytes",
                          static_cast<unsigned long long>(at), unsigned(size));
        r.size = size;
        if (r.type == EMR_HEADER) return Refuse("a second metafile header");
        // Size tests in Check return false without a reason, and the text is then still empty
        // because the entry points cleared it. This gives them the general message.
        if (!checker.Check(r)) return ReadError().empty() ? Bad(r, "record too short") : false;
        ended = r.type == EMR_EOF;
        at += size;
        ++count;
    }
    if (!ended) return Refuse("the metafile has no end record");
    if (count != records)
        return Refuse("the metafile holds %llu records, its header says %llu",
                      static_cast<unsigned long long>(count),
                      static_cast<unsigned long long>(records));
    return true;
}

}  // namespace

// The returned metafile belongs to the caller, who frees it with DeleteEnhMetaFile.
HENHMETAFILE__* ZrReadEnhMetaFile(const char* fileName)
{
    // Besides dropping an old reason, this is what lets CheckMetafile tell that a failed check
    // left none.
    ReadError().clear();
    if (!fileName) return nullptr;
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Refuse("cannot open the file");
        return nullptr;
    }
    LARGE_INTEGER length;
    std::vector<uint8_t> data;
    // The size is tested before the buffer is allocated, and the limit lets the length fit the
    // DWORD that ReadFile takes.
    bool ok = GetFileSizeEx(file, &length) && uint64_t(length.QuadPart) <= kMaxFileBytes;
    if (!ok) {
        Refuse("the file cannot be read or is too large for a metafile");
    } else {
        data.resize(size_t(length.QuadPart));
        DWORD read = 0;
        // An empty file passes here and is refused by CheckMetafile, which names its 0 bytes.
        ok = data.empty() || (ReadFile(file, data.data(), DWORD(data.size()), &read, nullptr) &&
                              read == data.size());
        if (!ok) Refuse("the file could not be read to its end");
    }
    // Closed before any checking, so no later return can leave the file open.
    CloseHandle(file);
    if (!ok || !CheckMetafile(data)) return nullptr;
    // The declared length, already found to lie within the data, is passed on, so trailing bytes
    // stay out of the metafile.
    uint32_t total = uint32_t(data[48]) | uint32_t(data[49]) << 8 | uint32_t(data[50]) << 16 |
                     uint32_t(data[51]) << 24;
    HENHMETAFILE metafile = SetEnhMetaFileBits(total, data.data());
    if (!metafile) Refuse("the window system refused the metafile");
    return metafile;
}

HENHMETAFILE__* ZrEnhMetaFileFromBits(const uint8_t* bytes, size_t count)
{
    ReadError().clear();
    // A null pointer gives null with an empty error text, as a null file name does above.
    if (!bytes) return nullptr;
    if (count > kMaxFileBytes) {
        Refuse("too large for a metafile");
        return nullptr;
    }
    // The check and the metafile both work on this copy, so they see the same bytes whatever
    // happens to the caller's buffer. The size limit comes first to bound the allocation.
    std::vector<uint8_t> data(bytes, bytes + count);
    if (!CheckMetafile(data)) return nullptr;
    uint32_t total = uint32_t(data[48]) | uint32_t(data[49]) << 8 | uint32_t(data[50]) << 16 |
                     uint32_t(data[51]) << 24;
    HENHMETAFILE metafile = SetEnhMetaFileBits(total, data.data());
    if (!metafile) Refuse("the window system refused the metafile");
    return metafile;
}

// The pointer refers to the shared text and holds only until the next read; a caller who needs the
// words longer must copy them. After a success it is empty.
const char* ZrEnhMetaFileError() { return ReadError().c_str(); }
