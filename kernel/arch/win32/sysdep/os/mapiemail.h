// One e-mail message handed to the user's mail program through Simple MAPI: subject, text, To
// and Cc recipients and file attachments, sent through the mail program's compose window or
// straight away, with its address book on request. The mail library is loaded only when the
// system says Simple MAPI is installed. No Windows header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Result codes of every operation: 0 success, negative failure.
enum {
    kMapiOk = 0,
    kMapiCancelled = -1,
    kMapiLoginFailed = -2,
    kMapiNoLibrary = -3,
    kMapiFailed = -4,
    kMapiAttachmentNotFound = -5,
    kMapiAttachmentOpenFailed = -6,
    kMapiBadRecipient = -7,
    kMapiNoRecipient = -8,
    kMapiNoMemory = -9,
    kMapiMissingArgument = -10,
    kMapiMissingEntryPoint = -11,
    kMapiTextTooLarge = -12,
    kMapiTooManyFiles = -13,
    kMapiTooManyRecipients = -14,
};

// The result code of a Simple MAPI answer.
int ZrMapiResult(uint32_t mapiCode);

class CMapiEmail {
public:
    CMapiEmail();
    virtual ~CMapiEmail();
    CMapiEmail(const CMapiEmail&) = delete;
    CMapiEmail& operator=(const CMapiEmail&) = delete;

    int IsAvailable() const { return library_ != nullptr; }

    // A null or empty text clears the field.
    int SetSubject(const char* text);
    int SetNoteText(const char* text);
    int GetSubjectLength() const { return static_cast<int>(subject_.size()); }
    char* GetSubject(char* buffer, int size) const;

    int AddTo(const char* address, const char* name);
    int AddCc(const char* address, const char* name);
    int GetRecipientCount() const { return static_cast<int>(recipients_.size()); }

    // An empty file name is none: the receiver sees the path's own name.
    int AddAttachment(const char* path, const char* fileName);
    int GetAttachmentCount() const { return static_cast<int>(attachments_.size()); }
    void ClearAttachments() { attachments_.clear(); }

    // The mail program's address book; on success its recipients replace the list.
    int Address(const char* caption);
    // Sends the message; with dialog nonzero through the mail program's compose window.
    int Send(int dialog);

    struct Recipient {
        uint32_t recipientClass;  // 1 To, 2 Cc, 3 Bcc
        std::string name;
        std::string address;  // "SMTP:" and the address
    };
    const std::vector<Recipient>& Recipients() const { return recipients_; }

private:
    struct Attachment {
        std::string path;
        std::string fileName;  // empty: the path's own name
    };
    int AddRecipient(uint32_t recipientClass, const char* address, const char* name);
    void* EntryPoint(const char* name) const;

    std::string subject_;
    std::string noteText_;
    std::vector<Recipient> recipients_;
    std::vector<Attachment> attachments_;
    void* library_ = nullptr;
};
