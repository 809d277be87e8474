// The drawing file container.
#include "kernel/core/io.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/archive.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/compressor.h"
#include "kernel/core/connect.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/lazy.h"
#include "kernel/core/previewFile.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/price.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/core/io");

namespace {

int32_t gSaving = 0;
int32_t gWritingGroup = 0;
int32_t gLoading = 0;
uint32_t gLoadSerial = 0;
int32_t gUserCancel = 0;
int32_t gPasteWarn = 0;
Snapper* gPasteRoot = nullptr;
FileMessageFn gMessageSink = nullptr;

typedef int32_t Header[kHeaderWords];

// Files the writers opened and have not closed; a report that unwinds out of a save leaves them.
int gWriting = 0;

bool OpenWrite(const char* path)
{
    if (!BinOpen(path, "wb")) return false;
    gWriting++;
    return true;
}

int CloseWrite()
{
    if (gWriting <= 0) return EOF;
    gWriting--;
    return BinClose();
}

void WriteHeader(const Header words)
{
    BinSeekWrite(0);
    for (int i = 0; i < kHeaderWords; ++i) BinPutInt(words[i]);
}

bool ReadHeader(Header words)
{
    BinSeekRead(0);
    for (int i = 0; i < kHeaderWords; ++i) words[i] = BinGetInt();
    return !BinEof() && !BinLastError();
}

bool WriteFailed() { return BinWriteFailed() || BinLastError() != nullptr; }

// ---- Package sections ----

struct PkgEntry {
    std::string key;
    std::string name;
    PkgObject* pkg;
};

int Depth(const char* name)
{
    int depth = 0;
    for (const char* p = GetLazyPkgParent(name); p && depth < 64; p = GetLazyPkgParent(p)) depth++;
    return depth;
}

std::vector<PkgEntry> SavedPkgs()
{
    std::vector<PkgEntry> out;
    strpseq* list = ListPkgs();
    if (!list) return out;
    for (int i = list->first; i <= list->last; ++i) {
        StrPair* pair = list->cells[i];
        if (!pair || !pair->key) continue;
        auto* pkg = static_cast<PkgObject*>(pair->value);
        if (!pkg || (HasToolbox(pair->key) && !IsPkgLoaded(pair->key))) continue;
        char key[300];
        std::snprintf(key, sizeof key, "%d_%s", Depth(pair->key), pair->key);
        out.push_back({key, pair->key, pkg});
    }
    DeleteStrPSeq(list);
    std::sort(out.begin(), out.end(),
              [](const PkgEntry& a, const PkgEntry& b) { return a.key < b.key; });
    return out;
}

PkgSlot SlotOf(PkgObject* pkg, int32_t slot)
{
    if (!pkg || !pkg->klass) return nullptr;
    return PkgSlots(reinterpret_cast<PkgClass*>(pkg->klass))[slot];
}

int32_t SavePkgSection(int32_t slot)
{
    std::vector<PkgEntry> pkgs = SavedPkgs();
    std::vector<std::pair<std::string, int32_t>> written;
    for (const PkgEntry& entry : pkgs) {
        PkgSlot method = SlotOf(entry.pkg, slot);
        if (!method) continue;
        auto at = static_cast<int32_t>(BinTell());
        reinterpret_cast<PkgHookFn>(method)(entry.pkg);
        written.emplace_back(entry.name, at);
    }
    auto directory = static_cast<int32_t>(BinTell());
    BinPutInt(static_cast<int32_t>(written.size()));
    for (const auto& [name, at] : written) {
        BinPutInt(kPkgDirMarker);
        BinPutStr(name.c_str());
        BinPutInt(at);
    }
    return directory;
}

// A directory the reader cannot take whole counts as damage the load report tells: the sections
// it names, or would name, are lost to the drawing. required: the file's writer always writes
// this directory (every plain save of a version with magic words).
void LoadPkgSection(int32_t offset, int32_t slot, long length, bool required)
{
    if (offset == 0) {
        if (required) NoteLoadDamage("PkgSectionMissing");
        return;
    }
    if (offset < kHeaderSize || offset > length - 4) {
        NoteLoadDamage("PkgSectionOutsideFile");
        return;
    }
    BinSeekRead(offset);
    int32_t count = BinGetInt();
    std::vector<std::pair<std::string, int32_t>> entries;
    char name[256];
    // The count is an upper bound: the entries end at the first word that is not the marker.
    if (BinEof() || count < 0 || count > 4096) {
        NoteLoadDamage("PkgSectionDirectoryDamaged");
        count = 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (BinPeekInt() != kPkgDirMarker) break;
        BinGetInt();
        const bool named = BinGetStrInto(name, sizeof name) != 0;
        int32_t at = named ? BinGetInt() : 0;
        if (!named || BinEof()) {
            NoteLoadDamage("PkgSectionDirectoryDamaged");
            break;
        }
        if (at < kHeaderSize || at >= length) {
            NoteLoadDamage("PkgSectionOutsideFile");
            continue;
        }
        if (HasPkg(name)) entries.emplace_back(name, at);
    }
    ClearBinError();
    for (const auto& [pkgName, at] : entries) {
        InitPkg(pkgName.c_str());
        PkgObject* pkg = GetPkg(pkgName.c_str());
        PkgSlot method = SlotOf(pkg, slot);
        if (!method) continue;
        BinSeekRead(at);
        // Each reader starts at its own offset, so a failed one costs only its own section; the
        // drawing then counts as read in part.
        const int errors = BinErrorCount();
        if (!reinterpret_cast<PkgHookFn>(method)(pkg) || BinErrorCount() != errors) {
            char what[300];
            std::snprintf(what, sizeof what, "PkgSectionFailed (%s)", pkgName.c_str());
            NoteLoadDamage(what);
        }
        ClearBinError();
    }
}

// ---- Preview sections ----

// The preview sections of the header: each offset 0 or inside the file, each picture's bytes
// and the data's entries whole. A load does not read them, but a damaged one would show no
// preview in the open dialog or make a save that copies them carry the fault on: the load
// report tells it.
void CheckPreviewSections(const Header h, long length)
{
    const int32_t v = h[kWordVersion];
    auto picture = [&](int32_t at) {
        if (at < kHeaderSize || at > length - 4) return false;
        BinSeekRead(at);
        const int32_t n = BinGetInt();
        return !BinEof() && n >= 0 && n <= length - 4 - at;
    };
    bool whole = true;
    if (v > 310 && h[kWordPreviewImage] && !picture(h[kWordPreviewImage])) whole = false;
    if (v >= 429 && h[kWordPreviewPicture] && !picture(h[kWordPreviewPicture])) whole = false;
    if (v > 454 && h[kWordPreviewData]) {
        const int32_t at = h[kWordPreviewData];
        if (at < kHeaderSize || at > length - 4) {
            whole = false;
        } else {
            BinSeekRead(at);
            const int errors = BinErrorCount();
            PreviewDataSeq* list = NewPreviewDataSeq();
            if (!LoadPreviewDataSeq(list) || BinEof() || BinErrorCount() != errors) whole = false;
            DeletePreviewDataSeq(list);
        }
    }
    ClearBinError();
    if (!whole) NoteLoadDamage("PreviewSectionDamaged");
}

// ---- Helpers ----

std::string TempName()
{
    char buffer[300];
    if (!ZrTempFileName(buffer)) return std::string();
    return buffer;
}

// A file beside the target, so that the final move stays on one volume.
std::string BesideName(const char* path)
{
    static int counter = 0;
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%d-%d.new", GetRunStamp() & 0xffff, ++counter);
    return std::string(path) + suffix;
}

DwgModelFileHooks gDwgModelHooks {};

// The name a write beside the target shows the user: the target's, not the file beside it.
const char* gShownTarget = nullptr;

struct ShownTarget {
    explicit ShownTarget(const char* path) : previous(gShownTarget) { gShownTarget = path; }
    ~ShownTarget() { gShownTarget = previous; }
    const char* previous;
};

const char* Shown(const char* path) { return gShownTarget ? gShownTarget : path; }

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Writes the file beside the target and moves it over the target once it is whole, so that
// neither a failed write nor a killed process touches the previous file. A file of the user's
// choice also takes away what killed writes left beside it.
template <typename Write> int32_t WriteBeside(const char* path, bool chosen, Write write)
{
    std::string absolute = MakeAbsolutePath(path);
    if (chosen) RemoveStaleSaveFiles(absolute.c_str());
    std::string temp = BesideName(absolute.c_str());
    ShownTarget shown(absolute.c_str());
    if (!write(temp.c_str())) {
        RemoveFile(temp.c_str());
        return 0;
    }
    if (!ZrReplaceFile(temp.c_str(), absolute.c_str())) {
        RemoveFile(temp.c_str());
        ShowFileMessage("FileIsWriteProtectedErrorMessage", absolute.c_str(), kNoticeIconWarning);
        return 0;
    }
    return 1;
}

void Progress(bool open, const char* title)
{
    if (open)
        BeginLoadProgress(title);
    else
        EndLoadProgress();
}

bool PlainMagic(const Header h)
{
    return h[kWordMagic1] == kPlainMagic1 && h[kWordMagic2] == kPlainMagic2;
}

bool CompressedMagic(const Header h)
{
    return h[kWordMagic1] == kCompressedMagic1 && h[kWordMagic2] == kCompressedMagic2;
}

// Reads the compressed block at the offset and writes its plain bytes to the path.
int32_t ReadCompressedBlockToFile(long offset, long length, const char* path)
{
    if (offset < kHeaderSize || offset > length - 8) return kLoadUnreadable;
    BinSeekRead(offset);
    int32_t packed = BinGetInt();
    int32_t plain = BinGetInt();
    if (BinEof() || packed <= 0 || plain <= 0 || packed > length - offset - 8 ||
        plain > MaxUncompressedSize(packed))
        return kLoadUnreadable;
    CompressedBlock block {packed, plain, static_cast<uint8_t*>(std::malloc(packed))};
    if (!block.data) return kLoadUnreadable;
    bool ok =
        BinGetBytes(block.data, packed) == packed && DecompressBlock(&block) && block.count == 0;
    if (ok) {
        FILE* out = FOpenStd(path, "wb");
        ok = out && std::fwrite(block.data, 1, plain, out) == static_cast<size_t>(plain);
        if (out && FClose(out) != 0) ok = false;
    }
    // The plain bytes' buffer serves the next load.
    ReleaseBlockData(block.data);
    return ok ? kLoadOk : kLoadUnreadable;
}

// Compresses the file and writes the framed block at the current offset; its offset or 0.
int32_t CompressFileToStream(const char* path)
{
    int64_t size = GetFileSize(path);
    if (size <= 0 || size > (int64_t(1) << 30)) return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    FILE* in = FOpenStd(path, "rb");
    bool ok = in && std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    if (in) FClose(in);
    if (!ok) return 0;
    CompressedBlock* block = CompressBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!block) return 0;
    auto at = static_cast<int32_t>(BinTell());
    BinPutInt(block->count);
    BinPutInt(block->uncompressedCount);
    for (int32_t i = 0; i < block->count; ++i) BinPutByte(block->data[i]);
    FreeCompressedBlock(block);
    return at;
}

}  // namespace

