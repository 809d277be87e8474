// Packed device-independent bitmaps in one movable global block (header, colour table, rows),
// their conversions to and from GDI bitmaps, alpha handling, and BMP files.
#include "kernel/arch/win32/sysdep/draw/dib.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/dib");

namespace {

const char* const kSrc = "kernel/arch/win32/sysdep/dib";

HGLOBAL ToGlobal(DibHandle dib) { return reinterpret_cast<HGLOBAL>(dib); }
DibHandle ToDib(HGLOBAL block) { return reinterpret_cast<DibHandle>(block); }

// Rows are padded to whole 32-bit units: a 24-bit row 5 pixels wide needs 120 bits, (120 + 31) /
// 32 = 4 units, so 16 bytes, the last one padding.
DWORD RowSize(const BITMAPINFOHEADER* h)
{
    return ((DWORD(h->biBitCount) * DWORD(h->biWidth) + 31) / 32) * 4;
}
DWORD ImageSize(const BITMAPINFOHEADER* h)
{
    LONG height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    return RowSize(h) * DWORD(height);
}

// Holds a DIB locked for the duration of one operation.
class DibLock {
public:
    // A null handle or a failed lock leaves the object false, so it has to be tested before
    // Header() is used.
    explicit DibLock(DibHandle dib)
        : block_(ToGlobal(dib)), p_(block_ ? GlobalLock(block_) : nullptr)
    {
    }
    ~DibLock()
    {
        if (p_) GlobalUnlock(block_);
    }
    DibLock(const DibLock&) = delete;
    DibLock& operator=(const DibLock&) = delete;
    BITMAPINFOHEADER* Header() const { return static_cast<BITMAPINFOHEADER*>(p_); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    // Declared before p_, whose initialiser locks this handle: members are built in the order of
    // declaration.
    HGLOBAL block_;
    void* p_;
};

class WaitCursor {
public:
    WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
    ~WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
};

// ReadFile also succeeds when the file ends early, with fewer bytes read, so the count is compared
// too.
bool ReadExact(HANDLE file, void* buffer, DWORD size)
{
    DWORD read = 0;
    return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

bool ReadAt(HANDLE file, uint64_t offset, void* buffer, DWORD size)
{
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadExact(file, buffer, size);
}

HANDLE OpenForReading(const char* fileName)
{
    return CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// Larger pictures are refused rather than allocated: no file the program uses comes near this.
constexpr uint64_t kMaxImageBytes = uint64_t(512) << 20;

// One text for the whole program, built on first use. Refuse replaces it; ZrLoadDIB and
// ZrReadBMPInfo empty it before they start.
std::string& LoadError()
{
    static std::string text;
    return text;
}

// Keeps the reason and returns false, so that a failed check can leave its function in one
// statement. A text beyond 199 characters is cut.
bool Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool Refuse(const char* format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LoadError() = text;
    return false;
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// What the headers of a BMP file promise, checked against each other and against the file.
struct BmpLayout {
    BITMAPINFOHEADER ih;   // the header the DIB carries: 40 bytes, uncompressed or RLE
    uint32_t fileBits;     // bits per pixel in the file
    bool bitfields;        // pixels packed by colour masks, turned into 32-bit pixels on reading
    uint32_t masks[4];     // red, green, blue, alpha
    uint64_t tableOffset;  // where the colour table starts in the file
    uint32_t colors;       // colour-table entries kept
    uint64_t pixelOffset;  // where the pixels start in the file
    uint64_t fileImage;    // bytes of pixels read from the file
    uint64_t dibImage;     // bytes of pixels in the DIB
};

// Headers of 16 to 64 bytes are the Windows header (40), its versions with colour masks (52, 56)
// and the OS/2 version 2 header with any of its tails left off; 108 and 124 are versions 4 and 5.
bool KnownHeaderSize(uint32_t size)
{
    return (size >= 16 && size <= 64) || size == 108 || size == 124;
}

// Works out the sizes and offsets that ReadDIBFile relies on, without reading pixels. The file
// must be positioned at its start. After false the contents of out are not to be used: it may be
// half filled.
bool ReadBmpLayout(HANDLE file, BmpLayout* out)
{
    LARGE_INTEGER length;
    if (!GetFileSizeEx(file, &length)) return Refuse("cannot read the file");
    uint64_t fileSize = uint64_t(length.QuadPart);
    uint8_t fh[14];
    if (!ReadExact(file, fh, sizeof fh) || Le16(fh) != 0x4D42) return Refuse("not a BMP file");
    // Zeroed, so fields beyond the end of a short header read as 0: a 16-byte header stops before
    // the compression field and counts as uncompressed with a default colour table.
    uint8_t h[124] = {};
    if (!ReadExact(file, h, 4)) return Refuse("the file is cut off in its header");
    uint32_t size = Le32(h);
    if (size == 12) return Refuse("BMP files with the 12-byte OS/2 header are not supported");
    if (!KnownHeaderSize(size)) return Refuse("unknown BMP header size %u", unsigned(size));
    if (!ReadExact(file, h + 4, size - 4)) return Refuse("the file is cut off in its header");
    bool windows = size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
    int32_t width = int32_t(Le32(h + 4)), height = int32_t(Le32(h + 8));
    uint32_t planes = Le16(h + 12), bits = Le16(h + 14), compression = Le32(h + 16);
    uint32_t sizeImage = Le32(h + 20), clrUsed = Le32(h + 32), clrImportant = Le32(h + 36);
    if (planes != 1) return Refuse("BMP with %u planes (must be 1)", unsigned(planes));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Refuse("BMP with %u bits per pixel", unsigned(bits));
    // INT32_MIN has no positive counterpart in 32 bits, so negating it, as ImageSize does with a
    // height, would overflow.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return Refuse("BMP of %ld x %ld pixels", long(width), long(height));
    uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : int64_t(height));

    BmpLayout& l = *out;
    l = BmpLayout {};
    l.fileBits = bits;
    l.tableOffset = 14 + uint64_t(size);
    bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    // Masks belong to the Windows headers. Under another header size the same compression value
    // does not mean masks and falls through to the refusal at the end of this chain.
    if (compression == BI_BITFIELDS && windows) {
        if (bits != 16 && bits != 32)
            return Refuse("colour masks with %u bits per pixel", unsigned(bits));
        l.bitfields = true;
        if (size == 40) {
            // The masks follow the short header, before any colour table.
            uint8_t m[12];
            // The file position is right behind the 40-byte header here, so a plain read gets the
            // masks; the colour table then starts at 14 + 40 + 12 = 66.
            if (!ReadExact(file, m, sizeof m))
                return Refuse("the file is cut off in its colour masks");
            for (int i = 0; i < 3; ++i) l.masks[i] = Le32(m + 4 * i);
            l.tableOffset += 12;
        } else {
            // Only from 56 bytes on does the header hold a fourth mask; a 52-byte one gets an
            // alpha mask of 0.
            for (int i = 0; i < 4; ++i) l.masks[i] = size >= 56 || i < 3 ? Le32(h + 40 + 4 * i) : 0;
        }
        if ((l.masks[0] | l.masks[1] | l.masks[2]) == 0)
            return Refuse("BMP colour masks are all empty");
    } else if (rle) {
        if (bits != (compression == BI_RLE8 ? 8u : 4u))
            return Refuse("run-length compression with %u bits per pixel", unsigned(bits));
        if (height < 0) return Refuse("a run-length compressed BMP cannot be top-down");
        // The length of run-length data cannot be worked out from width and height, so the header
        // has to give it.
        if (sizeImage == 0) return Refuse("a run-length compressed BMP without its image size");
    } else if (compression != BI_RGB) {
        return Refuse("BMP compression %u is not supported", unsigned(compression));
    }

    // An 8-bit file that claims 300 colours keeps 256, but tableInFile stays 300, so that pixels
    // without a stated offset are looked for behind the whole table: after a 40-byte header, at 54
    // + 1200 = 1254. Above 8 bits no entry is kept, even if the file has some.
    uint64_t maxColors = bits <= 8 ? uint64_t(1) << bits : 0;
    uint64_t tableInFile = clrUsed != 0 ? clrUsed : maxColors;
    l.colors = uint32_t(std::min<uint64_t>(tableInFile, maxColors));
    uint32_t offBits = Le32(fh + 10);
    l.pixelOffset = offBits != 0 ? offBits : l.tableOffset + tableInFile * 4;
    uint64_t rowSize = (uint64_t(bits) * uint64_t(width) + 31) / 32 * 4;
    if (rowSize * rows / rows != rowSize || rowSize * rows > kMaxImageBytes)
        return Refuse("BMP of %ld x %ld pixels is too large", long(width), long(height));
    l.fileImage = rle ? sizeImage : rowSize * rows;
    // Pixels packed by masks grow to four bytes: at 16 bits and a width of 3, a file row takes 8
    // bytes with its padding and a DIB row 12.
    l.dibImage = l.bitfields ? uint64_t(width) * 4 * rows : l.fileImage;
    // Checked again because a run-length size comes straight from the header and unpacking can
    // double the image. Within this limit the image sizes fit the DWORDs they are narrowed to.
    if (l.fileImage > kMaxImageBytes || l.dibImage > kMaxImageBytes)
        return Refuse("BMP of %ld x %ld pixels is too large", long(width), long(height));
    // Done before the picture is allocated: a header that promises more pixels than the file holds
    // costs no memory.
    if (l.tableOffset + uint64_t(l.colors) * 4 > fileSize || l.pixelOffset + l.fileImage > fileSize)
        return Refuse("the BMP file is cut off: it holds %llu bytes",
                      static_cast<unsigned long long>(fileSize));

    BITMAPINFOHEADER& ih = l.ih;
    ih = BITMAPINFOHEADER {};
    ih.biSize = sizeof ih;
    ih.biWidth = width;
    ih.biHeight = height;
    ih.biPlanes = 1;
    ih.biBitCount = WORD(l.bitfields ? 32 : bits);
    ih.biCompression = l.bitfields ? BI_RGB : compression;
    ih.biSizeImage = DWORD(l.dibImage);
    ih.biXPelsPerMeter = LONG(Le32(h + 24));
    ih.biYPelsPerMeter = LONG(Le32(h + 28));
    ih.biClrUsed = l.colors;
    ih.biClrImportant = clrImportant <= l.colors ? clrImportant : 0;
    return true;
}

// One colour of a packed pixel, scaled to 0..255; an empty mask gives 0.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    uint32_t top = mask >> shift;
    uint32_t value = (pixel & mask) >> shift;
    // Scales against the largest value the mask can hold: with a red mask of 0xF800 the shift is
    // 11 and top is 31, so 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255. The product is taken
    // in 64 bits because a wide mask would overflow 32.
    return uint8_t(uint64_t(value) * 255 / top);
}

// Rows of 16- or 32-bit pixels packed by colour masks become 32-bit blue, green, red, alpha pixels.
void UnpackBitfields(const BmpLayout& l, const uint8_t* from, uint8_t* to)
{
    uint64_t width = uint64_t(l.ih.biWidth);
    // The row count comes from the image size, since biHeight may be negative. Rows keep the
    // file's order, top-down or bottom-up.
    uint64_t rows = l.dibImage / (width * 4);
    uint64_t rowSize = (uint64_t(l.fileBits) * width + 31) / 32 * 4;
    for (uint64_t r = 0; r < rows; ++r) {
        const uint8_t* row = from + r * rowSize;
        uint8_t* out = to + r * width * 4;
        for (uint64_t x = 0; x < width; ++x) {
            uint32_t v = l.fileBits == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
            out[4 * x + 0] = MaskedChannel(v, l.masks[2]);
            out[4 * x + 1] = MaskedChannel(v, l.masks[1]);
            out[4 * x + 2] = MaskedChannel(v, l.masks[0]);
            // Without an alpha mask this stores 0 in every pixel, which ZrLoadDIB later has
            // ZrFixDIBAlpha turn into 255.
            out[4 * x + 3] = MaskedChannel(v, l.masks[3]);
        }
    }
}

// Gives a block the caller owns, laid out as 40-byte header, colour table and pixels, or null with
// the reason in LoadError(). After a failed read the block is unlocked and freed here.
HGLOBAL ReadDIBFile(HANDLE file)
{
    BmpLayout l;
    if (!ReadBmpLayout(file, &l)) return nullptr;
    uint64_t table = uint64_t(l.colors) * 4;
    HGLOBAL block = GlobalAlloc(GHND, SIZE_T(sizeof l.ih + table + l.dibImage));
    if (!block) {
        Refuse("no memory for a picture of %llu bytes",
               static_cast<unsigned long long>(l.dibImage));
        return nullptr;
    }
    uint8_t* p = static_cast<uint8_t*>(GlobalLock(block));
    bool ok = p != nullptr;
    if (ok) {
        std::memcpy(p, &l.ih, sizeof l.ih);
        uint8_t* bits = p + sizeof l.ih + table;
        // Table and pixels are each fetched by their absolute offset, so a gap between them in the
        // file does no harm and is not carried into the DIB.
        ok = table == 0 || ReadAt(file, l.tableOffset, p + sizeof l.ih, DWORD(table));
        if (ok && l.bitfields) {
            std::vector<uint8_t> packed(l.fileImage);
            ok = ReadAt(file, l.pixelOffset, packed.data(), DWORD(packed.size()));
            if (ok) UnpackBitfields(l, packed.data(), bits);
        } else if (ok) {
            // Run-length data is stored still compressed; biCompression in the header says so.
            ok = ReadAt(file, l.pixelOffset, bits, DWORD(l.fileImage));
        }
        GlobalUnlock(block);
    }
    if (!ok) {
        Refuse("the BMP file could not be read to its end");
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// The number of 32-bit pixels of an uncompressed DIB that its block really holds; 0 for any other.
size_t Pixels32(DibHandle dib, BITMAPINFOHEADER* h)
{
    if (h->biBitCount != 32 || h->biCompression != BI_RGB || h->biWidth <= 0) return 0;
    uint64_t rows = uint64_t(h->biHeight < 0 ? -int64_t(h->biHeight) : int64_t(h->biHeight));
    uint64_t wanted = uint64_t(h->biWidth) * rows;
    uint64_t offset = uint64_t(ZrDIBBits(h) - reinterpret_cast<uint8_t*>(h));
    uint64_t size = GlobalSize(ToGlobal(dib));
    // A block that ends before its pixels holds none; the test keeps the unsigned difference from
    // wrapping.
    uint64_t held = size > offset ? (size - offset) / 4 : 0;
    return size_t(std::min(wanted, held));
}

}  // namespace

// With the 40-byte header an explicit count, cut to 16 bits, wins over the bit depth. A count of 0
// means the full table: 2, 16 or 256 entries for 1, 4 or 8 bits, none for deeper pixels.
int ZrDIBNumColors(const void* header)
{
    if (!header) return 0;
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(header);
    WORD bits;
    if (h->biSize == sizeof(BITMAPINFOHEADER)) {
        if (h->biClrUsed != 0) return int(uint16_t(h->biClrUsed));
        bits = h->biBitCount;
    } else {
        bits = static_cast<const BITMAPCOREHEADER*>(header)->bcBitCount;
    }
    return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

int ZrDIBColorTableSize(const void* header)
{
    if (!header) return 0;
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(header);
    return ZrDIBNumColors(header) * (h->biSize == sizeof(BITMAPINFOHEADER) ? 4 : 3);
}

// Points into the locked block, so the result is good only until the unlock. With the 40-byte
// header, 8 bits and biClrUsed 0, the pixels start at 40 + 256 * 4 = 1064.
uint8_t* ZrDIBBits(void* header)
{
    if (!header) return nullptr;
    return static_cast<uint8_t*>(header) + static_cast<BITMAPINFOHEADER*>(header)->biSize +
           ZrDIBColorTableSize(header);
}

int ZrGetDIBSize(DibHandle dib, RectValue* out)
{
    if (!dib) return 0;
    DibLock lock(dib);
    if (!lock) {
        ZrReportLastError("ZrGetDIBSize: GlobalLock hDIB 0x%llx",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(dib)));
        return 0;
    }
    // The height is handed on with its sign: it is negative for a top-down DIB.
    if (out) *out = MakeRect(0, 0, lock.Header()->biWidth, lock.Header()->biHeight);
    return 1;
}

RectValue ZrGetDIBRect(DibHandle dib)
{
    RectValue r = MakeRect(0, 0, 0, 0);
    ZrGetDIBSize(dib, &r);
    return r;
}

int ZrGetDIBInfo(DibHandle dib, RectValue* rect, int* bitCount)
{
    if (!dib) return 0;
    DibLock lock(dib);
    if (!lock) return 0;
    if (rect) *rect = MakeRect(0, 0, lock.Header()->biWidth, lock.Header()->biHeight);
    if (bitCount) *bitCount = lock.Header()->biBitCount;
    return 1;
}

// Copies the whole global block, whatever its header says, into a new one that the caller releases
// with ZrFreeDIB.
DibHandle ZrCopyDIB(DibHandle dib)
{
    if (!dib) return nullptr;
    SIZE_T size = GlobalSize(ToGlobal(dib));
    HGLOBAL copy = GlobalAlloc(GHND, size);
    if (!copy) return nullptr;
    void* to = GlobalLock(copy);
    DibLock from(dib);
    if (!to || !from) {
        if (to) GlobalUnlock(copy);
        GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(to, from.Header(), size);
    GlobalUnlock(copy);
    return ToDib(copy);
}

void ZrFreeDIB(DibHandle dib)
{
    if (dib) GlobalFree(ToGlobal(dib));
}

// The caller owns the palette. A DIB without a colour table, such as a plain 24-bit one, also
// gives null.
HPALETTE__* ZrCreateDIBPalette(DibHandle dib)
{
    DibLock lock(dib);
    if (!lock) return nullptr;
    int count = ZrDIBNumColors(lock.Header());
    // A colours-used field larger than the block's table is not read past the block.
    SIZE_T size = GlobalSize(ToGlobal(dib));
    if (size < 40) return nullptr;
    // A block of 72 bytes has room for (72 - 40) / 4 = 8 entries, whatever the header claims.
    count = int(std::min<SIZE_T>(SIZE_T(count), (size - 40) / 4));
    if (count == 0) return nullptr;
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + size_t(count) * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(count);
    const RGBQUAD* table =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<uint8_t*>(lock.Header()) + 40);
    for (int i = 0; i < count; ++i)
        lp->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return CreatePalette(lp);
}

// Asks GDI twice: first without a buffer, for the header and image size, then with the grown block
// for the colour table and pixels. The bitmap must not be selected into a device context
// meanwhile, as GetDIBits requires. The caller keeps the bitmap and owns the returned DIB.
DibHandle ZrBitmapToDIB(HBITMAP__* bitmap, HPALETTE__* palette)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return nullptr;
    int depth = bm.bmPlanes * bm.bmBitsPixel;
    // Depths between the steps go up to the next one: 16 bits become 24, and anything above 24
    // becomes 32.
    WORD bits = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : depth > 24 ? 32 : 24;
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof ih;
    ih.biWidth = bm.bmWidth;
    ih.biHeight = bm.bmHeight;
    ih.biPlanes = 1;
    ih.biBitCount = bits;
    if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    HPALETTE oldPalette = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    DWORD tableSize = DWORD(ZrDIBNumColors(&ih)) * 4;
    // A BITMAPINFO includes one table entry, hence at least 44 bytes; an 8-bit bitmap takes 40 +
    // 1024.
    DWORD headerSize = std::max<DWORD>(sizeof ih + tableSize, 44);
    HGLOBAL block = GlobalAlloc(GHND, headerSize);
    HGLOBAL result = nullptr;
    if (block) {
        BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
        *h = ih;
        GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), nullptr, reinterpret_cast<BITMAPINFO*>(h),
                  DIB_RGB_COLORS);
        ih = *h;
        GlobalUnlock(block);
        if (ih.biSizeImage == 0) ih.biSizeImage = ImageSize(&ih);
        tableSize = DWORD(ZrDIBColorTableSize(&ih));
        // The handle may change, so the new one is taken over. If growing fails, the old block is
        // still valid and is freed below.
        HGLOBAL grown = GlobalReAlloc(block, sizeof ih + tableSize + ih.biSizeImage,
                                      GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (grown) {
            block = grown;
            h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
            *h = ih;
            int lines = GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight),
                                  reinterpret_cast<uint8_t*>(h) + sizeof ih + tableSize,
                                  reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS);
            GlobalUnlock(block);
            if (lines) result = block;
        }
        if (!result) GlobalFree(block);
    }
    SelectPalette(screen, oldPalette, TRUE);
    RealizePalette(screen);
    ReleaseDC(nullptr, screen);
    // GDI drawing generally leaves the alpha byte at 0, which would later read as fully
    // transparent.
    if (result) ZrFixDIBAlpha(ToDib(result));
    return ToDib(result);
}

