// External files registry and the archive block of external files. An archive comes from
// somewhere else: its stored paths only lend a file name, and only a plain one; everything the
// block's table says is checked against the file before it is followed.
#include "kernel/core/externalfiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"

// Keeps one process-wide registry of the objects that refer to outside files, with one shared
// entry per path holding the file's size, time and owners. Registering an object claims its key,
// may redirect its path while a drawing loads, and joins it to the path's entry. Unregistering
// works from the registrations recorded for the object, and an entry goes with its last owner.
// Saving writes an offset table followed by the files; loading checks that table, unpacks the
// files and maps each old path to its new one. The mapping acts only when an object registers
// during a load, so unpacking has to come before the drawing's objects are read.
ZR_SOURCE_NAME("kernel/core/externalfiles");

namespace {

// Keys and paths in their byte order, compared eight bytes at a time: the keys of a drawing's
// users share their first ten or so bytes (the owners' addresses), the paths all but the file
// name, and the inlined byte compare that stands for the C library's call is slow.
struct TextLess {
    using is_transparent = void;
    static uint64_t Word(const char* at)
    {
        uint64_t w;
        // Copied instead of read through a cast pointer, because the text may start at any
        // address.
        std::memcpy(&w, at, sizeof w);
        return w;
    }
    bool operator()(std::string_view a, std::string_view b) const
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            const uint64_t x = Word(a.data() + i), y = Word(b.data() + i);
            // On a little-endian machine the first character lands in the lowest byte, so the swap
            // makes it weigh most. Unswapped, "az" would load as 0x7a61 and "ba" as 0x6162, and
            // "ba" would wrongly sort first.
            if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
        }
        // The last bytes, fewer than eight, compare as unsigned so that characters from 128 up
        // sort after ASCII, just as they do in the word compare above.
        for (; i < n; ++i)
            if (a[i] != b[i])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        // With a common beginning the shorter text comes first, "ab" before "abc". Equal texts
        // answer false, which std::map needs to recognise a duplicate.
        return a.size() < b.size();
    }
};

using ObjectTable = std::map<std::string, CExternalFile*, TextLess>;

// Where an object was entered: its key's place and its file's entry (which lives while it has
// owners).
struct Registration {
    // Erasing other keys leaves a std::map iterator valid, so it can be kept until this key goes.
    ObjectTable::iterator key;
    ExternalFileEntry* file;
};

// The files table owns its entries, but objects are held by plain pointer. An object therefore has
// to leave the registry before it dies, which its destructor sees to.
struct Registry {
    // Found by a path's or a key's text as it is, without a string made for the search.
    std::map<std::string, std::unique_ptr<ExternalFileEntry>, TextLess> files;
    // One object per key: a second registration under a key in use is refused.
    ObjectTable objects;
    // Each object's registrations, so that letting one go never walks the whole registry (a
    // drawing of thousands of textured objects is closed or read without that): the first one in
    // the object itself, any further ones here.
    std::multimap<CExternalFile*, Registration> registered;
    // Old path to new path, matched as exact text.
    std::map<std::string, std::string, TextLess> pathMapping;
    // When set, a path without a mapping is also redirected during a load, to the loaded drawing's
    // side.
    bool mapping = false;
};

// A target of 260 characters or more is refused, so 259 is the longest, as with the Windows
// MAX_PATH that counts the closing null.
constexpr size_t kPathLimit = 260;
constexpr size_t kNameLimit = 255;

Registry* gRegistry = nullptr;
// Makes the unregister functions return at once while the whole registry is torn down, since the
// destructor of each deleted object calls one.
bool gFreeing = false;
ExternalFilesHooks gHooks = {};

// Created on first use. Callers test for null, which means there was no memory for it.
Registry* GetExternalFileRegistry()
{
    if (!gRegistry) gRegistry = new (std::nothrow) Registry;
    return gRegistry;
}

// A refresh was asked for during a load and is still owed; RefreshExternalFilesAfterLoad pays it.
bool gRefreshDue = false;

