// A folder and everything in it, copied (over what is there) or removed with the system's own
// calls. Under Wine each call of the standard library's tree walk (a status of each file, then
// the copy or the removal) is a round trip to the server of its own: the same trees take about
// half the processor time this way. Wide names, so that no name is lost to the code page.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace filetree {

// The file's bytes only, as the standard library copies them: the copy is new (made now, not
// read-only), so that whatever the program compares with a file's time sees a file made now.
inline bool CopyFileBytes(const std::wstring& from, const std::wstring& to)
{
    HANDLE in = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    HANDLE out = CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = out != INVALID_HANDLE_VALUE;
    static thread_local std::vector<char> buffer(1 << 20);
    while (ok) {
        DWORD got = 0, put = 0;
        if (!ReadFile(in, buffer.data(), DWORD(buffer.size()), &got, nullptr)) ok = false;
        if (!ok || got == 0) break;
        ok = WriteFile(out, buffer.data(), got, &put, nullptr) && put == got;
    }
    CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    return ok;
}

// The files' bytes that copies read, kept for the next copy of the same file: a test program
// copies the same tree for each of its tests or program starts, and under Wine reading a file
// costs as many round trips to the server as writing it. A file whose size or time of writing in
// its folder's listing differs from the kept one's is read again. Small files only, and at most
// 64 MB of them.
struct KeptFile {
    ULONGLONG size = 0;
    FILETIME written {};
    std::shared_ptr<const std::vector<char>> bytes;
};

struct KeptFiles {
    std::mutex lock;
    std::map<std::wstring, KeptFile> files;
    size_t total = 0;
};

inline KeptFiles& Kept()
{
    static KeptFiles kept;
    return kept;
}

inline bool ReadWhole(const std::wstring& from, ULONGLONG size, std::vector<char>& bytes)
{
    HANDLE in = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    // One more byte than the listing said: a file that grew since is seen to differ.
    bytes.resize(size_t(size) + 1);
    size_t have = 0;
    bool ok = true;
    while (ok && have < bytes.size()) {
        DWORD got = 0;
        ok = ReadFile(in, bytes.data() + have, DWORD(bytes.size() - have), &got, nullptr) != 0;
        if (got == 0) break;
        have += got;
    }
    CloseHandle(in);
    bytes.resize(have);
    return ok;
}

inline bool WriteWhole(const std::wstring& to, const std::vector<char>& bytes)
{
    HANDLE out = CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    const bool ok =
        bytes.empty() ||
        (WriteFile(out, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size());
    CloseHandle(out);
    return ok;
}

inline bool CopyListedFile(const std::wstring& from, const std::wstring& to,
                           const WIN32_FIND_DATAW& listed)
{
    const ULONGLONG size = (ULONGLONG(listed.nFileSizeHigh) << 32) | listed.nFileSizeLow;
    constexpr ULONGLONG kFileLimit = 4u << 20;
    constexpr size_t kTotalLimit = size_t(64) << 20;
    if (size > kFileLimit) return CopyFileBytes(from, to);
    KeptFiles& kept = Kept();
    // The lock is held only to look up and to keep: the reads and writes of threads that copy
    // at the same time go on side by side, each holding the kept bytes it writes.
    std::shared_ptr<const std::vector<char>> have;
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        auto known = kept.files.find(from);
        if (known != kept.files.end() && known->second.size == size &&
            CompareFileTime(&known->second.written, &listed.ftLastWriteTime) == 0)
            have = known->second.bytes;
    }
    if (have) return WriteWhole(to, *have);
    auto bytes = std::make_shared<std::vector<char>>();
    if (!ReadWhole(from, size, *bytes)) return false;
    if (!WriteWhole(to, *bytes)) return false;
    std::lock_guard<std::mutex> hold(kept.lock);
    auto known = kept.files.find(from);
    if (known != kept.files.end()) {
        kept.total -= known->second.bytes->size();
        kept.files.erase(known);
    }
    // A file that changed while it was listed and read is not kept.
    if (bytes->size() == size && kept.total + bytes->size() <= kTotalLimit) {
        kept.total += bytes->size();
        kept.files[from] = KeptFile {size, listed.ftLastWriteTime, std::move(bytes)};
    }
    return true;
}

// Copies of a tree made ahead by tools/wine-run with the host's own calls, in a pool of its own
// (ZR_POOL): a copy into a folder not there yet takes one whole, a single move instead of some
// thousand round trips to the server. The script makes them once a program has asked, with a file
// naming the tree, and only of trees that no test writes (the checkout's shipped home).
inline std::wstring PoolKey(const std::wstring& from)
{
    unsigned long long hash = 1469598103934665603ull;
    for (wchar_t c : from) {
        hash ^= unsigned(towlower(c == L'/' ? L'\\' : c));
        hash *= 1099511628211ull;
    }
    wchar_t text[17];
    swprintf(text, 17, L"%016llx", hash);
    return text;
}

