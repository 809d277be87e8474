// Copy and paste: copied objects go on the clipboard as a picture (an enhanced metafile, which
// other programs paste) and as the bytes of a drawing file under one of the program's two
// formats (which this program pastes); pictures and text go on it too. Listeners hear when the
// clipboard changes. The clipboard is opened and closed within each call.
//
// The program's formats are registered by name, and any program may register the same names:
// data found under them is untrusted. It travels in a frame (a mark, a version, the byte count
// and a checksum of the drawing file's bytes) that the paste checks against the block's real
// size before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>

struct PixWindowRec;
struct ZrDibRec;
struct strseq;

void ZrRegisterClipboardFormats();
uint32_t ZrGroupClipboardFormat();
uint32_t ZrGroupRefsClipboardFormat();
int ZrIsGroupOnClipboard();
int ZrIsGroupRefsOnClipboard();

// A new temporary file name for the copier's drawing file (a static buffer, overwritten by the
// next call).
char* ZrClipboardTempFileName();
// Empties the clipboard and puts the metafile of the pixel window (null: none) and the bytes of
// the group file (null: none; the file is deleted in any case) under "Ostravend Group" when plain
// is nonzero, else "Ostravend Group And Refs". 1 when anything was put.
int ZrClipboardPutGroup(PixWindowRec* metafile, const char* groupFile, int plain);
// A new temporary file with the group's drawing file from the clipboard ("Ostravend Group" first),
// or null; the caller loads and deletes it. damaged (when given) is set to 1 when the group on
// the clipboard is no whole, sound frame, else 0.
char* ZrClipboardGetGroupFile(int* damaged = nullptr);

int ZrClipboardPutPicture(PixWindowRec* bitmapWindow, PixWindowRec* metafile);
// The DIB is the clipboard's in any case: freed when it could not be put.
int ZrClipboardPutDIB(ZrDibRec* dib);
int ZrClipboardPutText(const char* text, const char* language);
int ZrClipboardPutLines(const strseq* lines, const char* language);
int ZrClipboardPutLinesCurrent(const strseq* lines);
int ZrClearClipboard();

void ZrAddClipboardListener(void (*listener)());
void ZrNotifyClipboardListeners();
void ZrFreeClipboardListeners();

// The steps: the clipboard opens for the main window (or, before there is one, for a hidden
// window of this module); putting bytes needs it open.
int ZrOpenClipboard();
void ZrCloseClipboard();
void ZrEmptyClipboard();
int ZrClipboardPutBytes(const void* bytes, size_t length, uint32_t format);
int ZrClipboardPutLocale(uint32_t locale);

// The frame of group data: the framed form of length bytes of a drawing file (into out, which
// holds kGroupFrameHeader + length bytes), and the check of a block from the clipboard: the
// drawing file's bytes and their count, or null when the block is not a whole, sound frame.
constexpr size_t kGroupFrameHeader = 16;
constexpr size_t kGroupMaxBytes = size_t(512) << 20;
void ZrFrameGroupData(const void* bytes, size_t length, void* out);
const uint8_t* ZrGroupFramePayload(const void* block, size_t blockSize, size_t* length);
// Writes the drawing file of a framed block into a new file at path (never over an existing
// one); 1 when the block was sound and the file whole, else 0 and no file.
int ZrWriteGroupFrame(const void* block, size_t blockSize, const char* path);