// ---- Messages ----

void SetFileMessageSink(FileMessageFn sink) { gMessageSink = sink; }

FileMessageFn GetFileMessageSink() { return gMessageSink; }

void ShowFileMessage(const char* key, const char* path, int32_t icon)
{
    const char* format = GetRs("ZR", key);
    if (!format) format = key;
    char text[2100];
    if (path && std::strstr(format, "%s"))
        std::snprintf(text, sizeof text, format, path);
    else
        std::snprintf(text, sizeof text, "%s", format);
    ShowFileText(key, text, icon);
}

void ShowFileText(const char* key, const char* text, int32_t icon)
{
    if (gMessageSink) {
        gMessageSink(key, text, icon);
        return;
    }
    ZrDoNoticeText("ZR", nullptr, text, icon, 1, "Continue", "_nil", "_nil");
}

// ---- State ----

int32_t GetDrawingFileVersion() { return kDrawingFileVersion; }
int32_t IsSavingDrawing() { return gSaving; }
int32_t IsWritingGroupFile() { return gWritingGroup; }
int32_t IsLoadingDrawing() { return gLoading; }
uint32_t GetLoadSerial() { return gLoadSerial; }
int32_t IsLoadAbortedByUser() { return gUserCancel; }
void SetPasteWarnNotClip() { gPasteWarn = 1; }
Snapper* GetLastPasteRoot() { return gPasteRoot; }