// A drawing's load registers thousands of objects: the window is refreshed once, after it.
void Refresh()
{
    if (!gHooks.refreshWindow) return;
    if (gHooks.isLoadingDrawing && gHooks.isLoadingDrawing()) {
        gRefreshDue = true;
        return;
    }
    gRefreshDue = false;
    gHooks.refreshWindow();
}

std::string Lower(const char* text)
{
    std::string s = text ? text : "";
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // unsigned cast.
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsInSeparator(const std::string& s)
{
    return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

// Files that are part of the installed resources never travel with an archive.
bool IsArchivable(const char* path)
{
    std::string home = MakeAbsolutePath(GetHomeDir());
    // The closing separator keeps a sibling folder from matching: without it the home "C:\ZR"
    // would also claim "C:\ZRold\a.bmp".
    if (!EndsInSeparator(home)) home += '\\';
    std::string lower = Lower(path);
    bool inHome = lower.compare(0, home.size(), Lower(home.c_str())) == 0;
    std::string p = path;
    bool inRes = p.find("\\res\\") != std::string::npos || p.find("\\RES\\") != std::string::npos ||
                 p.find("\\Res\\") != std::string::npos;
    // Only a file that is both under the home folder and in a res folder stays out. A picture
    // elsewhere under home, or in some other program's res folder, may travel.
    return !inHome || !inRes;
}

ExternalFileEntry* MakeEntry(Registry* r, const char* path)
{
    auto entry = std::make_unique<ExternalFileEntry>();
    entry->path = path;
    // The permission test comes first, so a path it refuses is never probed for reading.
    entry->exists = MayReadNamedFile(path) && CanReadFile(path) ? 1 : 0;
    entry->modTime = entry->exists ? GetFileMTime(path) : 0;
    entry->size = entry->exists ? ::GetFileSize(path) : -1;
    entry->archivable = IsArchivable(path) ? 1 : 0;
    // Taken before the move, which leaves the unique_ptr empty.
    ExternalFileEntry* raw = entry.get();
    r->files[path] = std::move(entry);
    return raw;
}

// The extension (lower case, with its dot) is among the kinds, a list like ".bmp;.jpg".
bool IsOfKind(const std::string& path, const char* kinds)
{
    // An object that names no kinds lets no file through.
    if (!kinds) return false;
    size_t sep = path.find_last_of("/\\");
    size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: "C:\a.b\file" has no extension.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return false;
    std::string ext = Lower(path.c_str() + dot);
    std::string list = Lower(kinds);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        // Compares a whole list item, so ".jp" does not match ".jpg".
        if (list.compare(start, end - start, ext) == 0) return true;
        // After the last item end equals the list's size, so start passes it and the loop stops.
        start = end + 1;
    }
    return false;
}

}  // namespace

// The registrations an object keeps of its own.
struct ExternalFileRegistrar {
    static bool IsRegistered(const Registry* r, const CExternalFile* object)
    {
        return object->registeredFile_ || r->registered.count(const_cast<CExternalFile*>(object));
    }

    static void Record(Registry* r, CExternalFile* object, ObjectTable::iterator key,
                       ExternalFileEntry* file)
    {
        if (object->registeredFile_) {
            r->registered.emplace(object, Registration {key, file});
            return;
        }
        // The address of the map's own key string. Map nodes do not move, so it stays good until
        // that key is erased.
        object->registeredKey_ = &key->first;
        object->registeredFile_ = file;
    }

