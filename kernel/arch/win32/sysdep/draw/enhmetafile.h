// Enhanced metafiles on pixel windows: a pixel window opened on a new metafile (in memory or in a
// file) with its frame given in pixels of a reference device, closed into a handle, and played
// back into any pixel window from a handle or a file; metafile files from outside are checked
// before the window system reads them. Also metaprint.emf, the page a print preview may show.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/geom.h"

struct HDC__;
struct HENHMETAFILE__;

// The drawing-file version that heads a metafile's description ("Ostravend 5.60" for 560), asked
// of the drawing layer; until it registers, the application text is "Ostravend".
void ZrSetDrawingFileVersionSource(int32_t (*source)());

// The frame rectangle is in device units of the reference device; null makes no frame.
HDC__* ZrCreateEnhMetaFile(PixWindowRec* reference, const char* fileName, const char* description,
                           const RectValue* rect);
PixWindowRec* NewEnhMetaFilePixWindow(PixWindowRec* reference, const char* fileName,
                                      const char* description, const RectValue* rect);
// Sets the pixel window up again on a new metafile; 0 and the pixel window unchanged when none
// can be made.
int ZrReinitEmfPixWindow(PixWindowRec* px, PixWindowRec* reference, const char* fileName,
                         const char* description, const RectValue* rect);
// The caller releases the pixel window (ZrClearPixWindow) and owns the handle. The font records'
// names are cleared after their ends (ZrClearEnhMetaFontNames), in the file too.
HENHMETAFILE__* ZrCloseEnhMetaFile(PixWindowRec* px);
// Zeroes what follows the end of each name in the font records of a metafile image (the face,
// full, style and script names, and the padding of the extended form), stopping at the end record
// or a record that does not fit; answers the number of records changed.
size_t ZrClearEnhMetaFontNames(uint8_t* bits, size_t size);
void ZrDeleteEnhMetaFile(HENHMETAFILE__* metafile);

// Into the rectangle, or over the whole pixel window without one.
int ZrPlayEnhMetaFile(PixWindowRec* px, HENHMETAFILE__* metafile, const RectValue* rect);
int ZrPlayEnhMetaFile(PixWindowRec* px, HENHMETAFILE__* metafile);
// 0 when the file cannot be read as a metafile.
int ZrPlayEnhMetaFileByName(PixWindowRec* px, const char* fileName);
// The frame in metres; 0 when the header cannot be read.
int ZrGetEnhMetaFileFrame(HENHMETAFILE__* metafile, RectValue* out);

// A metafile file from outside: its records are walked and the sizes that the window system
// trusts are checked against the records first. Null, with the reason in ZrEnhMetaFileError, for a
// file that is not a whole, sound metafile.
HENHMETAFILE__* ZrReadEnhMetaFile(const char* fileName);
// The same check for the bytes of a metafile image in memory.
HENHMETAFILE__* ZrEnhMetaFileFromBits(const uint8_t* bytes, size_t count);
const char* ZrEnhMetaFileError();

// "<per-user data folder>/metaprint.emf" (static buffer).
const char* MetaPrintFile();
int PlayMetaPrintFile(PixWindowRec* px);
