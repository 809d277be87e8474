// The binding of the exchange library velkdwg.dll: each operation (import, preview, version
// texts, a save of a record tree) loads the library from the program's folder, checks its nine
// entries and its major version, uses it and unloads it again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/dll.h"
#include "kernel/basic/seq.h"
#include "libs/velkdwg/records.h"

class CBlock;
class CRoot;
class CEntBlockRef;

// The program's interface version: major 5, minor 21.
constexpr int32_t kVelkDwgInterfaceVersion = 521;

// Bits of the flags word that the binding sets (the library sets others).
constexpr int32_t kDwgFlagXRefsMissing = 0x1;
constexpr int32_t kDwgFlagRecovered = 0x10;
constexpr int32_t kDwgFlagNoLibrary = 0x80000;
constexpr int32_t kDwgFlagCannotWrite = 0x200000;
constexpr int32_t kDwgFlagCannotRead = 0x800000;

class CVelkDwg {
public:
    CVelkDwg();
    ~CVelkDwg();
    CVelkDwg(const CVelkDwg&) = delete;
    CVelkDwg& operator=(const CVelkDwg&) = delete;

    ZrModule module_ = nullptr;
    int32_t ok_ = 0;
    int32_t (*GetDllVersion_)() = nullptr;
    const char* (*GetDwgVersion_)() = nullptr;
    velkdwg::RootRecord* (*DwgLoad_)(const char* path, int32_t* flags) = nullptr;
    int32_t (*DwgSave_)(const char* path, int32_t* flags, const velkdwg::RootRecord* root,
                        int32_t versionCode, int32_t fileKind) = nullptr;
    void (*DwgFreeData_)(velkdwg::RootRecord* root) = nullptr;
    void (*DwgInit_)() = nullptr;
    void (*DwgUnInit_)() = nullptr;
    int32_t (*DwgGetPreviewData_)(const char* path, velkdwg::PreviewRecord** out) = nullptr;
    void (*DwgFreePreviewData_)(velkdwg::PreviewRecord* record) = nullptr;
    // Not among the nine: a library without it gives no reason for a refused save.
    int32_t (*DwgSaveReason_)() = nullptr;
};

// The library file the binding loads from the program's folder ("velkdwg.dll"); tests point it
// at other builds.
void SetVelkDwgLibraryFile(const char* fileName);

// A buffer of bytes with its length; GetItem outside the buffer answers the first byte.
class CByteBuffer {
public:
    explicit CByteBuffer(int32_t length);
    ~CByteBuffer();
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;
    uint8_t* GetItem(int32_t index);
    int32_t GetLength() const { return length; }

private:
    uint8_t* data;
    int32_t length;
};

// A file's preview: three parts, each null when the library gave none; the second is the
// thumbnail as a packed device-independent bitmap. The holder owns the buffers.
struct DwgPreviewData {
    ~DwgPreviewData();
    CByteBuffer* parts[3] = {nullptr, nullptr, nullptr};
};

// Reads a DWG or DXF file with its external references into the root as one block and places
// it in the model space; null when nothing was read (the flags word says why: 0x80000 no usable
// library, 0x800000 the file could not be read). External references that were found neither
// at their path nor beside the drawing go to `missing` with bit 0x1. The caller clears *flags.
CEntBlockRef* ImportDwgFile(CRoot* root, const char* path, int32_t* flags,
                            std::vector<CBlock*>* missing, double scale);
// Where an external reference lies beside the drawing: the drawing's folder and the reference's
// file name; true when that file can be read.
bool FindXRefBesideDrawing(const char* drawingPath, const char* xrefPath, char* out /* 260 */);
// A save the library answered as written that left no new file behind (beside the library's
// velkdwg::SaveReason codes).
constexpr int32_t kDwgSaveNotThere = 8;
// Writes a tree through the library; the flags word gets 0x200000 unless the target exists
// afterwards, is not empty and was written by this call. True when it was; else *reason (when
// given) says why: a velkdwg::SaveReason or kDwgSaveNotThere.
bool SaveRecordTree(CVelkDwg& binding, const char* path, int32_t* flags,
                    const velkdwg::RootRecord* tree, int32_t versionCode, int32_t fileKind,
                    int32_t* reason = nullptr);
// *out: null, or a new holder of the file's preview parts.
void GetDwgPreview(const char* path, DwgPreviewData** out);

// The library's version as "5.21" (a static buffer, overwritten by each call), null when no
// usable library is there; its version text, empty then; the program's interface version.
const char* GetExchangeDllVersionText();
std::string GetExchangeDwgVersionText();
int32_t GetExchangeInterfaceVersion();
// The library's version number, -1 when no usable library is there.
int32_t GetExchangeDllVersion();

// Texts the binding leaves for the DWG dialogs (null when empty).
strseq* GetExchangeMessages();
void AddExchangeMessage(const char* text);
void ClearExchangeMessages();

// Lets the crash information show the library's versions.
void RegisterDwgExchangeVersions();