void CancelLoad()
{
    gUserCancel = 1;
    SetLoadCancelled(1);
    AbortLoad();
    // The Cancel button is pressed from inside the reader, which still holds the objects read so
    // far: the drawing is replaced once the reader has let go of them.
    if (!gLoading && DrawingSlots().newDrawing) DrawingSlots().newDrawing();
}

// ---- Saving ----

namespace {

// The container of a whole drawing (root null) or of a group file: the header is written last,
// once every section is in. 1 written, 0 not even opened, -1 opened but not written whole.
int32_t WriteContainer(const char* path, Snapper* root, int32_t kind, int32_t noPreview)
{
    SetBinFileMode(1);
    if (!OpenWrite(path)) {
        ShowFileMessage("WritePermissionDenied", MakeAbsolutePath(Shown(path)), kNoticeIconWarning);
        return 0;
    }
    ClearBinError();
    Header h {};
    BinSeekWrite(kHeaderSize);
    h[kWordVersion] = kDrawingFileVersion;
    h[kWordSectionA] = SavePkgSection(kSlotWriteSectionA);
    h[kWordSectionB] = SavePkgSection(kSlotWriteSectionB);
    bool ok = !WriteFailed();
    if (ok) {
        h[kWordObjects] = static_cast<int32_t>(BinTell());
        struct GroupScope {
            explicit GroupScope(bool group) { gWritingGroup = group ? 1 : 0; }
            ~GroupScope() { gWritingGroup = 0; }
        } scope(root != nullptr);
        h[kWordObjectCount] = root ? BinSaveGroupObjs(root) : BinSaveAllObjs();
        ok = !WriteFailed();
    }
    if (ok && !root && gDwgModelHooks.write) {
        h[kWordDwgModel] = gDwgModelHooks.write();
        ok = !WriteFailed();
    }
    if (ok) {
        h[kWordEnumTable] = static_cast<int32_t>(BinTell());
        BinSaveEnumTable();
        h[kWordMagic1] = kPlainMagic1;
        h[kWordMagic2] = kPlainMagic2;
        if (root) {
            h[kWordRoot] = LastGroupRootIdentity();
            h[kWordRunStamp] = GetRunStamp();
            h[kWordGroupSerial] = LastGroupSaveSerial();
        }
        if (!noPreview && (!root || kind == 1)) {
            h[kWordPreviewImage] = root ? WriteGroupPreviewImage(root) : WriteDrawingPreviewImage();
            h[kWordPreviewJpeg] = 1;
            h[kWordPreviewPicture] =
                root ? WriteGroupPreviewPicture(1, root) : WriteDrawingPreviewPicture(1);
            h[kWordPreviewData] = WritePreviewData();
        }
        ok = !WriteFailed();
    }
    if (ok) WriteHeader(h);
    if (CloseWrite() != 0) ok = false;
    return ok ? 1 : -1;
}

}  // namespace

void SetDwgModelFileHooks(const DwgModelFileHooks* hooks)
{
    gDwgModelHooks = hooks ? *hooks : DwgModelFileHooks {};
}

int32_t SaveDrawingFile(const char* path, int32_t noPreview)
{
    return WriteContainer(path, nullptr, 0, noPreview) == 1 && !BinLastError() ? 1 : 0;
}

int32_t SaveGroupFile(Snapper* root, const char* path, int32_t kind, int32_t noPreview)
{
    const int32_t written = WriteContainer(path, root, kind, noPreview);
    // A cut file is removed; a file that could not be opened is left as it was.
    if (written < 0) RemoveFile(path);
    return written == 1 ? 1 : 0;
}

namespace {

// An archive's block of the drawing's external files: written through the registry to a file of
// its own and compressed into a second one, whose name is the answer; empty when the drawing
// uses no file that can travel.
std::string MakeExternalFilesBlock()
{
    SetBinFileMode(1);
    const std::string plain = TempName();
    if (plain.empty()) return std::string();
    int written = 0;
    if (OpenWrite(plain.c_str())) {
        ClearBinError();
        written = SaveExternalFiles();
        if (CloseWrite() != 0 || WriteFailed()) written = 0;
    }
    std::string packed = written > 0 ? TempName() : std::string();
    if (!packed.empty()) {
        bool ok = OpenWrite(packed.c_str());
        if (ok) {
            ClearBinError();
            // The block starts the file, at offset 0: only the write tells whether it went well.
            CompressFileToStream(plain.c_str());
            ok = !WriteFailed();
            if (CloseWrite() != 0) ok = false;
            ok = ok && GetFileSize(packed.c_str()) > 8;
        }
        if (!ok) {
            RemoveFile(packed.c_str());
            packed.clear();
        }
    }
    RemoveFile(plain.c_str());
    return packed;
}

int32_t SaveCompressed(const char* path, const std::string& inner, Snapper* root, int32_t kind,
                       const std::string& files = std::string())
{
    SetBinFileMode(1);
    if (!OpenWrite(path)) {
        ShowFileMessage("WritePermissionDenied", MakeAbsolutePath(Shown(path)), kNoticeIconWarning);
        return 0;
    }
    ClearBinError();
    Header h {};
    BinSeekWrite(kHeaderSize);
    h[kWordVersion] = kDrawingFileVersion;
    h[kWordMagic1] = kCompressedMagic1;
    h[kWordMagic2] = kCompressedMagic2;
    bool previews = !root || kind == 1;
    if (previews)
        h[kWordPreviewImage] = root ? WriteGroupPreviewImage(root) : WriteDrawingPreviewImage();
    bool ok = !WriteFailed();
    if (ok) {
        h[kWordCompressed] = CompressFileToStream(inner.c_str());
        ok = h[kWordCompressed] != 0 && !WriteFailed();
    }
    if (ok && previews) {
        h[kWordPreviewJpeg] = 1;
        h[kWordPreviewPicture] =
            root ? WriteGroupPreviewPicture(1, root) : WriteDrawingPreviewPicture(1);
        h[kWordPreviewData] = WritePreviewData();
        ok = !WriteFailed();
    }
    if (ok && !files.empty()) {
        h[kWordArchive] = static_cast<int32_t>(BinTell());
        BinPutFile(CStr(files.c_str()));
        ok = !WriteFailed();
    }
    if (ok) WriteHeader(h);
    if (CloseWrite() != 0) ok = false;
    if (!ok) RemoveFile(path);
    return ok ? 1 : 0;
}

}  // namespace

