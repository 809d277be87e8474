// E-mail through Simple MAPI.
#include "kernel/arch/win32/sysdep/os/mapiemail.h"

#include "kernel/arch/win32/sysdep/os/win32.h"

#include <mapi.h>

#include <cstring>
#include <new>

#include "kernel/arch/win32/sysdep/os/report.h"

// Collects a message in strings that CMapiEmail owns and turns them into Simple MAPI records just
// for the length of a call. The constructor tries to load the mail library and the destructor
// frees it; Send and Address look up their entries by name each time. Filling in the message needs
// no library, so its absence shows only as kMapiNoLibrary from those two. What the library answers
// is translated by ZrMapiResult.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/internet/mapiemail");

namespace {

// Simple MAPI counts as installed when the system says so in its messaging key.
bool MapiInstalled()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows Messaging Subsystem", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // A value longer than the 512 bytes offered makes the query fail, which counts as not
    // installed.
    char value[513] = "";
    DWORD type = 0, bytes = 512;
    LONG rc = RegQueryValueExA(key, "MAPI", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes);
    RegCloseKey(key);
    // Only a string whose first character is 1 passes: "1" does, "0" or a numeric registry value
    // does not.
    return rc == ERROR_SUCCESS && type == REG_SZ && bytes > 0 && value[0] == '1';
}

// The system's own MAPI32.DLL, which hands the message to the registered mail program; by its
// full path, so that a library of that name beside the program or a document is never loaded.
HMODULE LoadMailLibrary()
{
    char path[MAX_PATH];
    UINT n = GetSystemDirectoryA(path, sizeof path);
    // The sizeof counts the terminator, 12 bytes in all, so with 260 bytes a folder of up to 248
    // characters fits. The test also catches a folder too long for the buffer, where n is the size
    // required.
    if (n == 0 || n + sizeof "\\MAPI32.DLL" > sizeof path) return nullptr;
    strcat(path, "\\MAPI32.DLL");
    return LoadLibraryA(path);
}

// The strings a call hands to the mail program are copies that live until it returned.
struct CallRecords {
    // The records point into the strings of recipients_ and attachments_, so neither list may
    // change while a call uses them.
    std::vector<MapiRecipDesc> recipients;
    std::vector<MapiFileDesc> files;
};

// Simple MAPI's structures take non-const pointers. The result is valid only until the string is
// changed or destroyed.
char* Text(const std::string& s) { return const_cast<char*>(s.c_str()); }

}  // namespace

int ZrMapiResult(uint32_t mapiCode)
{
    switch (mapiCode) {
    case SUCCESS_SUCCESS:
        return kMapiOk;
    case MAPI_USER_ABORT:
        return kMapiCancelled;
    case MAPI_E_LOGIN_FAILURE:
        return kMapiLoginFailed;
    case MAPI_E_INSUFFICIENT_MEMORY:
        return kMapiNoMemory;
    case MAPI_E_TOO_MANY_FILES:
        return kMapiTooManyFiles;
    case MAPI_E_TOO_MANY_RECIPIENTS:
        return kMapiTooManyRecipients;
    case MAPI_E_ATTACHMENT_NOT_FOUND:
        return kMapiAttachmentNotFound;
    case MAPI_E_ATTACHMENT_OPEN_FAILURE:
        return kMapiAttachmentOpenFailed;
    // Four system codes share one result, so a caller cannot tell an unknown recipient from an
    // ambiguous one.
    case MAPI_E_UNKNOWN_RECIPIENT:
    case MAPI_E_BAD_RECIPTYPE:
    case MAPI_E_AMBIGUOUS_RECIPIENT:
    case MAPI_E_INVALID_RECIPS:
        return kMapiBadRecipient;
    case MAPI_E_TEXT_TOO_LARGE:
        return kMapiTextTooLarge;
    default:
        return kMapiFailed;
    }
}

CMapiEmail::CMapiEmail()
{
    recipients_.reserve(2);
    attachments_.reserve(2);
    // A null library_ stands for both "not installed" and "could not be loaded"; IsAvailable and
    // the later checks rely on it.
    if (MapiInstalled()) library_ = LoadMailLibrary();
}

CMapiEmail::~CMapiEmail()
{
    if (library_) FreeLibrary(static_cast<HMODULE>(library_));
}

// Null for a missing library as well as a missing entry, so callers test library_ first to tell
// the two results apart.
void* CMapiEmail::EntryPoint(const char* name) const
{
    return library_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library_), name))
                    : nullptr;
}

int CMapiEmail::SetSubject(const char* text)
{
    // Running out of memory becomes a result code, and the previous subject stays in place.
    try {
        subject_ = text ? text : "";
    } catch (const std::bad_alloc&) {
        return kMapiNoMemory;
    }
    return kMapiOk;
}

int CMapiEmail::SetNoteText(const char* text)
{
    try {
        noteText_ = text ? text : "";
    } catch (const std::bad_alloc&) {
        return kMapiNoMemory;
    }
    return kMapiOk;
}

char* CMapiEmail::GetSubject(char* buffer, int size) const
{
    if (buffer == nullptr) return nullptr;
    // With no room even for a terminator the buffer is returned untouched.
    if (size <= 0) return buffer;
    mSafeSPrintfN(buffer, static_cast<size_t>(size), "%s", subject_.c_str());
    return buffer;
}

