#include "kernel/custom/dwgdirect/velkdwg.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/folder.h"
#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/custom/crashinfo.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/root.h"

ZR_SOURCE_NAME("kernel/custom/dwgdirect/velkdwg");

namespace {

std::string& LibraryFile()
{
    static std::string file = "velkdwg.dll";
    return file;
}

strseq* gMessages = nullptr;

// A library taken once stays loaded until the program ends: each unload of the codec's library
// leaves behind the thread slot its first error took, and after about a thousand imports that
// failed the next failure found none and ended the program.
void PinLibrary()
{
    static std::set<std::string>* pinned = new std::set<std::string>;
    if (!pinned->insert(LibraryFile()).second) return;
    if (!ZrLoadProgramLibrary(LibraryFile().c_str())) pinned->erase(LibraryFile());
}

}  // namespace

void SetVelkDwgLibraryFile(const char* fileName)
{
    LibraryFile() = fileName ? fileName : "velkdwg.dll";
}

CVelkDwg::CVelkDwg()
{
    ZrClearLastError();
    // Only the program's own copy: a file of that name in the current folder is never taken.
    module_ = ZrLoadProgramLibrary(LibraryFile().c_str());
    if (!module_) {
        ZrLogLastError("CVelkDwg - LoadLibrary failed for velkdwg.dll\n");
        ok_ = 0;
        return;
    }
    GetDllVersion_ = ZrGetFunction<decltype(GetDllVersion_)>(module_, "GetDllVersion");
    GetDwgVersion_ = ZrGetFunction<decltype(GetDwgVersion_)>(module_, "GetDwgVersion");
    DwgLoad_ = ZrGetFunction<decltype(DwgLoad_)>(module_, "DwgLoad");
    DwgSave_ = ZrGetFunction<decltype(DwgSave_)>(module_, "DwgSave");
    DwgFreeData_ = ZrGetFunction<decltype(DwgFreeData_)>(module_, "DwgFreeData");
    DwgInit_ = ZrGetFunction<decltype(DwgInit_)>(module_, "DwgInit");
    DwgUnInit_ = ZrGetFunction<decltype(DwgUnInit_)>(module_, "DwgUnInit");
    DwgGetPreviewData_ = ZrGetFunction<decltype(DwgGetPreviewData_)>(module_, "DwgGetPreviewData");
    DwgFreePreviewData_ =
        ZrGetFunction<decltype(DwgFreePreviewData_)>(module_, "DwgFreePreviewData");
    DwgSaveReason_ = ZrGetFunction<decltype(DwgSaveReason_)>(module_, "DwgSaveReason");
    ok_ = GetDllVersion_ && GetDwgVersion_ && DwgLoad_ && DwgSave_ && DwgFreeData_ && DwgInit_ &&
          DwgUnInit_ && DwgGetPreviewData_ && DwgFreePreviewData_;
    const int32_t version = GetDllVersion_ ? GetDllVersion_() : -1;
    if (!ok_) {
        ZrFreeLibrary(module_);
        module_ = nullptr;
        ZrLogLine(kZrSourceName, 111, "CVelkDwg - ZrGetFunctionAddress failed\n");
        ZrLogLine(
            kZrSourceName, 111,
            ZrFormat("Dll version %d, DT version %d\n", version, kVelkDwgInterfaceVersion).c_str());
        return;
    }
    if (version / 100 == kVelkDwgInterfaceVersion / 100) {
        PinLibrary();
        return;
    }
    ZrFreeLibrary(module_);
    module_ = nullptr;
    ok_ = 0;
    char text[500];
    const char* format = GetRs("ZR", "VelkDwgMajorVersionConflict");
    mSafeSPrintf(text, format ? format : "%.2f %.2f", version / 100.0,
                 kVelkDwgInterfaceVersion / 100.0);
    AddExchangeMessage(text);
    ZrLogLine(kZrSourceName, 131, "CVelkDwg - major version conflict!\n");
    ZrLogLine(
        kZrSourceName, 131,
        ZrFormat("Dll version %d, DT version %d\n", version, kVelkDwgInterfaceVersion).c_str());
}