int32_t SaveCompressedDrawingFile(const char* path, int32_t archive)
{
    std::string inner = TempName();
    if (inner.empty()) return 0;
    // An archive carries the files the drawing uses along with it.
    const std::string files = archive ? MakeExternalFilesBlock() : std::string();
    int32_t ok =
        SaveDrawingFile(inner.c_str(), 1) && SaveCompressed(path, inner, nullptr, 1, files);
    RemoveFile(inner.c_str());
    if (!files.empty()) RemoveFile(files.c_str());
    return ok;
}

int32_t SaveCompressedGroupFile(Snapper* root, const char* path, int32_t kind)
{
    std::string inner = TempName();
    if (inner.empty()) return 0;
    int32_t ok =
        SaveGroupFile(root, inner.c_str(), kind, 1) && SaveCompressed(path, inner, root, kind);
    RemoveFile(inner.c_str());
    return ok;
}

namespace {

// A writer run under its own recovery point: a report that unwinds out of it closes what it
// opened and counts as not written.
template <class Write> int32_t WriteRecovering(Write write)
{
    ClearBinError();
    int32_t written = 0;
    auto unwound = WithRecoveryPoint([&] { written = write(); });
    if (unwound) {
        while (gWriting > 0) CloseWrite();
        EndObjIdentities();
        written = 0;
    }
    return written;
}

}  // namespace

int32_t SaveDrawingCopy(const char* path)
{
    int32_t written = WriteRecovering([&] { return SaveDrawingFile(path, 1); });
    if (!written) RemoveFile(path);
    return written;
}

int32_t SaveDrawing(const char* path, int32_t backup, int32_t compress, int32_t archive,
                    int32_t remember, char* savedPath)
{
    if (savedPath) savedPath[0] = 0;
    std::string absolute = MakeAbsolutePath(path);
    RemoveStaleSaveFiles(absolute.c_str());
    std::string temp = BesideName(absolute.c_str());
    ShownTarget shown(absolute.c_str());
    int32_t written = WriteRecovering([&] {
        return compress ? SaveCompressedDrawingFile(temp.c_str(), archive)
                        : SaveDrawingFile(temp.c_str(), 0);
    });
    if (!written) {
        // The write permission notice was shown when the file could not be made at all.
        if (GetFileSize(temp.c_str()) >= 0) {
            const char* error = BinLastError();
            bool full = error && std::strcmp(error, "IncompleteWriteError") == 0;
            ShowFileMessage(full ? "DiskIsFullErrorMessage" : "UnknownWriteError", absolute.c_str(),
                            kNoticeIconWarning);
        }
        RemoveFile(temp.c_str());
        return 0;
    }
    // The backup is taken now, from the file that is about to be replaced; the target itself
    // stays in place until the one-step move.
    if (backup && GetFileSize(absolute.c_str()) >= 0) {
        std::string old = absolute + "~";
        RemoveFile(old.c_str());
        CopyFile(absolute.c_str(), old.c_str());
    }
    if (!ZrReplaceFile(temp.c_str(), absolute.c_str())) {
        RemoveFile(temp.c_str());
        ShowFileMessage("FileIsWriteProtectedErrorMessage", absolute.c_str(), kNoticeIconWarning);
        return 0;
    }
    if (savedPath) std::snprintf(savedPath, 2000, "%s", absolute.c_str());
    if (remember) AddRecentFile(CStr(absolute.c_str()), 1);
    return 1;
}

int32_t WriteGroupFile(Snapper* root, const char* path, int32_t kind, int32_t compressed)
{
    gSaving = 1;
    // The clipboard's copy (kind 2) goes to a fresh temporary name.
    int32_t ok = WriteBeside(path, kind != 2, [&](const char* temp) {
        return compressed ? SaveCompressedGroupFile(root, temp, kind)
                          : SaveGroupFile(root, temp, kind, 0);
    });
    gSaving = 0;
    if (!ok && BinLastError()) ShowFileMessage("UnknownWriteError", path, kNoticeIconWarning);
    return ok;
}

// ---- Files left beside a target ----

int32_t IsBesideSaveName(const char* name, const char* base)
{
    if (!name || !base) return 0;
    const std::string n = Lower(name), b = Lower(base) + ".";
    if (n.size() <= b.size() + 4 || n.compare(0, b.size(), b) != 0) return 0;
    if (n.compare(n.size() - 4, 4, ".new") != 0) return 0;
    const std::string stamp = n.substr(b.size(), n.size() - b.size() - 4);
    const size_t dash = stamp.find('-');
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 9 &&
               t.find_first_not_of("0123456789") == std::string::npos;
    };
    return dash != std::string::npos && digits(stamp.substr(0, dash)) &&
                   digits(stamp.substr(dash + 1))
               ? 1
               : 0;
}

