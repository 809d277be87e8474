// E-mail through Simple MAPI: the system's mapi32 with the tests' own mail program registered as
// the mail client (tests/sysdep/os/mail), so every message goes the real way and the mail
// program writes down what it received.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "kernel/arch/win32/sysdep/os/mapiemail.h"
#include "tests/support/report_capture.h"

namespace {

const char kMessaging[] = "Software\\Microsoft\\Windows Messaging Subsystem";
const char kClients[] = "Software\\Clients\\Mail";
const char kClient[] = "Software\\Clients\\Mail\\DravikTestMail";

std::string MailProgram()
{
    std::string path = ZR_TEST_MAIL_DLL;
    return !path.empty() && path[0] == '/' ? "Z:" + path : path;
}

std::optional<std::string> ReadValue(const char* key, const char* name)
{
    char value[1024];
    DWORD bytes = sizeof value - 1, type = 0;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, &type, value, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::string(value);
}

void WriteValue(const char* key, const char* name, const std::optional<std::string>& value)
{
    HKEY k = nullptr;
    if (!value) {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
            RegDeleteValueA(k, name);
            RegCloseKey(k);
        }
        return;
    }
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                   DWORD(value->size() + 1));
    RegCloseKey(k);
}

class MailTest : public ReportCapture {
protected:
    MailTest() : ReportCapture("mail") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        oldMapi_ = ReadValue(kMessaging, "MAPI");
        oldClient_ = ReadValue(kClients, nullptr);
        WriteValue(kMessaging, "MAPI", "1");
        WriteValue(kClients, nullptr, "DravikTestMail");
        WriteValue(kClient, "DLLPath", MailProgram());
        record_ = (dir() / "received.txt").string();
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", record_.c_str());
    }

    void TearDown() override
    {
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", nullptr);
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", nullptr);
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_BOOK", nullptr);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kClient);
        WriteValue(kClients, nullptr, oldClient_);
        WriteValue(kMessaging, "MAPI", oldMapi_);
        ReportCapture::TearDown();
    }

    std::string Received() const
    {
        std::ifstream in(record_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string WriteFile(const char* name, const char* text) const
    {
        std::string path = (dir() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::optional<std::string> oldMapi_, oldClient_;
    std::string record_;
};

TEST_F(MailTest, EveryMailProgramAnswerHasItsResult)
{
    struct Case {
        uint32_t mapi;
        int result;
    } cases[] = {{0, 0},   {1, -1},  {2, -4},   {3, -2},  {4, -4},  {5, -9},  {6, -4},
                 {8, -4},  {9, -13}, {10, -14}, {11, -5}, {12, -6}, {13, -4}, {14, -7},
                 {15, -7}, {17, -4}, {18, -12}, {21, -7}, {25, -7}, {26, -4}, {999, -4}};
    for (const Case& c : cases) EXPECT_EQ(ZrMapiResult(c.mapi), c.result) << c.mapi;
    // And the same answers come back from the mail program through the system.
    for (const Case& c : {Case {1, -1}, Case {14, -7}, Case {12345, -4}}) {
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", std::to_string(c.mapi).c_str());
        CMapiEmail mail;
        ASSERT_EQ(mail.IsAvailable(), 1);
        ASSERT_EQ(mail.AddTo("support@dravik.example", nullptr), 0);
        EXPECT_EQ(mail.Send(1), c.result) << c.mapi;
    }
}

TEST_F(MailTest, WithoutSimpleMapiNothingIsLoaded)
{
    for (std::optional<std::string> value :
         {std::optional<std::string>("0"), std::optional<std::string>()}) {
        WriteValue(kMessaging, "MAPI", value);
        CMapiEmail mail;
        EXPECT_EQ(mail.IsAvailable(), 0);
        EXPECT_EQ(mail.Send(1), kMapiNoLibrary);
        EXPECT_EQ(mail.Send(0), kMapiNoRecipient);
        ASSERT_EQ(mail.AddTo("a@dravik.example", "A"), 0);
        EXPECT_EQ(mail.Send(0), kMapiNoLibrary);
        EXPECT_EQ(mail.Address("Book"), kMapiNoLibrary);
    }
    EXPECT_EQ(Received(), "");
}

TEST_F(MailTest, RecipientsAndAttachmentsAreChecked)
{
    CMapiEmail mail;
    EXPECT_EQ(mail.AddTo(nullptr, "x"), kMapiMissingArgument);
    EXPECT_EQ(mail.AddTo("", "x"), kMapiBadRecipient);
    EXPECT_EQ(mail.AddCc(nullptr, nullptr), kMapiMissingArgument);
    ASSERT_EQ(mail.AddTo("anna@dravik.example", nullptr), 0);
    ASSERT_EQ(mail.AddCc("bo@dravik.example", ""), 0);
    ASSERT_EQ(mail.AddTo("cy@dravik.example", "Cy"), 0);
    ASSERT_EQ(mail.GetRecipientCount(), 3);
    const auto& r = mail.Recipients();
    EXPECT_EQ(r[0].address, "SMTP:anna@dravik.example");
    EXPECT_EQ(r[0].name, "anna@dravik.example");
    EXPECT_EQ(r[0].recipientClass, 1u);
    EXPECT_EQ(r[1].name, "bo@dravik.example");
    EXPECT_EQ(r[1].recipientClass, 2u);
    EXPECT_EQ(r[2].name, "Cy");
    EXPECT_EQ(mail.AddAttachment(nullptr, nullptr), kMapiMissingArgument);
    EXPECT_EQ(mail.AddAttachment((dir() / "missing.log").string().c_str(), nullptr),
              kMapiAttachmentNotFound);
    EXPECT_EQ(mail.AddAttachment(dirText().c_str(), nullptr), kMapiAttachmentNotFound);
    EXPECT_EQ(mail.GetAttachmentCount(), 0);
    EXPECT_EQ(mail.AddAttachment(WriteFile("a.log", "x").c_str(), ""), 0);
    EXPECT_EQ(mail.GetAttachmentCount(), 1);
    mail.ClearAttachments();
    EXPECT_EQ(mail.GetAttachmentCount(), 0);

    EXPECT_EQ(mail.SetSubject("Crash report 12"), 0);
    EXPECT_EQ(mail.GetSubjectLength(), 15);
    char small[6];
    EXPECT_STREQ(mail.GetSubject(small, sizeof small), "Crash");
    EXPECT_TRUE(Reported("mSafeSPrintf: buffer overwrite, size 6"));
    EXPECT_EQ(mail.GetSubject(nullptr, 4), nullptr);
    EXPECT_EQ(mail.SetSubject(nullptr), 0);
    EXPECT_EQ(mail.GetSubjectLength(), 0);
    char whole[8] = "x";
    EXPECT_STREQ(mail.GetSubject(whole, sizeof whole), "");
}

TEST_F(MailTest, TheMailProgramReceivesTheWholeMessageInItsComposeWindow)
{
    std::string log = WriteFile("stackdump.log", "frame 1\nframe 2\n");
    std::string cfg = WriteFile("config.dat", "[zr]\n");
    {
        CMapiEmail mail;
        ASSERT_EQ(mail.IsAvailable(), 1);
        mail.SetSubject("Crash report");
        mail.SetNoteText("The program stopped.");
        mail.AddTo("support@dravik.example", "Dravik support");
        mail.AddCc("me@home.example", nullptr);
        ASSERT_EQ(mail.AddAttachment(log.c_str(), "stack.txt"), 0);
        ASSERT_EQ(mail.AddAttachment(cfg.c_str(), nullptr), 0);
        EXPECT_EQ(mail.Send(1), kMapiOk);
    }
    std::string expected = "send flags 9\n"
                           "subject Crash report\n"
                           "note The program stopped.\n"
                           "recipient 1|Dravik support|SMTP:support@dravik.example\n"
                           "recipient 2|me@home.example|SMTP:me@home.example\n"
                           "file " +
                           log +
                           "|stack.txt|4294967295|frame 1\nframe 2\n\n"
                           "file " +
                           cfg + "|(none)|4294967295|[zr]\n\n";
    EXPECT_EQ(Received(), expected);
}

TEST_F(MailTest, OnlyTheComposeWindowTakesAMessageWithoutRecipients)
{
    CMapiEmail mail;
    EXPECT_EQ(mail.Send(0), kMapiNoRecipient);
    EXPECT_EQ(Received(), "");
    EXPECT_EQ(mail.Send(1), kMapiOk);
    EXPECT_EQ(Received(), "send flags 9\nsubject (none)\nnote (none)\n");
    mail.AddTo("anna@dravik.example", "Anna");
    std::remove(record_.c_str());
    EXPECT_EQ(mail.Send(0), kMapiOk);
    EXPECT_EQ(Received(), "send flags 1\nsubject (none)\nnote (none)\n"
                          "recipient 1|Anna|SMTP:anna@dravik.example\n");
}

TEST_F(MailTest, TheAddressBookReplacesTheRecipients)
{
    CMapiEmail mail;
    mail.AddTo("anna@dravik.example", "Anna");
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", "1");
    EXPECT_EQ(mail.Address("Send to"), kMapiCancelled);
    ASSERT_EQ(mail.GetRecipientCount(), 1);
    EXPECT_EQ(mail.Recipients()[0].name, "Anna");

    SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", nullptr);
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_BOOK",
                            "0|Me|SMTP:me@home.example;2|Bo|SMTP:bo@dravik.example;"
                            "1|Cy|SMTP:cy@dravik.example");
    std::remove(record_.c_str());
    EXPECT_EQ(mail.Address("Send to"), kMapiOk);
    EXPECT_EQ(Received(), "address Send to fields 3 flags 1\n"
                          "recipient 1|Anna|SMTP:anna@dravik.example\n");
    ASSERT_EQ(mail.GetRecipientCount(), 2);
    EXPECT_EQ(mail.Recipients()[0].recipientClass, 2u);
    EXPECT_EQ(mail.Recipients()[0].name, "Bo");
    EXPECT_EQ(mail.Recipients()[0].address, "SMTP:bo@dravik.example");
    EXPECT_EQ(mail.Recipients()[1].recipientClass, 1u);
    EXPECT_EQ(mail.Recipients()[1].address, "SMTP:cy@dravik.example");
}

TEST_F(MailTest, OnlyTheSystemsMailLibraryIsLoaded)
{
    // A library named like the system's beside the program is never taken for it.
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    std::string planted = self;
    planted = planted.substr(0, planted.find_last_of("\\/") + 1) + "MAPI32.DLL";
    ASSERT_TRUE(CopyFileA(MailProgram().c_str(), planted.c_str(), TRUE));
    {
        CMapiEmail mail;
        EXPECT_EQ(mail.IsAvailable(), 1);
        EXPECT_EQ(GetModuleHandleA(planted.c_str()), nullptr);
        char system[MAX_PATH];
        GetSystemDirectoryA(system, sizeof system);
        EXPECT_NE(GetModuleHandleA((std::string(system) + "\\mapi32.dll").c_str()), nullptr);
    }
    EXPECT_TRUE(DeleteFileA(planted.c_str()));
}

}  // namespace