// With deviceDependent set the bitmap has the screen's format; otherwise it is a DIB section in
// the DIB's own format. The caller deletes either.
HBITMAP__* ZrDIBToBitmap(DibHandle dib, HPALETTE__* palette, int deviceDependent)
{
    DibLock lock(dib);
    if (!lock) return nullptr;
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    HPALETTE oldPalette = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
    RealizePalette(screen);
    BITMAPINFOHEADER* h = lock.Header();
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(h);
    HBITMAP result = nullptr;
    if (deviceDependent) {
        result = CreateDIBitmap(screen, h, CBM_INIT, ZrDIBBits(h), info, DIB_RGB_COLORS);
    } else {
        void* bits = nullptr;
        // With no file mapping given, GDI allocates the pixel memory and frees it with the bitmap,
        // so the result does not hold on to the DIB's block.
        result = CreateDIBSection(screen, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (result && bits) {
            uint64_t height =
                uint64_t(h->biHeight < 0 ? -int64_t(h->biHeight) : int64_t(h->biHeight));
            uint64_t wanted =
                uint64_t(h->biWidth < 0 ? 0 : h->biWidth) * height * h->biBitCount / 8;
            // Never more than the block holds after its header and colour table.
            uint64_t offset = uint64_t(ZrDIBBits(h) - reinterpret_cast<uint8_t*>(h));
            uint64_t size = GlobalSize(ToGlobal(dib));
            std::memcpy(bits, ZrDIBBits(h),
                        size_t(std::min(wanted, size > offset ? size - offset : 0)));
        }
    }
    if (oldPalette) SelectPalette(screen, oldPalette, FALSE);
    ReleaseDC(nullptr, screen);
    return result;
}

// Returns 1 when alpha was changed. A single non-zero alpha byte is taken to mean that the channel
// is in use, and the DIB stays as it is; a wholly transparent picture therefore becomes opaque.
int ZrFixDIBAlpha(DibHandle dib)
{
    DibLock lock(dib);
    if (!lock || lock.Header()->biBitCount != 32) return 0;
    BITMAPINFOHEADER* h = lock.Header();
    uint8_t* bits = ZrDIBBits(h);
    size_t pixels = Pixels32(dib, h);
    if (pixels == 0) return 0;
    for (size_t i = 0; i < pixels; ++i)
        if (bits[4 * i + 3] != 0) return 0;
    for (size_t i = 0; i < pixels; ++i) bits[4 * i + 3] = 255;
    return 1;
}

// Meant to run once per picture, since a second pass darkens it again: a colour of 200 with alpha
// 128 becomes 100, then 50. Returns 1 even if each pixel was opaque and nothing changed.
int ZrPremultiplyDIB(DibHandle dib)
{
    DibLock lock(dib);
    if (!lock || lock.Header()->biBitCount != 32) return 0;
    BITMAPINFOHEADER* h = lock.Header();
    uint8_t* bits = ZrDIBBits(h);
    // A compressed or short block is left as it is: its bytes are not pixels of four.
    size_t pixels = Pixels32(dib, h);
    if (pixels == 0) return 0;
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = bits + 4 * i;
        unsigned a = p[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] * a / 255);
    }
    return 1;
}