CVelkDwg::~CVelkDwg()
{
    if (module_) ZrFreeLibrary(module_);
    module_ = nullptr;
}

// ---- previews ----

CByteBuffer::CByteBuffer(int32_t n)
    : data(new uint8_t[size_t(n > 0 ? n : 1)]()), length(n > 0 ? n : 0)
{
}

CByteBuffer::~CByteBuffer() { delete[] data; }

uint8_t* CByteBuffer::GetItem(int32_t index)
{
    return index < 0 || index >= length ? data : data + index;
}

DwgPreviewData::~DwgPreviewData()
{
    for (CByteBuffer* part : parts) delete part;
}

void GetDwgPreview(const char* path, DwgPreviewData** out)
{
    *out = nullptr;
    CVelkDwg binding;
    if (!binding.ok_) return;
    velkdwg::PreviewRecord* record = nullptr;
    binding.DwgGetPreviewData_(path, &record);
    if (record && (record->parts[0] || record->parts[1] || record->parts[2])) {
        auto holder = std::make_unique<DwgPreviewData>();
        for (int i = 0; i < 3; i++) {
            const velkdwg::PreviewPart* part = record->parts[i];
            if (!part) continue;
            // A part with a negative count or no bytes comes over empty.
            const int32_t n = part->data && part->length > 0 ? part->length : 0;
            auto* buffer = new CByteBuffer(n);
            holder->parts[i] = buffer;
            for (int32_t k = 0; k < n; k++) *buffer->GetItem(k) = part->data[k];
        }
        *out = holder.release();
    }
    binding.DwgFreePreviewData_(record);
}

// ---- import ----

bool FindXRefBesideDrawing(const char* drawingPath, const char* xrefPath, char* out)
{
    char folder[kPathBufSize], name[kPathBufSize];
    ModifyFileName(folder, drawingPath, "h");
    ModifyFileName(name, xrefPath, "t");
    out[0] = 0;
    const char* parts[] = {folder, "\\", name};
    for (const char* part : parts) {
        const size_t have = strlen(out), add = strlen(part);
        if (have + add >= kPathBufSize) {
            strncat(out, part, kPathBufSize - 1 - have);
            zprintf("mSafeStrCat: buffer overwrite, size %d written '%s'\n", int(kPathBufSize),
                    out);
            return false;
        }
        strcat(out, part);
    }
    return CanReadFile(out);
}

namespace {

void LoadXRefs(CVelkDwg& binding, CRoot* root, const std::vector<CBlock*>& found)
{
    for (CBlock* xref : found) {
        const char* path = xref->GetXRefPath();
        if (!path) continue;
        int32_t flags = 0;  // what the library says of a reference is not passed on
        velkdwg::RootRecord* tree = binding.DwgLoad_(path, &flags);
        if (!tree) continue;
        CBlock* block = nullptr;
        DwgFileIdentity file {path, GetFileSize(path), GetFileMTime(path)};
        if (root->LoadAsBlock(*tree, &block, root->GetScale(), &file) && block)
            root->AddBlockReference(xref, block->GetHandle());
        binding.DwgFreeData_(tree);
    }
}

}  // namespace

