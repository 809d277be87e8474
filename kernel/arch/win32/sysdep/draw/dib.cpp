// Packed device-independent bitmaps in one movable global block (header, colour table, rows),
// their conversions to and from GDI bitmaps, alpha handling, and BMP files.
#include "kernel/arch/win32/sysdep/draw/dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/win32.h"
#include "kernel/arch/win32/sysdep/os/lasterror.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/dib");

namespace {

const char* const kSrc = "kernel/arch/win32/sysdep/dib";

HGLOBAL ToGlobal(DibHandle dib) { return reinterpret_cast<HGLOBAL>(dib); }
DibHandle ToDib(HGLOBAL block) { return reinterpret_cast<DibHandle>(block); }

DWORD RowSize(const BITMAPINFOHEADER* h) { return ((DWORD(h->biBitCount) * DWORD(h->biWidth) + 31) / 32) * 4; }
DWORD ImageSize(const BITMAPINFOHEADER* h) {
  LONG height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
  return RowSize(h) * DWORD(height);
}

// Holds a DIB locked for the duration of one operation.
class DibLock {
 public:
  explicit DibLock(DibHandle dib) : block_(ToGlobal(dib)), p_(block_ ? GlobalLock(block_) : nullptr) {}
  ~DibLock() {
    if (p_) GlobalUnlock(block_);
  }
  DibLock(const DibLock&) = delete;
  DibLock& operator=(const DibLock&) = delete;
  BITMAPINFOHEADER* Header() const { return static_cast<BITMAPINFOHEADER*>(p_); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  HGLOBAL block_;
  void* p_;
};

class WaitCursor {
 public:
  WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
  ~WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }
};

bool ReadExact(HANDLE file, void* buffer, DWORD size) {
  DWORD read = 0;
  return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

HANDLE OpenForReading(const char* fileName) {
  return CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                     nullptr);
}

// The file and information headers of a BMP file; false for anything but a 40-byte header.
bool ReadBmpHeaders(HANDLE file, BITMAPFILEHEADER* fh, BITMAPINFOHEADER* ih) {
  if (!ReadExact(file, fh, sizeof *fh) || fh->bfType != 0x4D42) return false;
  if (!ReadExact(file, ih, sizeof *ih) || ih->biSize == sizeof(BITMAPCOREHEADER)) return false;
  return true;
}

HGLOBAL ReadDIBFile(HANDLE file) {
  BITMAPFILEHEADER fh;
  BITMAPINFOHEADER ih;
  if (!ReadBmpHeaders(file, &fh, &ih)) return nullptr;
  if (ih.biWidth <= 0 || ih.biHeight == 0) return nullptr;
  // Only the first 40 bytes of a larger header are kept, so the DIB says it has 40: its colour
  // table and pixels then lie where its header says.
  ih.biSize = sizeof ih;
  DWORD colors = ih.biBitCount == 1 ? 2 : ih.biBitCount == 4 ? 16 : ih.biBitCount == 8 ? 256 : 0;
  if (ih.biClrUsed == 0) ih.biClrUsed = colors;
  colors = ih.biClrUsed;
  if (colors > 256) return nullptr;
  if (ih.biSizeImage == 0) ih.biSizeImage = ImageSize(&ih);
  // The block holds what the header promises and never less than its rows need.
  DWORD image = ih.biCompression == BI_RGB && ih.biSizeImage < ImageSize(&ih) ? ImageSize(&ih) : ih.biSizeImage;
  DWORD total = sizeof ih + colors * 4 + image;
  HGLOBAL block = GlobalAlloc(GHND, total);
  if (!block) return nullptr;
  uint8_t* p = static_cast<uint8_t*>(GlobalLock(block));
  bool ok = p != nullptr;
  if (ok) {
    std::memcpy(p, &ih, sizeof ih);
    ok = ReadExact(file, p + sizeof ih, colors * 4);
    if (ok && fh.bfOffBits != 0) ok = SetFilePointer(file, LONG(fh.bfOffBits), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
    if (ok) ok = ReadExact(file, p + sizeof ih + colors * 4, ih.biSizeImage);
    GlobalUnlock(block);
  }
  if (!ok) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace

int ZrDIBNumColors(const void* header) {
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

int ZrDIBColorTableSize(const void* header) {
  if (!header) return 0;
  const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(header);
  return ZrDIBNumColors(header) * (h->biSize == sizeof(BITMAPINFOHEADER) ? 4 : 3);
}

uint8_t* ZrDIBBits(void* header) {
  if (!header) return nullptr;
  return static_cast<uint8_t*>(header) + static_cast<BITMAPINFOHEADER*>(header)->biSize + ZrDIBColorTableSize(header);
}

int ZrGetDIBSize(DibHandle dib, RectValue* out) {
  if (!dib) return 0;
  DibLock lock(dib);
  if (!lock) {
    ZrReportLastError("ZrGetDIBSize: GlobalLock hDIB 0x%llx",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(dib)));
    return 0;
  }
  if (out) *out = MakeRect(0, 0, lock.Header()->biWidth, lock.Header()->biHeight);
  return 1;
}

RectValue ZrGetDIBRect(DibHandle dib) {
  RectValue r = MakeRect(0, 0, 0, 0);
  ZrGetDIBSize(dib, &r);
  return r;
}

int ZrGetDIBInfo(DibHandle dib, RectValue* rect, int* bitCount) {
  if (!dib) return 0;
  DibLock lock(dib);
  if (!lock) return 0;
  if (rect) *rect = MakeRect(0, 0, lock.Header()->biWidth, lock.Header()->biHeight);
  if (bitCount) *bitCount = lock.Header()->biBitCount;
  return 1;
}

DibHandle ZrCopyDIB(DibHandle dib) {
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

void ZrFreeDIB(DibHandle dib) {
  if (dib) GlobalFree(ToGlobal(dib));
}

HPALETTE__* ZrCreateDIBPalette(DibHandle dib) {
  DibLock lock(dib);
  if (!lock) return nullptr;
  int count = ZrDIBNumColors(lock.Header());
  if (count == 0) return nullptr;
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + size_t(count) * sizeof(PALETTEENTRY));
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = WORD(count);
  const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<uint8_t*>(lock.Header()) + 40);
  for (int i = 0; i < count; ++i)
    lp->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  return CreatePalette(lp);
}

DibHandle ZrBitmapToDIB(HBITMAP__* bitmap, HPALETTE__* palette) {
  BITMAP bm;
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return nullptr;
  int depth = bm.bmPlanes * bm.bmBitsPixel;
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
  DWORD headerSize = std::max<DWORD>(sizeof ih + tableSize, 44);
  HGLOBAL block = GlobalAlloc(GHND, headerSize);
  HGLOBAL result = nullptr;
  if (block) {
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *h = ih;
    GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), nullptr, reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS);
    ih = *h;
    GlobalUnlock(block);
    if (ih.biSizeImage == 0) ih.biSizeImage = ImageSize(&ih);
    tableSize = DWORD(ZrDIBColorTableSize(&ih));
    HGLOBAL grown = GlobalReAlloc(block, sizeof ih + tableSize + ih.biSizeImage, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown) {
      block = grown;
      h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
      *h = ih;
      int lines = GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), reinterpret_cast<uint8_t*>(h) + sizeof ih + tableSize,
                            reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS);
      GlobalUnlock(block);
      if (lines) result = block;
    }
    if (!result) GlobalFree(block);
  }
  SelectPalette(screen, oldPalette, TRUE);
  RealizePalette(screen);
  ReleaseDC(nullptr, screen);
  if (result) ZrFixDIBAlpha(ToDib(result));
  return ToDib(result);
}