DibHandle ZrLoadDIB(const char* fileName)
{
    if (!fileName) return nullptr;
    WaitCursor wait;
    LoadError().clear();
    HANDLE file = OpenForReading(fileName);
    if (file == INVALID_HANDLE_VALUE) {
        Refuse("cannot open the file");
        return nullptr;
    }
    HGLOBAL block = ReadDIBFile(file);
    CloseHandle(file);
    if (!block) return nullptr;
    // The order matters: with alpha still 0 throughout, premultiplying would turn the whole
    // picture black. Both calls leave run-length data and depths other than 32 bits alone.
    ZrFixDIBAlpha(ToDib(block));
    ZrPremultiplyDIB(ToDib(block));
    return ToDib(block);
}

DibHandle ZrLoadDIBResource(int id)
{
    // LR_CREATEDIBSECTION keeps the resource's own colour format instead of converting it to the
    // screen's.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return nullptr;
    DibHandle dib = ZrBitmapToDIB(bitmap, nullptr);
    DeleteObject(bitmap);
    // ZrBitmapToDIB has already filled in the alpha of a picture that had none, so premultiplying
    // can follow directly. A failure in this function leaves the text of ZrDIBLoadError as it was.
    if (dib) ZrPremultiplyDIB(dib);
    return dib;
}