CEntBlockRef* ImportDwgFile(CRoot* root, const char* path, int32_t* flags,
                            std::vector<CBlock*>* missing, double scale)
{
    // A file that cannot be read says so, so that the dialog tells the user.
    if (!path || !CanReadFile(path)) {
        *flags |= kDwgFlagCannotRead;
        return nullptr;
    }
    CVelkDwg binding;
    if (!binding.ok_) {
        zprintf("Failed to initialize velkdwg dll\n");
        *flags = kDwgFlagNoLibrary;
        return nullptr;
    }
    velkdwg::RootRecord* tree = binding.DwgLoad_(path, flags);
    if (!tree) return nullptr;
    DwgFileIdentity file {path, GetFileSize(path), GetFileMTime(path)};
    CEntBlockRef* ref = nullptr;
    try {
        ref = root->InsertRecordTree(*tree, scale, &file);
    } catch (...) {
        binding.DwgFreeData_(tree);
        throw;
    }
    binding.DwgFreeData_(tree);
    std::vector<CBlock*> xrefs, found;
    root->ListXRefBlocks(&xrefs);
    for (CBlock* block : xrefs) {
        const char* xrefPath = block->GetXRefPath();
        zprintf("XRef! (%s)\n", xrefPath);
        // Where the drawing says it is (on another computer only once the user agreed), else its
        // name beside the drawing.
        char named[kPathBufSize], beside[kPathBufSize];
        if (ResolveNamedFile(xrefPath, path, named) && CanReadFile(named)) {
            block->SetXRef(named);
            found.push_back(block);
        } else if (FindXRefBesideDrawing(path, xrefPath, beside)) {
            block->SetXRef(beside);
            found.push_back(block);
        } else {
            if (missing) missing->push_back(block);
            *flags |= kDwgFlagXRefsMissing;
        }
    }
    LoadXRefs(binding, root, found);
    return ref;
}

// ---- export ----

bool SaveRecordTree(CVelkDwg& binding, const char* path, int32_t* flags,
                    const velkdwg::RootRecord* tree, int32_t versionCode, int32_t fileKind,
                    int32_t* reason)
{
    int32_t ignored = 0;
    if (!reason) reason = &ignored;
    *reason = velkdwg::kSaveWritten;
    if (!binding.ok_ || !tree || !path) {
        *flags |= kDwgFlagCannotWrite;
        *reason = velkdwg::kSaveRefused;
        return false;
    }
    ZrFileStamp before, after;
    const bool existed = ZrGetFileStamp(path, &before);
    const int32_t answered = binding.DwgSave_(path, flags, tree, versionCode, fileKind);
    const int32_t told = binding.DwgSaveReason_ ? binding.DwgSaveReason_() : 0;
    // The library's answer is not enough: the file must be there, hold something and be new.
    const bool written =
        ZrGetFileStamp(path, &after) && after.size > 0 && (!existed || !(after == before));
    if (written) return true;
    *flags |= kDwgFlagCannotWrite;
    if (answered && told == velkdwg::kSaveWritten)
        *reason = kDwgSaveNotThere;
    else
        *reason = told > velkdwg::kSaveWritten && told <= velkdwg::kSaveRefused
                      ? told
                      : int32_t(velkdwg::kSaveRefused);
    return false;
}

// ---- version texts ----

int32_t GetExchangeDllVersion()
{
    CVelkDwg binding;
    return binding.ok_ ? binding.GetDllVersion_() : -1;
}

const char* GetExchangeDllVersionText()
{
    static char text[100];
    CVelkDwg binding;
    if (!binding.ok_) return nullptr;
    const int32_t v = binding.GetDllVersion_();
    if (snprintf(text, sizeof text, "%d.%02d", v / 100, v % 100) < 0)
        zprintf("mSafeSPrintf: buffer overwrite, size %d written '%s'\n", int(sizeof text), text);
    return text;
}

std::string GetExchangeDwgVersionText()
{
    CVelkDwg binding;
    if (!binding.ok_) return std::string();
    const char* text = binding.GetDwgVersion_();
    return text ? std::string(text) : std::string();
}

int32_t GetExchangeInterfaceVersion() { return kVelkDwgInterfaceVersion; }

// ---- messages ----

strseq* GetExchangeMessages() { return gMessages; }

void AddExchangeMessage(const char* text)
{
    if (!text || !*text) return;
    if (!gMessages) gMessages = NewStrSeq(1);
    AppendStrSeq(gMessages, text);
}

void ClearExchangeMessages()
{
    if (gMessages) DeleteStrSeq(gMessages);
    gMessages = nullptr;
}

// ---- crash information ----

namespace {
CStr DwgVersionText() { return CStr(GetExchangeDwgVersionText().c_str()); }
}  // namespace

void RegisterDwgExchangeVersions()
{
    CrashInfoSources sources = GetCrashInfoSources();
    sources.dwgBindingVersion = DwgVersionText;
    sources.dwgLibraryVersion = GetExchangeDllVersion;
    SetCrashInfoSources(sources);
}