inline bool AskPool(const std::wstring& pool, const std::wstring& key, const std::wstring& from)
{
    static std::mutex lock;
    static std::set<std::wstring> asked;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!asked.insert(key).second) return false;
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, from.c_str(), int(from.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::vector<char> name(size_t(n > 0 ? n : 0) + 1, '\n');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, from.c_str(), int(from.size()), name.data(), n, nullptr,
                            nullptr);
    // Written whole under another name first: the script reads only a finished request.
    const std::wstring making = pool + L"\\.want-" + key, want = pool + L"\\want-" + key;
    return WriteWhole(making, name) && MoveFileExW(making.c_str(), want.c_str(), 0);
}

inline bool TakeFromPool(const std::wstring& from, const std::wstring& to)
{
    wchar_t pool[MAX_PATH] = L"";
    const DWORD n = GetEnvironmentVariableW(L"ZR_POOL", pool, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const std::wstring key = PoolKey(from);
    // The script only ever adds ready copies: where the first will not move (a folder on another
    // drive), none would.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(pool) + L"\\" + key + L"-*").c_str(), &found);
    bool taken = false;
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        const std::wstring ready = std::wstring(pool) + L"\\" + found.cFileName;
        taken = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                MoveFileExW(ready.c_str(), to.c_str(), 0) != 0;
    }
    if (!taken) AskPool(pool, key, from);
    return taken;
}

inline bool CopyTree(const std::wstring& from, const std::wstring& to)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool ok = CreateDirectoryW(to.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring source = from + L"\\" + name, target = to + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(source, target) && ok;
        else
            ok = CopyListedFile(source, target, found) && ok;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

inline bool Copy(const std::wstring& from, const std::wstring& to)
{
    return TakeFromPool(from, to) || CopyTree(from, to);
}

inline bool Copy(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return Copy(std::filesystem::absolute(from).make_preferred().wstring(),
                std::filesystem::absolute(to).make_preferred().wstring());
}

// A folder beside the bin that tools/wine-run makes in the temporary folder (ZR_TRASH) moved
// whole into it; the script removes what the bin holds with the host's own calls, beside the
// program and after it. One call instead of a round trip to the server for each file (the tests
// remove some hundred thousand files a run). False without a bin, or where the folder is
// elsewhere or is a link.
inline bool MoveToBin(const std::wstring& dir)
{
    wchar_t bin[MAX_PATH] = L"";
    const DWORD n = GetEnvironmentVariableW(L"ZR_TRASH", bin, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    const std::wstring binPath = bin;
    const size_t cut = binPath.find_last_of(L'\\');
    if (cut == std::wstring::npos || dir.size() <= cut + 1 ||
        _wcsnicmp(dir.c_str(), binPath.c_str(), cut + 1) != 0 ||
        dir.find_first_of(L"/", cut) != std::wstring::npos ||
        dir.find(L'\\', cut + 1) != std::wstring::npos ||
        _wcsicmp(dir.c_str(), binPath.c_str()) == 0)
        return false;
    const DWORD attributes = GetFileAttributesW(dir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // The process's own current folder inside it holds it where it is, as the system would refuse
    // to move it, so that files opened by relative names do not follow it into the bin.
    wchar_t current[MAX_PATH] = L"";
    const DWORD m = GetCurrentDirectoryW(MAX_PATH, current);
    if (m == 0 || m >= MAX_PATH) return false;
    if (_wcsnicmp(current, dir.c_str(), dir.size()) == 0 &&
        (current[dir.size()] == L'\\' || current[dir.size()] == L'\0'))
        return false;
    static std::atomic<unsigned> serial;
    const std::wstring to =
        binPath + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(serial++);
    return MoveFileExW(dir.c_str(), to.c_str(), 0) != 0;
}

// Whether the folder is gone (or never was). A link to a folder goes as a link: what it points to
// stays.
inline bool Remove(const std::wstring& dir)
{
    if (MoveToBin(dir)) return GetFileAttributesW(dir.c_str()) == INVALID_FILE_ATTRIBUTES;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = dir + L"\\" + name;
            // A file or link left read-only goes too.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                if (!RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
            } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                Remove(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(dir.c_str());
    return GetFileAttributesW(dir.c_str()) == INVALID_FILE_ATTRIBUTES;
}

inline std::wstring Wide(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), n);
    return out;
}

}  // namespace filetree