    static void Forget(Registry* r, CExternalFile* object)
    {
        // The entries of the paths it registered with, whatever its path is now; each let go
        // once all its registrations are gone, since two may share an entry.
        ExternalFileEntry* files[1] = {nullptr};
        std::vector<ExternalFileEntry*> more;
        auto keep = [&](ExternalFileEntry* file) {
            if (files[0] == file || std::find(more.begin(), more.end(), file) != more.end()) return;
            if (!files[0])
                files[0] = file;
            else
                more.push_back(file);
        };
        if (object->registeredFile_) {
            // Only the key's text is at hand here, so the place is looked up again. Erasing it
            // destroys the string registeredKey_ points to, which is why the pointer is cleared
            // right after.
            auto key = r->objects.find(*object->registeredKey_);
            if (key != r->objects.end()) r->objects.erase(key);
            keep(object->registeredFile_);
            object->registeredKey_ = nullptr;
            object->registeredFile_ = nullptr;
        }
        auto [from, to] = r->registered.equal_range(object);
        for (auto it = from; it != to; ++it) {
            r->objects.erase(it->second.key);
            keep(it->second.file);
        }
        // Removed only after the loop, which still reads these registrations.
        r->registered.erase(from, to);
        if (files[0]) more.insert(more.begin(), files[0]);
        for (ExternalFileEntry* file : more) {
            file->owners.erase(object);
            if (file->owners.empty()) {
                auto found = r->files.find(std::string_view(file->path));
                // Destroys the entry behind file, so file must not be used after this.
                if (found != r->files.end()) r->files.erase(found);
            }
        }
        Refresh();
    }
};

namespace {

std::string FileNameOf(const char* path)
{
    std::string p = path ? path : "";
    size_t sep = p.find_last_of("/\\");
    return sep == std::string::npos ? p : p.substr(sep + 1);
}

void LogSkipped(const char* what, const char* path)
{
    std::string text = ZrFormat("LoadExternalFiles: %s skipped (%s)", path, what);
    // The text is passed as an argument, not as the format, so a percent sign in a path prints as
    // it is.
    zprintf("%s\n", text.c_str());
    ZrLogLine(kZrSourceName, __LINE__, text.c_str());
}

// The resource text with its "%s" replaced by the argument (the text is never a format).
std::string FillIn(const char* text, const char* argument)
{
    std::string s = text ? text : "";
    size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, argument);
    return s.substr(0, 399);
}

// Expects the stream at a stored file's path and reads the path, then the file. Answers 1 when the
// file was written and 0 when it was skipped or refused.
int ExtractExternalFile(const char* folder, int* replaceAll)
{
    CStr stored;
    stored.BinLoad();
    // The stored folder is dropped here, "C:\pics\wall.bmp" becoming "wall.bmp"; the target folder
    // comes from the caller or the user's documents.
    std::string name = FileNameOf(stored);
    if (!IsPlainArchiveFileName(name.c_str())) {
        LogSkipped("not a plain file name", stored);
        return 0;
    }
    std::string target;
    if (folder && *folder) {
        target = folder;
    } else {
        char personal[260];
        target = ExpandPathVars(personal, "$ZR_SF_PERSONAL");
    }
    if (!EndsInSeparator(target)) target += '/';
    target += name;
    if (target.size() >= kPathLimit) {
        LogSkipped("a path too long for the folder", stored);
        return 0;
    }
    target = MakeAbsolutePath(target.c_str());

    bool skip = false;
    if (!*replaceAll && CanReadFile(target.c_str())) {
        std::string text = FillIn(GetRs("ZR", "ReplaceExistingFile"), target.c_str());
        const char* answer =
            DoNoticeCaption("ZR", GetRs("ZR", "ConfirmFileReplaceTitle"), text.c_str(),
                            kNoticeIconQuestion, 1, "Yes", "ReplaceAll", "No");
        if (answer && strcmp(answer, "No") == 0) skip = true;
        // Written through the caller's pointer, so the answer holds for the remaining files of the
        // load as well.
        if (answer && strcmp(answer, "ReplaceAll") == 0) *replaceAll = 1;
    }
    int written = skip ? 0 : BinGetFile(CStr(target.c_str()));
    // Mapped even when the user kept the existing file, so objects naming the stored path use that
    // copy. The old path is made absolute because registration looks it up as exact text.
    if (CanReadFile(target.c_str())) MapResPath(MakeAbsolutePath(stored), target.c_str());
    return written ? 1 : 0;
}

}  // namespace

// ---- Objects ----

CExternalFile::CExternalFile(const char* p) : path(p && *p ? MakeAbsolutePath(p) : nullptr) { }