HBITMAP__* ZrDIBToBitmap(DibHandle dib, HPALETTE__* palette, int deviceDependent) {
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
    result = CreateDIBSection(screen, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (result && bits) {
      LONG height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
      std::memcpy(bits, ZrDIBBits(h), size_t(h->biWidth) * size_t(height) * h->biBitCount / 8);
    }
  }
  if (oldPalette) SelectPalette(screen, oldPalette, FALSE);
  ReleaseDC(nullptr, screen);
  return result;
}

int ZrFixDIBAlpha(DibHandle dib) {
  DibLock lock(dib);
  if (!lock || lock.Header()->biBitCount != 32) return 0;
  BITMAPINFOHEADER* h = lock.Header();
  uint8_t* bits = ZrDIBBits(h);
  size_t pixels = ImageSize(h) / 4;
  for (size_t i = 0; i < pixels; ++i)
    if (bits[4 * i + 3] != 0) return 0;
  for (size_t i = 0; i < pixels; ++i) bits[4 * i + 3] = 255;
  return 1;
}

int ZrPremultiplyDIB(DibHandle dib) {
  DibLock lock(dib);
  if (!lock || lock.Header()->biBitCount != 32) return 0;
  BITMAPINFOHEADER* h = lock.Header();
  uint8_t* bits = ZrDIBBits(h);
  size_t pixels = ImageSize(h) / 4;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = bits + 4 * i;
    unsigned a = p[3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] * a / 255);
  }
  return 1;
}

