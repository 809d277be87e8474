// External files: objects of a drawing that refer to files kept outside the drawing file (a
// picture, an imported 3D model, a surface texture). One registry knows every such object and,
// per file path, the file's size and time and the objects that use it. It packs the files into
// a drawing archive, unpacks them again and redirects the paths of objects read from an
// unpacked archive to the unpacked copies.
//
// Archive block (at the current offset of the binary stream): int32 t = n + 2 (n file entries),
// int32 k (files stored), n int32 offsets (the first k those of the stored files, the rest 0);
// then per stored file its absolute path (int32 1, string value) and the file as an embedded
// file (byte 5, int32 length, bytes).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kernel/basic/cstr.h"

struct ExternalFileEntry;

class CExternalFile {
public:
    // A non-empty path is made absolute.
    explicit CExternalFile(const char* path);
    // A path that MakeAbsolutePath made absolute already, taken as it is.
    struct AbsolutePath {
        const char* path;
    };
    explicit CExternalFile(AbsolutePath absolute);
    // Leaves the registry.
    virtual ~CExternalFile();
    CExternalFile(const CExternalFile&) = delete;
    CExternalFile& operator=(const CExternalFile&) = delete;

    virtual int LoadExternalFile(void* owner) = 0;  // from the drawing being loaded
    virtual int SaveExternalFile() = 0;
    virtual CExternalFile* CloneExternalFile(void* owner) = 0;
    virtual int64_t GetExternalFileMemSize() = 0;
    virtual void GetExternalFileKey(CStr& key) = 0;  // the object's registry key
    virtual void ApplyExternalFile() = 0;            // hands the current path to the owner
    virtual void EditExternalFile() = 0;             // opens the owner's dialog
    // The extensions of the files this kind of object uses (".bmp;.jpg"): only such files go
    // into an archive, so a drawing naming some other file cannot carry it away. None: never.
    virtual const char* GetExternalFileKinds() const { return nullptr; }

    void GetName(CStr& name) const;  // the file name without folder
    int64_t GetFileSize() const;     // KB, rounded up; 0 when the path is not registered

    CStr path;

private:
    friend struct ExternalFileRegistrar;
    // The registry's first registration of the object, kept here (a drawing's load registers
    // thousands, and a node of the registry's own for each is a heap call more): the key in the
    // registry's table and the file's entry. Further registrations the registry keeps itself.
    const std::string* registeredKey_ = nullptr;
    ExternalFileEntry* registeredFile_ = nullptr;
};

// An external file used by a snapper (its owner).
class CSnapperExternalFile : public CExternalFile {
public:
    CSnapperExternalFile(const char* path, void* owner) : CExternalFile(path), owner_(owner) { }
    int LoadExternalFile(void* owner) override;
    int SaveExternalFile() override;
    int64_t GetExternalFileMemSize() override;
    void GetExternalFileKey(CStr& key) override;
    void* Owner() const { return owner_; }

protected:
    void* owner_;
};

struct ExternalFileEntry {
    CStr path;           // absolute
    int64_t modTime;     // seconds; 0 when the file is missing
    int64_t size;        // bytes; -1 when the file is missing
    uint8_t exists;      // readable when the entry was made
    uint8_t archivable;  // not part of the installed resources
    std::set<CExternalFile*> owners;
};

int RegisterExternalFile(CExternalFile* object);
void UnregisterExternalFile(CExternalFile* object);
// The external-files window refreshed, when registrations during the drawing's load changed it.
void RefreshExternalFilesAfterLoad();
// The object registered under the key, taken out of the registry and handed to the caller (who
// deletes it); null when none.
CExternalFile* UnregisterExternalFileByKey(const char* key);
// Appends every registered object, in the order of their keys; 1 when the list is then not empty.
int ListExternalFilesInUse(std::vector<CExternalFile*>& list);
ExternalFileEntry* FindExternalFileEntry(const char* path);
int GatherArchivableFiles(std::set<CExternalFile*>& objects);
int HasExternalFiles();
void ApplyAllExternalFiles();
void EnableResPathMapping();
void ClearResPathMapping();
void MapResPath(const char* oldPath, const char* newPath);
// The paths an archive written now would hold, in the order written: archivable entries whose
// file exists and is of a kind every owner uses.
std::vector<std::string> ListArchivableFiles();
// The archive block; nothing is written without entries. Answers the number of files stored.
int SaveExternalFiles();
// Unpacks the block into the folder (the user's documents when empty); answers the number of
// files written. Stored names that are not plain file names are skipped and logged.
int LoadExternalFiles(const char* folder, int* replaceAll);
void FreeExternalFileRegistry();

// A stored name that may be written into the unpacking folder: no folder parts, no drive, not
// "." or "..", no device name, no character a file name cannot hold, at most 255 characters.
bool IsPlainArchiveFileName(const char* name);

// Later modules register here; with nothing registered no drawing is being loaded, owners have
// no class name and there is no external-files window to refresh.
struct ExternalFilesHooks {
    int32_t (*isLoadingDrawing)();
    const char* (*loadFileName)();
    const char* (*ownerClassName)(void* owner);
    void (*refreshWindow)();
};
void SetExternalFilesHooks(const ExternalFilesHooks& hooks);
const ExternalFilesHooks& GetExternalFilesHooks();
