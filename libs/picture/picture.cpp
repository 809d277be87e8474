// Telling the formats apart, reading a whole file, and the zlib packing that TIFF, LWI and the
// PostScript page share.
#include "libs/picture/picture.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "libs/picture/bytes.h"

namespace picture {

namespace {

// A picture file larger than this is no picture we take.
constexpr uint64_t kMaxFileBytes = uint64_t(1) << 30;

// Judges a header that has no signature by whether its fields agree: a known type, a colour map
// where the type needs one, usual depths, a size that is not zero, and clear interleaving bits.
// Other data can pass by chance, so this is a guess and not proof.
bool LooksLikeTga(Bytes b)
{
    Reader r {b};
    if (b.size < 18) return false;
    uint32_t mapType = r.U8(1), type = r.U8(2), entryBits = r.U8(7), depth = r.U8(16);
    uint32_t width = r.U16(12), height = r.U16(14), descriptor = r.U8(17);
    bool mapped = type == 1 || type == 9;
    if (mapType > 1 || (mapped && mapType != 1)) return false;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    if (mapType == 1 && entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32)
        return false;
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
    return width && height && (descriptor & 0xC0) == 0;
}

}  // namespace

// The signatures are tried first and the TGA guess last, so that a file with a clear signature is
// not claimed by the weaker test.
Format DetectFormat(Bytes b)
{
    // Lengths are passed explicitly because the TIFF signatures contain a zero byte, where a
    // string comparison would stop.
    auto starts = [&](const char* magic, size_t n) {
        return b.size >= n && memcmp(b.data, magic, n) == 0;
    };
    if (starts("BM", 2)) return Format::Bmp;
    if (starts("\xFF\xD8\xFF", 3)) return Format::Jpeg;
    if (starts("II*\0", 4) || starts("MM\0*", 4)) return Format::Tiff;
    if (starts("LWI\x1A", 4)) return Format::Lwi;
    if (LooksLikeTga(b)) return Format::Tga;
    return Format::Unknown;
}

const char* FormatName(Format format)
{
    switch (format) {
    case Format::Bmp:
        return "BMP";
    case Format::Tga:
        return "TGA";
    case Format::Jpeg:
        return "JPEG";
    case Format::Tiff:
        return "TIFF";
    case Format::Lwi:
        return "LWI";
    case Format::Unknown:
        // Leaves the switch, so Unknown and a value outside the enum both end at the return below.
        break;
    }
    return "unknown";
}

bool ReadPicture(Bytes bytes, Picture& out, std::string* error)
{
    switch (DetectFormat(bytes)) {
    case Format::Bmp:
        return ReadBmp(bytes, out, error);
    case Format::Tga:
        return ReadTga(bytes, out, error);
    case Format::Jpeg:
        return ReadJpeg(bytes, out, error);
    case Format::Tiff:
        return ReadTiff(bytes, out, error);
    case Format::Lwi:
        return ReadLwi(bytes, out, error);
    case Format::Unknown:
        break;
    }
    return Fail(error, "not a picture file of a known kind");
}

// Loads the file into memory in 64 KB pieces, then hands it to ReadPicture. A failure to open, an
// excessive size and a read error each give their own reason.
bool ReadPictureFile(const std::string& path, Picture& out, std::string* error)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return Fail(error, "cannot open the file");
    std::string bytes;
    char chunk[65536];
    size_t got;
    bool ok = true;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Tested before the append, so the buffer does not grow past the limit even when the
        // file's size is not known beforehand.
        if (bytes.size() + got > kMaxFileBytes) {
            ok = false;
            break;
        }
        bytes.append(chunk, got);
    }
    // fread returns 0 both at the end and on an error. The flag must be read before fclose, after
    // which `file` is no longer valid.
    bool readError = ferror(file) != 0;
    fclose(file);
    if (!ok) return Fail(error, "file too large");
    if (readError) return Fail(error, "cannot read the file");
    return ReadPicture(bytes, out, error);
}

// Succeeds when the stream yields at least `size` bytes, and writes no more than that. A stream
// that ends early or is damaged before that point fails. With a size of 0 it succeeds without
// inflating anything.
bool InflateExact(Bytes packed, uint8_t* out, size_t size, bool zlibHeader)
{
    z_stream z {};
    // Negative window bits tell zlib to expect raw deflate data without its header and checksum.
    if ((zlibHeader ? inflateInit(&z) : inflateInit2(&z, -MAX_WBITS)) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed.data);
    z.next_out = out;
    size_t inLeft = packed.size, outLeft = size;
    int status = Z_OK;
    // zlib counts in 32 bits: feed and take at most 1 GB at a time.
    constexpr size_t kStep = size_t(1) << 30;
    while (status == Z_OK) {
        if (z.avail_in == 0 && inLeft) {
            z.avail_in = uInt(inLeft < kStep ? inLeft : kStep);
            inLeft -= z.avail_in;
        }
        if (z.avail_out == 0 && outLeft) {
            z.avail_out = uInt(outLeft < kStep ? outLeft : kStep);
            outLeft -= z.avail_out;
        }
        // Stops once the output is full, so input left over after the last wanted byte does not
        // count as an error.
        if (z.avail_out == 0 && outLeft == 0) break;
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR && z.avail_in == 0 && inLeft == 0) break;
    }
    bool whole = z.avail_out == 0 && outLeft == 0;
    inflateEnd(&z);
    return whole && (status == Z_OK || status == Z_STREAM_END);
}

// Appends a zlib stream to what `out` already holds. Empty data goes straight to Z_FINISH and
// still gives a valid stream.
bool DeflateAppend(const uint8_t* data, size_t size, std::string& out)
{
    z_stream z {};
    if (deflateInit(&z, 6) != Z_OK) return false;
    size_t start = out.size();
    z.next_in = const_cast<Bytef*>(data);
    size_t inLeft = size;
    constexpr size_t kStep = size_t(1) << 30;
    int status = Z_OK;
    char buffer[65536];
    do {
        if (z.avail_in == 0 && inLeft) {
            z.avail_in = uInt(inLeft < kStep ? inLeft : kStep);
            inLeft -= z.avail_in;
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        // Z_FINISH must wait until all input has been handed over, since zlib accepts no new input
        // after it. The loop then repeats the call until Z_STREAM_END, as the output may need
        // several buffers.
        status = deflate(&z, inLeft || z.avail_in ? Z_NO_FLUSH : Z_FINISH);
        out.append(buffer, sizeof buffer - z.avail_out);
    } while (status == Z_OK || status == Z_BUF_ERROR);
    deflateEnd(&z);
    if (status != Z_STREAM_END) {
        // Cuts off the part already appended, so that after a failure the caller finds `out` as it
        // was.
        out.resize(start);
        return false;
    }
    return true;
}

}  // namespace picture