int CMapiEmail::AddRecipient(uint32_t recipientClass, const char* address, const char* name)
{
    if (address == nullptr) return kMapiMissingArgument;
    if (address[0] == '\0') return kMapiBadRecipient;
    try {
        Recipient r;
        r.recipientClass = recipientClass;
        // The prefix is added unconditionally, so callers pass the bare address: x is stored as
        // "SMTP:x", and without a name the recipient is shown as x.
        r.address = std::string("SMTP:") + address;
        r.name = name && name[0] ? name : address;
        recipients_.push_back(std::move(r));
    } catch (const std::bad_alloc&) {
        return kMapiNoMemory;
    }
    return kMapiOk;
}

int CMapiEmail::AddTo(const char* address, const char* name)
{
    return AddRecipient(MAPI_TO, address, name);
}

int CMapiEmail::AddCc(const char* address, const char* name)
{
    return AddRecipient(MAPI_CC, address, name);
}

int CMapiEmail::AddAttachment(const char* path, const char* fileName)
{
    if (path == nullptr) return kMapiMissingArgument;
    // The file is checked here but read only when the message is sent, so it must stay in place
    // until then.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kMapiAttachmentNotFound;
    try {
        attachments_.push_back({path, fileName ? fileName : ""});
    } catch (const std::bad_alloc&) {
        return kMapiNoMemory;
    }
    return kMapiOk;
}

int CMapiEmail::Send(int dialog)
{
    // With the compose window the user can still add recipients; without it an empty list is
    // refused, even before the library is looked at.
    if (!dialog && recipients_.empty()) return kMapiNoRecipient;
    if (!library_) return kMapiNoLibrary;
    auto send = reinterpret_cast<LPMAPISENDMAIL>(EntryPoint("MAPISendMail"));
    if (!send) return kMapiMissingEntryPoint;
    CallRecords records;
    try {
        for (const Recipient& r : recipients_)
            records.recipients.push_back(
                {0, r.recipientClass, Text(r.name), Text(r.address), 0, nullptr});
        // The position 0xFFFFFFFF tells Simple MAPI that the attachment has no particular place in
        // the text.
        for (const Attachment& a : attachments_)
            records.files.push_back({0, 0, 0xFFFFFFFFu, Text(a.path),
                                     a.fileName.empty() ? nullptr : Text(a.fileName), nullptr});
    } catch (const std::bad_alloc&) {
        return kMapiNoMemory;
    }
    // Zeroed, so the fields not set below, the originator among them, are left to the mail
    // program.
    MapiMessage message {};
    message.lpszSubject = subject_.empty() ? nullptr : Text(subject_);
    message.lpszNoteText = noteText_.empty() ? nullptr : Text(noteText_);
    message.nRecipCount = static_cast<ULONG>(records.recipients.size());
    message.lpRecips = records.recipients.empty() ? nullptr : records.recipients.data();
    message.nFileCount = static_cast<ULONG>(records.files.size());
    message.lpFiles = records.files.empty() ? nullptr : records.files.data();
    // A logon prompt may appear even when the compose window was not asked for.
    FLAGS flags = MAPI_LOGON_UI | (dialog ? MAPI_DIALOG : 0);
    // Session 0 means no session was opened beforehand. The message is kept afterwards, so a
    // second Send would send it again.
    return ZrMapiResult(send(0, 0, &message, flags, 0));
}

int CMapiEmail::Address(const char* caption)
{
    if (!library_) return kMapiNoLibrary;
    auto address = reinterpret_cast<LPMAPIADDRESS>(EntryPoint("MAPIAddress"));
    auto freeBuffer = reinterpret_cast<LPMAPIFREEBUFFER>(EntryPoint("MAPIFreeBuffer"));
    // The freeing entry is required up front, because without it the list the address book returns
    // could not be released.
    if (!address || !freeBuffer) return kMapiMissingEntryPoint;
    CallRecords records;
    try {
        for (const Recipient& r : recipients_)
            records.recipients.push_back(
                {0, r.recipientClass, Text(r.name), Text(r.address), 0, nullptr});
    } catch (const std::bad_alloc&) {
        return kMapiNoMemory;
    }
    ULONG count = 0;
    lpMapiRecipDesc chosen = nullptr;
    ULONG rc = address(0, 0, const_cast<char*>(caption), 3, nullptr,
                       static_cast<ULONG>(records.recipients.size()),
                       records.recipients.empty() ? nullptr : records.recipients.data(),
                       MAPI_LOGON_UI, 0, &count, &chosen);
    // Cancelling or failing leaves the recipients as they were.
    if (rc != SUCCESS_SUCCESS) return ZrMapiResult(rc);
    int result = kMapiOk;
    try {
        // Built apart and swapped in only when complete, so running out of memory halfway keeps
        // the old list. An empty answer empties the list.
        std::vector<Recipient> list;
        for (ULONG i = 0; chosen && i < count; i++) {
            const MapiRecipDesc& d = chosen[i];
            // The originator is no recipient, whichever mail program lists it.
            if (d.ulRecipClass == MAPI_ORIG) continue;
            // Names and addresses are copied as the address book gives them; unlike AddRecipient,
            // no "SMTP:" is put in front.
            list.push_back({static_cast<uint32_t>(d.ulRecipClass), d.lpszName ? d.lpszName : "",
                            d.lpszAddress ? d.lpszAddress : ""});
        }
        recipients_.swap(list);
    } catch (const std::bad_alloc&) {
        result = kMapiNoMemory;
    }
    // Reached after a failed copy too, which is why the handler above records its result instead
    // of returning.
    if (chosen) freeBuffer(chosen);
    return result;
}
