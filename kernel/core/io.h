// The drawing file: a header of 32 words at offset 0, then package sections A and B with their
// directories, the objects section, the enum translation table and the previews; or, compressed,
// the header, the previews and one compressed block holding a complete plain file.
//
// A save (a whole drawing or a group file) writes a new file beside the target and moves it over
// the target only when it is complete (the backup "name~" is copied at that moment), so a failed
// or killed save leaves the previous file as it was. A load reads a copy of the file and checks
// every size it reads against the bytes there are.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

constexpr int32_t kDrawingFileVersion = 560;
constexpr int32_t kHeaderWords = 32;
constexpr int32_t kHeaderSize = 128;
constexpr int32_t kPlainMagic1 = static_cast<int32_t>(0xABCD1236u);
constexpr int32_t kPlainMagic2 = static_cast<int32_t>(0xABDC1326u);
constexpr int32_t kCompressedMagic1 = static_cast<int32_t>(0xABCD6321u);
constexpr int32_t kCompressedMagic2 = static_cast<int32_t>(0xABDC6231u);
constexpr int32_t kPkgDirMarker = 0x518a36a9;

// Header words.
enum DrawingHeaderWord : int32_t {
    kWordVersion = 0,
    kWordSectionA = 1,
    kWordSectionB = 2,
    kWordObjects = 3,
    kWordEnumTable = 4,
    kWordMagic1 = 5,
    kWordMagic2 = 6,
    kWordRoot = 7,
    kWordObjectCount = 8,
    kWordPreviewImage = 9,
    kWordCompressed = 11,
    kWordPreviewPicture = 12,
    kWordPreviewJpeg = 13,
    kWordPreviewData = 14,
    kWordDwgModel = 15,
    kWordArchive = 16,
    // A group file written by this program carries the run's stamp and the save's serial, so
    // that a paste can tell the objects it names in this very drawing.
    kWordRunStamp = 17,
    kWordGroupSerial = 18,
};

// Load result codes.
enum LoadResult : int32_t {
    kLoadOk = 0,
    kLoadNotDrawing = 1,
    kLoadCopyFailed = 2,
    kLoadUnreadable = 3,
    kLoadTooOld = 4,
    kLoadTooShort = 5,
    kLoadArchiveDeclined = 6,
    // The header read, the rest not: a section could not be read and the load was given up;
    // nothing of it was kept.
    kLoadAborted = 7,
    // The check before an open: a section outside the file, a compressed block that does not
    // unpack whole, or unpacks to something that is no plain drawing.
    kLoadDamaged = 8,
    kLoadCancelled = 17,
};

int32_t GetDrawingFileVersion();

int32_t SaveDrawingFile(const char* path, int32_t noPreview);
int32_t SaveGroupFile(Snapper* root, const char* path, int32_t kind, int32_t noPreview);
int32_t SaveCompressedDrawingFile(const char* path, int32_t archive);
int32_t SaveCompressedGroupFile(Snapper* root, const char* path, int32_t kind);
// The whole-drawing save of the commands: through a file beside the target, replaced in one
// step. savedPath (2000 bytes, or null) receives the path saved.
int32_t SaveDrawing(const char* path, int32_t backup, int32_t compress, int32_t archive,
                    int32_t remember, char* savedPath);
// A group file, written beside the target and moved over it once complete, as drawings are.
int32_t WriteGroupFile(Snapper* root, const char* path, int32_t kind, int32_t compressed);
// The whole drawing as a plain file without previews, for the program's own use (a drawing kept
// aside while another loads); a copy that did not write whole is removed. 1 when written.
int32_t SaveDrawingCopy(const char* path);

// A save killed while it wrote leaves its file beside the target, "<name>.<stamp>-<n>.new". The
// next save or open of that target removes such files once nobody has written them for ten
// minutes and no process holds them open (a younger one may be another program's save at work).
constexpr int64_t kStaleSaveSeconds = 600;
int32_t IsBesideSaveName(const char* name, const char* base);
int32_t IsStaleSaveFile(const char* path);
void RemoveStaleSaveFiles(const char* target);
// At start: what killed saves left beside the recent files, and the replacements the program's
// own writers left in the per-user data folder and its surfaces folder ("<file>.new": surface
// files, their defaults, the preferences), under the same rule of age and use.
void RemoveStaleSaveFilesAtStart();
// Before an export stages its file beside the target: the target's folder is kept among those the
// start-up takes stale staged files from ("<name>.<number>.dwg.~tmp"), until none is left there.
void NoteStagingFolder(const char* target);

// The DWG exchange model's own section (word 15) of a drawing file: the writer answers its
// offset (0: none); the reader runs before the objects, at the section (present 1) or for a file
// without one (present 0), and answers 0 when the section was damaged.
struct DwgModelFileHooks {
    int32_t (*write)();
    int32_t (*read)(int32_t present);
    // After the drawing's objects were read (not for a paste).
    void (*finish)();
};
void SetDwgModelFileHooks(const DwgModelFileHooks* hooks);
int32_t LoadDrawingFile(const char* path, int32_t remember);
// What keeps the file from loading, found by reading its container without touching the drawing:
// kLoadOk, kLoadUnreadable, kLoadTooShort, kLoadNotDrawing, kLoadTooOld or kLoadDamaged. The
// object records themselves are read only by the load.
int32_t CheckDrawingFile(const char* path);
void PasteFile(const char* path, PointValue offset, int32_t refsIncluded, int32_t placeAtMouse);
// A group file opened once and pasted from as often as wanted (the copies of a layout): each
// paste does what PasteFile does with the file. Null when the file does not open.
struct PasteSource;
PasteSource* OpenPasteSource(const char* path);
void PasteFromSource(PasteSource* source, PointValue offset, int32_t refsIncluded);
void ClosePasteSource(PasteSource* source);
// The root of the last paste (null when the pasted objects had none).
Snapper* GetLastPasteRoot();

int32_t IsPlainDrawingFile(const char* path);
int32_t IsCompressedDrawingFile(const char* path);
int32_t IsDrawingFile(const char* path);
int32_t CheckDrawingHeader(const char* path, int32_t magic1, int32_t magic2, int32_t minVersion,
                           int32_t* version);

int32_t IsSavingDrawing();
// While a group file's objects are written (a copy, a group saved on its own): what they name
// outside themselves will not be in the drawing they are pasted into.
int32_t IsWritingGroupFile();
int32_t IsLoadingDrawing();
// A number of each drawing's load, new at every start: what a load's readers keep for it alone.
uint32_t GetLoadSerial();
int32_t IsLoadAbortedByUser();
void SetPasteWarnNotClip();
void CancelLoad();

// The messages of a save (key of package "ZR", formatted with the path when it has "%s") go to
// the notice; tests put a recorder in its place. Null: the notice again.
typedef void (*FileMessageFn)(const char* key, const char* text, int32_t icon);
void SetFileMessageSink(FileMessageFn sink);
FileMessageFn GetFileMessageSink();
void ShowFileMessage(const char* key, const char* path, int32_t icon);
void ShowFileText(const char* key, const char* text, int32_t icon);