int ZrReadBMPInfo(const char* fileName, RectValue* rect, int* bitCount)
{
    if (!fileName) return 0;
    WaitCursor wait;
    LoadError().clear();
    HANDLE file = OpenForReading(fileName);
    if (file == INVALID_HANDLE_VALUE) {
        Refuse("cannot open the file");
        return 0;
    }
    BmpLayout l;
    // The same header checks as in ZrLoadDIB, so a file refused here is refused there for the same
    // reason; pixels are not read.
    bool ok = ReadBmpLayout(file, &l);
    CloseHandle(file);
    if (!ok) return 0;
    if (rect) *rect = MakeRect(0, 0, l.ih.biWidth, l.ih.biHeight);
    // The depth in the file, not in the DIB: a 16-bit picture with colour masks gives 16 here,
    // while ZrLoadDIB makes a 32-bit DIB of it.
    if (bitCount) *bitCount = int(l.fileBits);
    return 1;
}

int ZrSaveDIB(DibHandle dib, const char* fileName)
{
    if (!fileName) return 0;
    if (std::strlen(fileName) > 260)
        ZR_ERROR_AS(kSrc, "ERROR", "%s", "ZrSaveDIB: file path to long!");
    if (!dib) return 0;
    HANDLE file = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    int result = 0;
    DibLock lock(dib);
    if (lock && lock.Header()->biSize == sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER* h = lock.Header();
        DWORD table = DWORD(ZrDIBColorTableSize(h));
        // Run-length data keeps its stated size, which cannot be computed. Otherwise the size is
        // written into the caller's own block, not into a copy of the header.
        if (h->biCompression != BI_RLE8 && h->biCompression != BI_RLE4)
            h->biSizeImage = ImageSize(h);
        DWORD dibSize = sizeof(BITMAPINFOHEADER) + table + h->biSizeImage;
        // A header that promises more than its block holds is not written from beyond the block.
        if (GlobalSize(ToGlobal(dib)) < dibSize) {
            CloseHandle(file);
            return 0;
        }
        BITMAPFILEHEADER fh = {};
        fh.bfType = 0x4D42;
        fh.bfSize = sizeof fh + dibSize;
        // Where the pixels start, counted from the beginning of the file: with 256 colours 14 + 40
        // + 1024 = 1078.
        fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER) + table;
        DWORD written = 0;
        WriteFile(file, &fh, sizeof fh, &written, nullptr);
        written = 0;
        // Header, table and pixels lie in the block in the same order as in the file, so one write
        // covers the three.
        WriteFile(file, h, dibSize, &written, nullptr);
        result = written > 0 ? 1 : 0;
    }
    CloseHandle(file);
    return result;
}

// Empty after a successful ZrLoadDIB or ZrReadBMPInfo. The pointer refers to the shared text and
// holds only until the next call of either; copy the text to keep it.
const char* ZrDIBLoadError() { return LoadError().c_str(); }
