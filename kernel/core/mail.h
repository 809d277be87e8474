// A mail message: the one way the program sends e-mail (crash reports, system information,
// drawings). A thin owner over the platform's Simple MAPI message; every operation forwards to it
// and answers its result code unchanged (kMapi* of mapiemail.h).
#pragma once

#include "kernel/arch/win32/sysdep/os/mapiemail.h"

class MailMessage : public CMapiEmail {
public:
    ~MailMessage() override;
};

// Owns its message: clearing or destroying the handle deletes it.
struct MailMessageHandle {
    MailMessage* message = nullptr;
    MailMessageHandle() = default;
    MailMessageHandle(const MailMessageHandle&) = delete;
    MailMessageHandle& operator=(const MailMessageHandle&) = delete;
    ~MailMessageHandle();
};

int CreateMailMessage(MailMessageHandle* handle);
void ClearMailMessage(MailMessageHandle* handle);
int IsMailAvailable(MailMessageHandle* handle);
int SetMailSubject(MailMessageHandle* handle, const char* text);
int MailSubjectLength(MailMessageHandle* handle);
char* GetMailSubject(MailMessageHandle* handle, char* buffer, int size);
int SetMailNote(MailMessageHandle* handle, const char* text);
int AddMailTo(MailMessageHandle* handle, const char* address, const char* name);
int AddMailCc(MailMessageHandle* handle, const char* address, const char* name);
int MailRecipientCount(MailMessageHandle* handle);
int AddMailAttachment(MailMessageHandle* handle, const char* path, const char* name);
int MailAttachmentCount(MailMessageHandle* handle);
void ClearMailAttachments(MailMessageHandle* handle);
// The mail program's address book with the given number of edit fields.
int PickMailRecipients(MailMessageHandle* handle, int fields);
// With dialog nonzero through the mail program's compose window, so the user sends it.
int SendMail(MailMessageHandle* handle, int dialog);
