#include "kernel/core/mail.h"

#include <new>

MailMessage::~MailMessage() = default;

MailMessageHandle::~MailMessageHandle() { ClearMailMessage(this); }

int CreateMailMessage(MailMessageHandle* handle)
{
    if (!handle) return 0;
    ClearMailMessage(handle);
    handle->message = new (std::nothrow) MailMessage;
    return handle->message ? 1 : 0;
}

void ClearMailMessage(MailMessageHandle* handle)
{
    if (!handle) return;
    delete handle->message;
    handle->message = nullptr;
}

int IsMailAvailable(MailMessageHandle* handle)
{
    return handle && handle->message ? handle->message->IsAvailable() : 0;
}

int SetMailSubject(MailMessageHandle* handle, const char* text)
{
    return handle && handle->message ? handle->message->SetSubject(text) : kMapiMissingArgument;
}

int MailSubjectLength(MailMessageHandle* handle)
{
    return handle && handle->message ? handle->message->GetSubjectLength() : 0;
}

char* GetMailSubject(MailMessageHandle* handle, char* buffer, int size)
{
    if (!buffer) return nullptr;
    if (!handle || !handle->message) {
        if (size > 0) buffer[0] = '\0';
        return buffer;
    }
    return handle->message->GetSubject(buffer, size);
}

int SetMailNote(MailMessageHandle* handle, const char* text)
{
    return handle && handle->message ? handle->message->SetNoteText(text) : kMapiMissingArgument;
}

int AddMailTo(MailMessageHandle* handle, const char* address, const char* name)
{
    return handle && handle->message ? handle->message->AddTo(address, name) : kMapiMissingArgument;
}

int AddMailCc(MailMessageHandle* handle, const char* address, const char* name)
{
    return handle && handle->message ? handle->message->AddCc(address, name) : kMapiMissingArgument;
}

int MailRecipientCount(MailMessageHandle* handle)
{
    return handle && handle->message ? handle->message->GetRecipientCount() : 0;
}

int AddMailAttachment(MailMessageHandle* handle, const char* path, const char* name)
{
    return handle && handle->message ? handle->message->AddAttachment(path, name)
                                     : kMapiMissingArgument;
}

int MailAttachmentCount(MailMessageHandle* handle)
{
    return handle && handle->message ? handle->message->GetAttachmentCount() : 0;
}

void ClearMailAttachments(MailMessageHandle* handle)
{
    if (handle && handle->message) handle->message->ClearAttachments();
}

int PickMailRecipients(MailMessageHandle* handle, int fields)
{
    if (!handle || !handle->message) return kMapiMissingArgument;
    // The platform's address book always offers its To, Cc and Bcc fields; none asks for nothing.
    if (fields <= 0) return kMapiMissingArgument;
    return handle->message->Address(nullptr);
}

int SendMail(MailMessageHandle* handle, int dialog)
{
    return handle && handle->message ? handle->message->Send(dialog) : kMapiMissingArgument;
}