CExternalFile::CExternalFile(AbsolutePath absolute) : path(absolute.path) { }

CExternalFile::~CExternalFile() { UnregisterExternalFile(this); }

void CExternalFile::GetName(CStr& name) const { name = FileNameOf(path).c_str(); }

int64_t CExternalFile::GetFileSize() const
{
    ExternalFileEntry* entry = FindExternalFileEntry(path);
    if (!entry) {
        zprintf("CExternalFile::GetFileSize - file not registerd!\n..this %#llx, path '%s'\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)),
                static_cast<const char*>(path));
        return 0;
    }
    // Rounds up: 1 byte and 1024 bytes both give 1, 1025 gives 2. The -1 of a missing file gives
    // 0.
    return entry->size <= 0 ? 0 : (entry->size + 1023) / 1024;
}

int CSnapperExternalFile::LoadExternalFile(void* owner)
{
    // Set before registering, since the key is built from the owner.
    owner_ = owner;
    path.BinLoad();
    return RegisterExternalFile(this);
}

int CSnapperExternalFile::SaveExternalFile()
{
    path.BinSave();
    return 1;
}

int64_t CSnapperExternalFile::GetExternalFileMemSize()
{
    return static_cast<int64_t>(strlen(path)) + 1 + 12;
}

// The key is the owner's address and class name, for example "0x1a2b40 Wall". Two objects with the
// same owner thus share a key, and the second cannot register while the first is in.
void CSnapperExternalFile::GetExternalFileKey(CStr& key)
{
    const char* className = owner_ && gHooks.ownerClassName ? gHooks.ownerClassName(owner_) : "";
    char text[200];
    mSafeSPrintf(text, "%#llx %s",
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(owner_)),
                 className ? className : "");
    key = text;
}

// ---- Registry ----

void SetExternalFilesHooks(const ExternalFilesHooks& hooks) { gHooks = hooks; }
const ExternalFilesHooks& GetExternalFilesHooks() { return gHooks; }

// Answers 1 when the object was entered and 0 when it is null, its key is taken or there is no
// registry. A refused object keeps its path unchanged.
int RegisterExternalFile(CExternalFile* object)
{
    Registry* r = GetExternalFileRegistry();
    if (!r || !object) return 0;
    CStr key;
    object->GetExternalFileKey(key);
    // Keys made one after the other mostly follow the last one (the owners' addresses grow as
    // a drawing is read): the table's end is tried first.
    const size_t before = r->objects.size();
    auto named = r->objects.try_emplace(r->objects.end(), static_cast<const char*>(key), object);
    // try_emplace with a hint returns only a place, not whether it inserted; an unchanged size
    // means the key was already there.
    if (r->objects.size() == before) return 0;
    if (gHooks.isLoadingDrawing && gHooks.isLoadingDrawing()) {
        auto mapped = r->pathMapping.find(std::string_view(object->path));
        if (mapped != r->pathMapping.end()) {
            object->path = mapped->second.c_str();
        } else if (r->mapping && gHooks.loadFileName) {
            // Without a mapping, the path becomes the object's file name under a folder derived
            // from the loaded drawing's file name.
            char folder[260];
            std::string moved = ModifyFileName(folder, gHooks.loadFileName(), "h");
            if (!EndsInSeparator(moved)) moved += '/';
            moved += FileNameOf(object->path);
            object->path = MakeAbsolutePath(moved.c_str());
        }
    }
    // Read only after any redirection, so that the entry is made for the final path.
    const char* path = object->path;
    auto found = r->files.find(std::string_view(path));
    ExternalFileEntry* entry = found != r->files.end() ? found->second.get() : MakeEntry(r, path);
    // A set, so an object registered twice with one path counts as a single owner.
    entry->owners.insert(entry->owners.end(), object);
    ExternalFileRegistrar::Record(r, object, named, entry);
    Refresh();
    return 1;
}

void RefreshExternalFilesAfterLoad()
{
    if (!gRefreshDue) return;
    gRefreshDue = false;
    if (gHooks.refreshWindow) gHooks.refreshWindow();
}

