// A mail program for the tests, registered as the system's Simple MAPI client: it writes what it
// was handed (flags, subject, text, recipients, attachments with their contents) to the file
// named by DRAVIK_TESTMAIL_RECORD and answers DRAVIK_TESTMAIL_ANSWER (0 when unset). Its address
// book answers the recipients of DRAVIK_TESTMAIL_BOOK ("class|name|address;...").
#include <windows.h>

#include <mapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Env(const char* name)
{
    char value[2048];
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

ULONG Answer()
{
    std::string a = Env("DRAVIK_TESTMAIL_ANSWER");
    return a.empty() ? 0 : static_cast<ULONG>(strtoul(a.c_str(), nullptr, 10));
}

const char* Or(const char* s) { return s ? s : "(none)"; }

void Record(const std::string& text)
{
    std::string path = Env("DRAVIK_TESTMAIL_RECORD");
    if (!path.empty()) std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

std::string Recipients(ULONG count, lpMapiRecipDesc r)
{
    std::ostringstream out;
    for (ULONG i = 0; r && i < count; i++)
        out << "recipient " << r[i].ulRecipClass << "|" << Or(r[i].lpszName) << "|"
            << Or(r[i].lpszAddress) << "\n";
    return out.str();
}

}  // namespace

extern "C" __declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage m, FLAGS flags, ULONG)
{
    std::ostringstream out;
    out << "send flags " << flags << "\n";
    out << "subject " << Or(m->lpszSubject) << "\n";
    out << "note " << Or(m->lpszNoteText) << "\n";
    out << Recipients(m->nRecipCount, m->lpRecips);
    for (ULONG i = 0; m->lpFiles && i < m->nFileCount; i++) {
        const MapiFileDesc& f = m->lpFiles[i];
        std::ifstream in(Or(f.lpszPathName), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out << "file " << Or(f.lpszPathName) << "|" << Or(f.lpszFileName) << "|" << f.nPosition
            << "|" << bytes << "\n";
    }
    Record(out.str());
    return Answer();
}

extern "C" __declspec(dllexport) ULONG WINAPI
    MAPIAddress(LHANDLE, ULONG_PTR, LPSTR caption, ULONG fields, LPSTR, ULONG count,
                lpMapiRecipDesc recipients, FLAGS flags, ULONG, LPULONG newCount,
                lpMapiRecipDesc* newRecipients)
{
    std::ostringstream out;
    out << "address " << Or(caption) << " fields " << fields << " flags " << flags << "\n";
    out << Recipients(count, recipients);
    Record(out.str());
    ULONG answer = Answer();
    if (answer != 0) return answer;
    // The book's choice, in one block of the system's MAPI memory that MAPIFreeBuffer releases.
    struct Entry {
        ULONG recipientClass;
        std::string name, address;
    };
    std::vector<Entry> entries;
    std::string book = Env("DRAVIK_TESTMAIL_BOOK");
    std::istringstream list(book);
    std::string item;
    size_t strings = 0;
    while (std::getline(list, item, ';')) {
        size_t a = item.find('|'), b = item.find('|', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        entries.push_back({static_cast<ULONG>(strtoul(item.c_str(), nullptr, 10)),
                           item.substr(a + 1, b - a - 1), item.substr(b + 1)});
        strings += entries.back().name.size() + entries.back().address.size() + 2;
    }
    typedef LONG(WINAPI * AllocateFn)(ULONG, LPVOID*);
    auto allocate = reinterpret_cast<AllocateFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("mapi32.dll"), "MAPIAllocateBuffer")));
    if (!allocate) return MAPI_E_FAILURE;
    void* block = nullptr;
    size_t size = entries.size() * sizeof(MapiRecipDesc) + strings + 1;
    if (allocate(static_cast<ULONG>(size), &block) != S_OK) return MAPI_E_INSUFFICIENT_MEMORY;
    auto* descs = static_cast<MapiRecipDesc*>(block);
    char* text = reinterpret_cast<char*>(descs + entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        descs[i] = {};
        descs[i].ulRecipClass = entries[i].recipientClass;
        descs[i].lpszName = text;
        strcpy(text, entries[i].name.c_str());
        text += entries[i].name.size() + 1;
        descs[i].lpszAddress = text;
        strcpy(text, entries[i].address.c_str());
        text += entries[i].address.size() + 1;
    }
    *newCount = static_cast<ULONG>(entries.size());
    *newRecipients = descs;
    return SUCCESS_SUCCESS;
}