DibHandle ZrLoadDIB(const char* fileName) {
  if (!fileName) return nullptr;
  WaitCursor wait;
  HANDLE file = OpenForReading(fileName);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  HGLOBAL block = ReadDIBFile(file);
  CloseHandle(file);
  if (!block) return nullptr;
  ZrFixDIBAlpha(ToDib(block));
  ZrPremultiplyDIB(ToDib(block));
  return ToDib(block);
}

DibHandle ZrLoadDIBResource(int id) {
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0,
                                                   0, LR_CREATEDIBSECTION));
  if (!bitmap) return nullptr;
  DibHandle dib = ZrBitmapToDIB(bitmap, nullptr);
  DeleteObject(bitmap);
  if (dib) ZrPremultiplyDIB(dib);
  return dib;
}

int ZrReadBMPInfo(const char* fileName, RectValue* rect, int* bitCount) {
  if (!fileName) return 0;
  WaitCursor wait;
  HANDLE file = OpenForReading(fileName);
  if (file == INVALID_HANDLE_VALUE) return 0;
  BITMAPFILEHEADER fh;
  BITMAPINFOHEADER ih;
  bool ok = ReadBmpHeaders(file, &fh, &ih);
  CloseHandle(file);
  if (!ok) return 0;
  if (rect) *rect = MakeRect(0, 0, ih.biWidth, ih.biHeight);
  if (bitCount) *bitCount = ih.biBitCount;
  return 1;
}

int ZrSaveDIB(DibHandle dib, const char* fileName) {
  if (!fileName) return 0;
  if (std::strlen(fileName) > 260) ZR_ERROR_AS(kSrc, "ERROR", "%s", "ZrSaveDIB: file path to long!");
  if (!dib) return 0;
  HANDLE file = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  int result = 0;
  DibLock lock(dib);
  if (lock && lock.Header()->biSize == sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER* h = lock.Header();
    DWORD table = DWORD(ZrDIBColorTableSize(h));
    if (h->biCompression != BI_RLE8 && h->biCompression != BI_RLE4) h->biSizeImage = ImageSize(h);
    DWORD dibSize = sizeof(BITMAPINFOHEADER) + table + h->biSizeImage;
    // A header that promises more than its block holds is not written from beyond the block.
    if (GlobalSize(ToGlobal(dib)) < dibSize) {
      CloseHandle(file);
      return 0;
    }
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfSize = sizeof fh + dibSize;
    fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER) + table;
    DWORD written = 0;
    WriteFile(file, &fh, sizeof fh, &written, nullptr);
    written = 0;
    WriteFile(file, h, dibSize, &written, nullptr);
    result = written > 0 ? 1 : 0;
  }
  CloseHandle(file);
  return result;
}