// Does nothing for an object that was never registered, which lets the destructor call it for
// every object.
void UnregisterExternalFile(CExternalFile* object)
{
    if (gFreeing || !gRegistry || !object) return;
    if (ExternalFileRegistrar::IsRegistered(gRegistry, object))
        ExternalFileRegistrar::Forget(gRegistry, object);
}

CExternalFile* UnregisterExternalFileByKey(const char* key)
{
    if (gFreeing || !gRegistry || !key) return nullptr;
    auto found = gRegistry->objects.find(std::string_view(key));
    if (found == gRegistry->objects.end()) return nullptr;
    // Fetched before Forget, which erases this table entry and every other registration of the
    // object.
    CExternalFile* object = found->second;
    ExternalFileRegistrar::Forget(gRegistry, object);
    return object;
}

int ListExternalFilesInUse(std::vector<CExternalFile*>& list)
{
    if (Registry* r = GetExternalFileRegistry())
        for (const auto& pair : r->objects) list.push_back(pair.second);
    return list.empty() ? 0 : 1;
}

ExternalFileEntry* FindExternalFileEntry(const char* path)
{
    Registry* r = GetExternalFileRegistry();
    if (!r || !path) return nullptr;
    auto found = r->files.find(std::string_view(path));
    return found == r->files.end() ? nullptr : found->second.get();
}

int GatherArchivableFiles(std::set<CExternalFile*>& objects)
{
    Registry* r = GetExternalFileRegistry();
    if (!r) return 0;
    for (const auto& [path, entry] : r->files)
        if (entry->archivable) objects.insert(entry->owners.begin(), entry->owners.end());
    return objects.empty() ? 0 : 1;
}

int HasExternalFiles()
{
    Registry* r = GetExternalFileRegistry();
    return r && !r->files.empty() ? 1 : 0;
}

void ApplyAllExternalFiles()
{
    Registry* r = GetExternalFileRegistry();
    if (!r) return;
    // The pointers are copied first, because an ApplyExternalFile override may register or
    // unregister objects and so change the table being walked.
    std::vector<CExternalFile*> objects;
    for (const auto& pair : r->objects) objects.push_back(pair.second);
    for (CExternalFile* object : objects) object->ApplyExternalFile();
}

void EnableResPathMapping()
{
    if (Registry* r = GetExternalFileRegistry()) r->mapping = true;
}

void ClearResPathMapping()
{
    if (Registry* r = GetExternalFileRegistry()) {
        r->mapping = false;
        r->pathMapping.clear();
    }
}

void MapResPath(const char* oldPath, const char* newPath)
{
    Registry* r = GetExternalFileRegistry();
    if (!r || !oldPath || !newPath) return;
    // The first mapping of a path stays; a later one for the same path is ignored.
    r->pathMapping.emplace(oldPath, newPath);
}

std::vector<std::string> ListArchivableFiles()
{
    std::vector<std::string> list;
    Registry* r = GetExternalFileRegistry();
    if (!r) return list;
    for (const auto& [path, entry] : r->files) {
        // Readability is tested again now; the entry's own flag dates from its creation.
        if (!entry->archivable || !CanReadFile(path.c_str())) continue;
        // One owner that does not accept the extension keeps the file out. The test for no owners
        // is needed because all_of is true for an empty set.
        bool kinds =
            !entry->owners.empty() &&
            std::all_of(entry->owners.begin(), entry->owners.end(), [&path](CExternalFile* owner) {
                return IsOfKind(path, owner->GetExternalFileKinds());
            });
        if (kinds) list.push_back(path);
    }
    return list;
}