int32_t IsStaleSaveFile(const char* path)
{
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    return IsRegularFile(path) == 1 && now - GetFileMTime(path) >= kStaleSaveSeconds &&
                   !ZrIsFileInUse(path)
               ? 1
               : 0;
}

void RemoveStaleSaveFiles(const char* target)
{
    if (!target || !*target) return;
    const std::string path = MakeAbsolutePath(target);
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash + 1 >= path.size()) return;
    const std::string folder = path.substr(0, slash + 1), base = path.substr(slash + 1);
    strseq* names = ListDirLower(folder.c_str(), ".new", nullptr);
    for (int i = names ? names->first : 0; names && i <= names->last; ++i) {
        const char* name = GetStrSeq(names, i);
        if (!IsBesideSaveName(name, base.c_str())) continue;
        const std::string stale = folder + name;
        if (IsStaleSaveFile(stale.c_str())) RemoveFile(stale.c_str());
    }
    if (names) DeleteStrSeq(names);
}

namespace {

// "<name>.<ext><suffix>" in the folder, stale and held by nobody: what a writer killed at work
// left (the drawing exchange's "<name>.<number>.dwg.~tmp", or an older build's "<file>.~tmp",
// the VRML export's "<file>.part", the resource editor's "<file>.res.new").
void RemoveStaleStaging(const std::string& folder, const char* suffix, const char* ext)
{
    strseq* names = ListDirLower(folder.c_str(), suffix, nullptr);
    const std::string tail = std::string(ext) + suffix;
    for (int i = names ? names->first : 0; names && i <= names->last; ++i) {
        const std::string name = GetStrSeq(names, i);
        const size_t dot = name.find('.');
        if (name.size() <= tail.size() ||
            name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        // The staged file has a name and a kind of its own: "a.dwg.~tmp", not ".~tmp".
        if (dot == 0 || dot + tail.size() > name.size()) continue;
        const std::string stale = folder + name;
        if (IsStaleSaveFile(stale.c_str())) RemoveFile(stale.c_str());
    }
    if (names) DeleteStrSeq(names);
}

std::string FolderOf(const char* path)
{
    if (!path || !*path) return std::string();
    const std::string absolute = MakeAbsolutePath(path);
    const size_t slash = absolute.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : absolute.substr(0, slash + 1);
}

// The folders exports staged their files in, newest first, "|" between them (no path holds one).
constexpr const char kStagingFolders[] = "StagingFolders";
constexpr size_t kMaxStagingFolders = 8;
constexpr const char* kStagedKinds[] = {".dwg", ".dxf", ".dxb"};

std::vector<std::string> StagingFolders()
{
    std::vector<std::string> folders;
    const std::string list =
        HasPref("ZR", kStagingFolders) ? GetPrefSTR("ZR", kStagingFolders) : "";
    for (size_t at = 0; at < list.size();) {
        const size_t bar = std::min(list.find('|', at), list.size());
        if (bar > at) folders.push_back(list.substr(at, bar - at));
        at = bar + 1;
    }
    return folders;
}

void PutStagingFolders(const std::vector<std::string>& folders)
{
    std::string list;
    for (const std::string& folder : folders) list += (list.empty() ? "" : "|") + folder;
    if (list.empty())
        RemovePref("ZR", kStagingFolders);
    else
        PutPrefSTR("ZR", kStagingFolders, list.c_str());
    SavePrefs();
}

// Whether the folder still holds an export's staged file (one too young to be taken).
bool HoldsStaging(const std::string& folder)
{
    strseq* names = ListDirLower(folder.c_str(), ".~tmp", nullptr);
    bool held = false;
    for (int i = names ? names->first : 0; names && i <= names->last && !held; ++i) {
        const std::string name = GetStrSeq(names, i);
        for (const char* ext : kStagedKinds) {
            const std::string tail = std::string(ext) + ".~tmp";
            if (name.size() > tail.size() &&
                name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                held = true;
        }
    }
    if (names) DeleteStrSeq(names);
    return held;
}

}  // namespace

void NoteStagingFolder(const char* target)
{
    const std::string folder = FolderOf(target);
    if (folder.empty() || folder.find('|') != std::string::npos) return;
    std::vector<std::string> folders = StagingFolders();
    for (const std::string& known : folders)
        if (Lower(known) == Lower(folder)) return;
    folders.insert(folders.begin(), folder);
    if (folders.size() > kMaxStagingFolders) folders.resize(kMaxStagingFolders);
    PutStagingFolders(folders);
}

void RemoveStaleSaveFilesAtStart()
{
    std::vector<std::string> exchange;
    for (const char* path = GetFirstRecentFile(); path; path = GetNextRecentFile()) {
        RemoveStaleSaveFiles(path);
        exchange.push_back(FolderOf(path));
    }
    // The folders the exports last wrote to.
    for (const auto& [pkg, pref] :
         {std::pair {"Std", "ACadPath"}, std::pair {"Std", "ACadExportPath"},
          std::pair {"ZR", "vrmlpath"}}) {
        std::string folder = GetPrefSTR(pkg, pref);
        if (folder.empty()) continue;
        if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
        exchange.push_back(folder);
    }
    // The folders exports staged in, wherever they wrote: a staged file whose move and removal
    // were both refused, or whose export was killed, is taken here once it is stale.
    const std::vector<std::string> staged = StagingFolders();
    exchange.insert(exchange.end(), staged.begin(), staged.end());
    for (const std::string& folder : exchange) {
        if (folder.empty()) continue;
        for (const char* ext : kStagedKinds) RemoveStaleStaging(folder, ".~tmp", ext);
        RemoveStaleStaging(folder, ".part", ".wrl");
    }
    // A folder is forgotten once nothing staged is left in it.
    std::vector<std::string> still;
    for (const std::string& folder : staged)
        if (HoldsStaging(folder)) still.push_back(folder);
    if (still.size() != staged.size()) PutStagingFolders(still);
    // The resource files the editor writes, one folder a package.
    const std::string res = std::string(GetHomeDir()) + "\\res\\";
    strseq* packages = ListDirLower(res.c_str(), "", nullptr);
    for (int i = packages ? packages->first : 0; packages && i <= packages->last; ++i) {
        const std::string folder = res + GetStrSeq(packages, i) + "\\";
        if (IsDirectory(folder.c_str()) == 1) RemoveStaleStaging(folder, ".new", ".res");
    }
    if (packages) DeleteStrSeq(packages);
    const char* user = GetUserDataDir();
    if (!user || !*user) return;
    for (const std::string& folder : {std::string(user) + "/", std::string(user) + "/surfaces/"}) {
        strseq* names = ListDirLower(folder.c_str(), ".new", nullptr);
        for (int i = names ? names->first : 0; names && i <= names->last; ++i) {
            const std::string stale = folder + GetStrSeq(names, i);
            if (IsStaleSaveFile(stale.c_str())) RemoveFile(stale.c_str());
        }
        if (names) DeleteStrSeq(names);
    }
}

// ---- Header tests ----

namespace {

// The test of CheckDrawingHeader on the file's first 28 bytes.
int32_t HeaderPasses(const uint8_t* bytes, int32_t magic1, int32_t magic2, int32_t minVersion,
                     int32_t* version)
{
    int32_t w[7];
    for (int i = 0; i < 7; ++i)
        w[i] = static_cast<int32_t>((uint32_t(bytes[4 * i]) << 24) |
                                    (uint32_t(bytes[4 * i + 1]) << 16) |
                                    (uint32_t(bytes[4 * i + 2]) << 8) | bytes[4 * i + 3]);
    bool pass = w[0] >= 0 && w[0] < 223 ? w[0] >= minVersion
                                        : w[kWordMagic1] == magic1 && w[kWordMagic2] == magic2;
    if (pass && version) *version = w[0];
    return pass ? 1 : 0;
}

}  // namespace

int32_t CheckDrawingHeader(const char* path, int32_t magic1, int32_t magic2, int32_t minVersion,
                           int32_t* version)
{
    FILE* file = FOpenStd(path, "rb");
    if (!file) return 0;
    uint8_t bytes[28];
    size_t n = std::fread(bytes, 1, sizeof bytes, file);
    FClose(file);
    if (n != sizeof bytes) return 0;
    return HeaderPasses(bytes, magic1, magic2, minVersion, version);
}

int32_t IsPlainDrawingFile(const char* path)
{
    return CheckDrawingHeader(path, kPlainMagic1, kPlainMagic2, 102, nullptr);
}

int32_t IsCompressedDrawingFile(const char* path)
{
    return CheckDrawingHeader(path, kCompressedMagic1, kCompressedMagic2, 9999, nullptr);
}

int32_t IsDrawingFile(const char* path)
{
    int32_t v = 0;
    if (CheckDrawingHeader(path, kPlainMagic1, kPlainMagic2, 9999, &v) && v > 222) return 1;
    return CheckDrawingHeader(path, kCompressedMagic1, kCompressedMagic2, 9999, &v) && v > 417;
}

// ---- Loading ----

namespace {

// Files the loaders opened and have not closed, last opened last: true for a stream the caller
// lent (a paste source), which is handed back, not closed.
std::vector<bool> gOpened;

bool OpenRead(const char* path, FILE* lent = nullptr)
{
    if (lent) {
        if (std::fseek(lent, 0, SEEK_SET) != 0) return false;
        ResetBinErrorCount();
        ClearBinError();
        PushBinFile(lent);
    } else if (!BinOpen(path, "rb")) {
        return false;
    }
    gOpened.push_back(lent != nullptr);
    return true;
}

void CloseRead()
{
    if (gOpened.empty()) return;
    const bool lent = gOpened.back();
    gOpened.pop_back();
    if (lent)
        PopBinFile();
    else
        BinClose();
}

void CloseOpened()
{
    while (!gOpened.empty()) CloseRead();
    ClearBinError();
}

int32_t LoadPlain(const char* copy, bool paste, PointValue offset, int32_t refsIncluded,
                  FILE* lent = nullptr)
{
    SetBinFileMode(1);
    if (!OpenRead(copy, lent)) return kLoadUnreadable;
    long length = BinFileLength();
    Header h {};
    int32_t result = kLoadOk;
    if (length < kHeaderSize || !ReadHeader(h)) {
        result = kLoadTooShort;
    } else {
        int32_t v = h[kWordVersion];
        if ((v >= 223 || v < 0) && !PlainMagic(h))
            result = kLoadNotDrawing;
        else if (v < 102)
            result = kLoadTooOld;
    }
    if (result != kLoadOk) {
        CloseRead();
        if (result == kLoadTooOld) SetLoadedObjCount(-1);
        return result;
    }
    int32_t v = h[kWordVersion];
    SetBinLoadVersion(v);
    bool fromThisRun = h[kWordRunStamp] == GetRunStamp() && h[kWordRunStamp] != 0;
    SetLoadSourceSerial(paste && fromThisRun ? h[kWordGroupSerial] : 0);
    if (!paste && v >= 304) SetLoadObjectTotal(h[kWordObjectCount]);
    auto inside = [&](int32_t at) { return at >= kHeaderSize && at < length; };
    if (!IsLoadAborted() && inside(h[kWordEnumTable])) {
        BinSeekRead(h[kWordEnumTable]);
        BinLoadEnumTable(v);
        // A table that does not read whole leaves symbols without names: the file is damaged.
        if (BinLastError()) AbortLoad();
        ClearBinError();
    } else if (!IsLoadAborted()) {
        AbortLoad();
    }
    if (!IsLoadAborted()) CheckPreviewSections(h, length);
    const bool withMagic = v >= 223 || v < 0;
    if (!IsLoadAborted()) LoadPkgSection(h[kWordSectionA], kSlotReadSectionA, length, withMagic);
    if (!IsLoadAborted() && !paste)
        LoadPkgSection(h[kWordSectionB], kSlotReadSectionB, length, withMagic);
    if (!IsLoadAborted() && !paste && gDwgModelHooks.read) {
        const bool present = h[kWordDwgModel] != 0;
        if (present && !inside(h[kWordDwgModel])) {
            gDwgModelHooks.read(0);
            NoteLoadDamage("DwgModelDamaged");
        } else {
            if (present) BinSeekRead(h[kWordDwgModel]);
            if (!gDwgModelHooks.read(present ? 1 : 0) || BinLastError())
                NoteLoadDamage("DwgModelDamaged");
        }
        ClearBinError();
    }
    if (!IsLoadAborted()) {
        if (inside(h[kWordObjects])) {
            BinSeekRead(h[kWordObjects]);
            BinLoadObjects(offset, v, refsIncluded, paste ? 1 : 0);
        } else {
            SetLoadedObjCount(0);
            AbortLoad();
        }
        if (!paste && !IsLoadAborted() && gDwgModelHooks.finish) gDwgModelHooks.finish();
        Snapper* root = GetPasteRoot(paste ? h[kWordRoot] : 0);
        if (paste) gPasteRoot = root;
        // The header counts the records the writer wrote, as the end marker does.
        if (v >= 304 && !IsLoadAborted() && GetExpectedObjCount() >= 0 &&
            h[kWordObjectCount] != GetExpectedObjCount())
            NoteLoadDamage("HeaderObjectCountDiffers");
    }
    CloseRead();
    ClearBinError();
    // The emptied drawing's total was zero and valid: the loaded objects must be priced anew.
    if (!paste) InvalidatePrice();
    // A load the user cancelled is answered as done; the caller asks IsLoadAbortedByUser.
    return IsLoadAborted() && !gUserCancel ? kLoadAborted : kLoadOk;
}

int32_t LoadCompressed(const char* copy, bool paste, PointValue offset, int32_t refsIncluded,
                       FILE* lent = nullptr)
{
    SetBinFileMode(1);
    if (!OpenRead(copy, lent)) return kLoadUnreadable;
    long length = BinFileLength();
    Header h {};
    if (length < kHeaderSize || !ReadHeader(h)) {
        CloseRead();
        return kLoadTooShort;
    }
    SetBinLoadVersion(h[kWordVersion]);
    if (h[kWordVersion] >= 418 && !CompressedMagic(h)) {
        CloseRead();
        return kLoadNotDrawing;
    }
    if (h[kWordVersion] < 418) {
        CloseRead();
        SetLoadedObjCount(-1);
        return kLoadTooOld;
    }
    CheckPreviewSections(h, length);
    std::string inner = TempName();
    int32_t result = inner.empty() || h[kWordCompressed] == 0
                         ? kLoadUnreadable
                         : ReadCompressedBlockToFile(h[kWordCompressed], length, inner.c_str());
    CloseRead();
    ClearBinError();
    if (result == kLoadOk) {
        if (!IsCompressedDrawingFile(inner.c_str()))
            result = LoadPlain(inner.c_str(), paste, offset, refsIncluded);
        else
            result = kLoadUnreadable;  // a compressed file inside a compressed file
    }
    if (!inner.empty()) RemoveFile(inner.c_str());
    return result;
}

}  // namespace

int32_t LoadDrawingFile(const char* path, int32_t remember)
{
    int64_t size = GetFileSize(path);
    if (size >= 0 && size < kHeaderSize) return kLoadTooShort;
    if (!CanReadFile(path)) return kLoadUnreadable;
    SetLoadFileName(path);
    // The opened drawing's files on other computers wait for the question its open asks.
    ResetNamedFileConsent();
    HoldNamedFileQuestion(1);
    gLoading = 1;
    gLoadSerial++;
    gUserCancel = 0;
    SetLoadCancelled(0);
    ResetLoadCounts();
    SetLoadedObjCount(0);
    std::string copy = TempName();
    int32_t result = kLoadOk;
    if (copy.empty())
        result = kLoadUnreadable;
    else if (!CopyFile(path, copy.c_str()))
        result = kLoadCopyFailed;
    if (result == kLoadOk) {
        Progress(true, "LoadingObjectsTitle");
        bool compressed = IsCompressedDrawingFile(copy.c_str()) != 0;
        // A report that unwinds while reading lands here; the copy and the stream are closed.
        auto status = WithRecoveryPoint([&] {
            result = compressed ? LoadCompressed(copy.c_str(), false, {0, 0}, 1)
                                : LoadPlain(copy.c_str(), false, {0, 0}, 1);
        });
        if (status) {
            CloseOpened();
            AbandonLoad();
            result = kLoadUnreadable;
        }
        Progress(false, nullptr);
        if (gUserCancel && DrawingSlots().newDrawing) DrawingSlots().newDrawing();
    }
    if (!copy.empty()) RemoveFile(copy.c_str());
    if (remember) RemoveStaleSaveFiles(path);
    if (result == kLoadCancelled) {
        SetLoadedObjCount(-1);
        result = kLoadOk;
    }
    if (remember && result == kLoadOk && !IsLoadAborted() && GetLoadedObjCount() >= 0)
        AddRecentFile(CStr(MakeAbsolutePath(path)), 1);
    gLoading = 0;
    RefreshExternalFilesAfterLoad();
    HoldNamedFileQuestion(0);
    return result;
}

namespace {

// The enum table read through without being taken in: its marks, its count and as many
// entries. It follows the objects, so a file cut before its end is cut.
bool EnumTableReads(int32_t at)
{
    BinSeekRead(at);
    if (BinGetByte() != kTagBegin || BinGetByte() != kTagEnumTable ||
        BinGetInt() != kEnumTableMagic)
        return false;
    int32_t n = BinGetInt();
    if (BinEof() || n < 0) return false;
    char name[400];
    for (int32_t i = 0; i < n; ++i) {
        BinGetInt();
        if (!BinGetStrInto(name, sizeof name) || BinEof()) return false;
    }
    return BinGetByte() == kTagEnd && !BinEof() && !BinLastError();
}

// The plain container as LoadPlain reads it: magic and version, the two sections every load
// reads (the objects, the enum table after them) inside the file, and the enum table whole.
int32_t CheckPlain(const char* path)
{
    SetBinFileMode(1);
    if (!OpenRead(path)) return kLoadUnreadable;
    long length = BinFileLength();
    Header h {};
    int32_t result = kLoadOk;
    if (length < kHeaderSize || !ReadHeader(h)) {
        result = kLoadTooShort;
    } else {
        int32_t v = h[kWordVersion];
        auto inside = [&](int32_t at) { return at >= kHeaderSize && at < length; };
        if ((v >= 223 || v < 0) && !PlainMagic(h))
            result = kLoadNotDrawing;
        else if (v < 102)
            result = kLoadTooOld;
        else if (!inside(h[kWordObjects]) || !inside(h[kWordEnumTable]) ||
                 !EnumTableReads(h[kWordEnumTable]))
            result = kLoadDamaged;
    }
    CloseRead();
    ClearBinError();
    return result;
}

// The compressed container: its block unpacked into a temporary file, which must be a plain
// drawing.
int32_t CheckCompressed(const char* path)
{
    SetBinFileMode(1);
    if (!OpenRead(path)) return kLoadUnreadable;
    long length = BinFileLength();
    Header h {};
    bool whole = length >= kHeaderSize && ReadHeader(h);
    int32_t result = kLoadOk;
    if (!whole)
        result = kLoadTooShort;
    else if (h[kWordVersion] >= 418 && !CompressedMagic(h))
        result = kLoadNotDrawing;
    else if (h[kWordVersion] < 418)
        result = kLoadTooOld;
    std::string inner;
    if (result == kLoadOk) {
        inner = TempName();
        if (inner.empty())
            result = kLoadUnreadable;
        else if (h[kWordCompressed] == 0 ||
                 ReadCompressedBlockToFile(h[kWordCompressed], length, inner.c_str()) != kLoadOk)
            result = kLoadDamaged;
    }
    CloseRead();
    ClearBinError();
    if (result == kLoadOk)
        result = IsCompressedDrawingFile(inner.c_str()) || CheckPlain(inner.c_str()) != kLoadOk
                     ? kLoadDamaged
                     : kLoadOk;
    if (!inner.empty()) RemoveFile(inner.c_str());
    return result;
}

}  // namespace

int32_t CheckDrawingFile(const char* path)
{
    int64_t size = path ? GetFileSize(path) : -1;
    if (size < 0 || !CanReadFile(path)) return kLoadUnreadable;
    if (size < kHeaderSize) return kLoadTooShort;
    int32_t result = kLoadOk;
    // A report while reading damaged bytes lands here; the stream is closed.
    auto status = WithRecoveryPoint(
        [&] { result = IsCompressedDrawingFile(path) ? CheckCompressed(path) : CheckPlain(path); });
    if (status) {
        CloseOpened();
        result = kLoadDamaged;
    }
    return result;
}

struct PasteSource {
    std::string path;
    FILE* file = nullptr;
    long size = 0;
    bool compressed = false;
    int32_t root = 0;  // the header's root word (0: the file holds no group)
};

PasteSource* OpenPasteSource(const char* path)
{
    FILE* file = path ? FOpenStd(path, "rb") : nullptr;
    if (!file) return nullptr;
    auto* source = new PasteSource;
    source->path = path;
    source->file = file;
    if (std::fseek(file, 0, SEEK_END) == 0) source->size = std::ftell(file);
    uint8_t bytes[32];
    if (std::fseek(file, 0, SEEK_SET) == 0 &&
        std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes) {
        source->compressed =
            HeaderPasses(bytes, kCompressedMagic1, kCompressedMagic2, 9999, nullptr) != 0;
        source->root =
            static_cast<int32_t>((uint32_t(bytes[28]) << 24) | (uint32_t(bytes[29]) << 16) |
                                 (uint32_t(bytes[30]) << 8) | bytes[31]);
    }
    return source;
}

void ClosePasteSource(PasteSource* source)
{
    if (!source) return;
    FClose(source->file);
    delete source;
}

namespace {

void BeginPaste(const char* path)
{
    SetLoadFileName(path);
    gUserCancel = 0;
    gPasteRoot = nullptr;
    SetLoadCancelled(0);
    ResetLoadCounts();
    SetLoadedObjCount(0);
}

}  // namespace

void PasteFromSource(PasteSource* source, PointValue offset, int32_t refsIncluded)
{
    if (!source) return;
    BeginPaste(source->path.c_str());
    if (source->size < kHeaderSize) {
        SetLoadedObjCount(-1);
        return;
    }
    if (!source->compressed && gPasteWarn && source->root == 0) {
        gPasteWarn = 0;
        const char* answer = ZrDoNoticeRsCaption("ZR", nullptr, "Pasting", "WarningNotClip",
                                                 kNoticeIconWarning, 2, "Yes", "No", "_nil");
        if (answer && std::strcmp(answer, "No") == 0) return;
    }
    const char* path = source->path.c_str();
    int32_t result = kLoadOk;
    HoldNamedFileQuestion(1);
    auto status = WithRecoveryPoint([&] {
        result = source->compressed ? LoadCompressed(path, true, offset, refsIncluded, source->file)
                                    : LoadPlain(path, true, offset, refsIncluded, source->file);
    });
    HoldNamedFileQuestion(0);
    if (status) {
        CloseOpened();
        AbandonLoad();
    }
    if (status || result != kLoadOk) SetLoadedObjCount(-1);
    AskAndRereadNamedFiles();
}

void PasteFile(const char* path, PointValue offset, int32_t refsIncluded, int32_t)
{
    // One open for the whole paste: its size, its header and its records read through it.
    PasteSource* source = OpenPasteSource(path);
    if (!source) {
        BeginPaste(path);
        SetLoadedObjCount(-1);
        return;
    }
    PasteFromSource(source, offset, refsIncluded);
    ClosePasteSource(source);
}