int SaveExternalFiles()
{
    Registry* r = GetExternalFileRegistry();
    if (!r || r->files.empty()) return 0;
    const int32_t n = static_cast<int32_t>(r->files.size());
    std::vector<std::string> list = ListArchivableFiles();
    for (const std::string& path : list) zprintf("  archive: %s\n", path.c_str());

    long table = BinTell();
    // The table has a slot for each entry, stored or not, so its length is fixed before it is
    // known how many files go in. Three entries with two stored end up as 5, 2, a, b, 0.
    BinPutInt(n + 2);
    BinPutInt(0);
    for (int32_t i = 0; i < n; ++i) BinPutInt(0);
    std::vector<int32_t> offsets;
    for (const std::string& path : list) {
        long at = BinTell();
        // Offsets are 32-bit: once the stream has grown past that range, this file and the ones
        // after it are left out.
        if (at < 0 || at > INT32_MAX) break;
        offsets.push_back(static_cast<int32_t>(at));
        CStr(path.c_str()).BinSave();
        BinPutFile(CStr(path.c_str()));
    }
    long end = BinTell();
    // Steps over the first number, which is already right, and fills in the count and the offsets
    // over the zeros.
    BinSeekWrite(table + 4);
    BinPutInt(static_cast<int32_t>(offsets.size()));
    for (int32_t offset : offsets) BinPutInt(offset);
    // Back to the end, so that whatever is written next follows the stored files.
    BinSeekWrite(end);
    return static_cast<int>(offsets.size());
}

int LoadExternalFiles(const char* folder, int* replaceAll)
{
    int replaceFlag = 0;
    if (!replaceAll) replaceAll = &replaceFlag;
    long length = BinFileLength();
    int32_t t = BinGetInt();
    if (BinEof() || t < 2) return 0;
    BinGetInt();  // the number of files stored; the offsets tell it again
    long at = BinTell();
    int64_t n = int64_t(t) - 2;
    // Dividing the bytes left avoids an overflowing product and bounds the allocation below: a
    // length of 100 with the table at 8 allows at most 23 offsets.
    if (at < 0 || length < 0 || n > (length - at) / 4) {
        LogSkipped("a table longer than the file", "the archive's file table");
        return 0;
    }
    std::vector<int32_t> offsets(static_cast<size_t>(n));
    // All offsets are read before any is followed, since each seek moves the stream away from the
    // table.
    for (int32_t& offset : offsets) offset = BinGetInt();
    int count = 0;
    for (int32_t offset : offsets) {
        // Zero marks a slot for which no file was stored.
        if (offset == 0) continue;
        if (offset < 0 || offset >= length) {
            LogSkipped("an offset outside the file", "a stored file");
            continue;
        }
        BinSeekRead(offset);
        count += ExtractExternalFile(folder, replaceAll);
    }
    return count;
}

void FreeExternalFileRegistry()
{
    if (!gRegistry) return;
    Registry* r = gRegistry;
    gFreeing = true;
    // A set, so that an object registered under several keys is deleted once. The registry deletes
    // the objects themselves here, not just its records of them.
    std::set<CExternalFile*> objects;
    for (const auto& pair : r->objects) objects.insert(pair.second);
    for (CExternalFile* object : objects) delete object;
    gFreeing = false;
    gRegistry = nullptr;
    delete r;
}

bool IsPlainArchiveFileName(const char* name)
{
    if (!name || !*name || strlen(name) > kNameLimit) return false;
    std::string s = name;
    if (s == "." || s == "..") return false;
    // The colon shuts out drive letters, and the separators shut out folders.
    for (unsigned char c : s)
        if (c < 32 || strchr("/\\:*?\"<>|", c)) return false;
    // Windows drops trailing dots and blanks, which would turn "nul." into a device.
    if (s.back() == '.' || s.back() == ' ') return false;
    // Windows takes a device name with any extension for the device, so only the part before the
    // first dot counts: "NUL.txt" gives "nul", and "con .bmp" gives "con" once its blank is
    // dropped.
    std::string base = Lower(s.substr(0, s.find('.')).c_str());
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static const char* const devices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (const char* device : devices)
        if (base == device) return false;
    // Refuses com0 to com9 and lpt0 to lpt9; the length test lets "com10" and "comx" through.
    if (base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
        base[3] >= '0' && base[3] <= '9')
        return false;
    return true;
}
