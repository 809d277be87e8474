// The shell and the system: operating-system names from a replaceable set of version answers,
// programs started without WinExec, shell opens by the one rule, language locales and shell
// links made and resolved under the real shell.
#include <windows.h>

#include <objbase.h>
#include <shlguid.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/os/shellsvc.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "tests/support/report_capture.h"

namespace {

// Checks the operating-system services row by row against scripted answers, then against the real
// shell. Names and terminal-services answers come from query functions that read gMachine or
// static variables, so those must be set before the call they should affect. Shell opens go
// through hooks that write to the list behind Calls(), while program starts and shell links work
// on real files under dir(). The replaced queries and hooks outlast a test body, so the fixture
// takes them out afterwards. Steps that must stay silent run before the null-pointer ones, which
// add reports.
class ShellTest : public ReportCapture {
protected:
    ShellTest() : ReportCapture("shell") { }
    // A null query set and empty hooks bring back the system's own answers; otherwise the next
    // test would still be answered by this one's machine row or call log.
    void TearDown() override
    {
        ZrSetOsQueries(nullptr);
        ZrSetShellOpenHooks({});
        ReportCapture::TearDown();
    }
};

// ---- Operating-system names ----

struct Machine {
    // Becomes the return value of the version query, so 0 makes the machine unreadable whatever
    // the other fields hold. With 1, the NT 4.0 rows depend on productType: LANMANNT gives a
    // server name, null gives no name.
    int record;  // 2 extended, 1 basic, 0 unreadable
    uint32_t platform, major, minor, build;
    const char* servicePack;
    // In the table 0x200 goes with Home Edition, 0x80 with Datacenter and 0x2 with Enterprise or
    // Advanced Server.
    uint16_t suite;
    uint8_t type;
    // One row sets arch to 9, which turns a 5.2 workstation into XP Professional x64 Edition; one
    // sets hotfix to 1, which turns Service Pack 6 into 6a.
    int r2, arch, hotfix;
    const char* productType;
};
Machine gMachine;

int MachineVersion(ZrOsVersion* v)
{
    v->platform = gMachine.platform;
    v->major = gMachine.major;
    v->minor = gMachine.minor;
    v->build = gMachine.build;
    strcpy(v->servicePack, gMachine.servicePack);
    v->suiteMask = gMachine.suite;
    v->productType = gMachine.type;
    return gMachine.record;
}

TEST_F(ShellTest, OperatingSystemNamesByVersion)
{
    ZrOsQueries queries {};
    queries.version = &MachineVersion;
    queries.serverR2 = [] { return gMachine.r2; };
    queries.nativeArchitecture = [] { return gMachine.arch; };
    // Returns 0 without touching the buffer when the row has no product type, as a failed read;
    // otherwise the text is cut to the n bytes offered.
    queries.productType = [](char* b, int n) {
        if (!gMachine.productType) return 0;
        snprintf(b, size_t(n), "%s", gMachine.productType);
        return 1;
    };
    queries.hotfixQ246009 = [] { return gMachine.hotfix; };
    ZrSetOsQueries(&queries);
    // The rows show what decides a name. Build 19045 against 22631 separates Windows 10 from 11,
    // and builds 14393, 17763 and 20348 give Server 2016, 2019 and 2022. On platform 1 the service
    // pack letter counts: 4.0 with C is Windows 95 OSR2. Version 11.2 appears by its number.
    struct Case {
        Machine m;
        const char* name;  // null: no answer
    } cases[] = {
        {{2, 1, 4, 0, 950, " C", 0, 0, 0, 0, 0, nullptr}, "Microsoft Windows 95 OSR2"},
        {{2, 1, 4, 10, 2222, " A", 0, 0, 0, 0, 0, nullptr}, "Microsoft Windows 98 SE"},
        {{2, 1, 4, 90, 3000, "", 0, 0, 0, 0, 0, nullptr}, "Microsoft Windows Me"},
        {{2, 0, 1, 30, 0, "", 0, 0, 0, 0, 0, nullptr}, "Microsoft Win32s"},
        {{2, 2, 4, 0, 1381, "Service Pack 6", 0, 1, 0, 0, 1, nullptr},
         "Microsoft Windows NT Workstation 4.0, Service Pack 6a (Build 1381)"},
        {{1, 2, 4, 0, 1381, "Service Pack 3", 0, 0, 0, 0, 0, "LANMANNT"},
         "Microsoft Windows NT Server 4.0, Service Pack 3 (Build 1381)"},
        {{1, 2, 4, 0, 1381, "Service Pack 3", 0, 0, 0, 0, 0, nullptr}, nullptr},
        {{2, 2, 5, 1, 2600, "Service Pack 2", 0, 1, 0, 0, 0, nullptr},
         "Microsoft Windows XP Professional, Service Pack 2 (Build 2600)"},
        {{2, 2, 5, 1, 2600, "Service Pack 3", 0x200, 1, 0, 0, 0, nullptr},
         "Microsoft Windows XP Home Edition, Service Pack 3 (Build 2600)"},
        {{2, 2, 5, 2, 3790, "Service Pack 2", 0, 1, 0, 9, 0, nullptr},
         "Microsoft Windows XP Professional x64 Edition, Service Pack 2 (Build 3790)"},
        {{2, 2, 5, 2, 3790, "Service Pack 1", 0x80, 3, 0, 0, 0, nullptr},
         "Microsoft Windows Server 2003, Datacenter Edition, Service Pack 1 (Build 3790)"},
        {{2, 2, 5, 0, 2195, "Service Pack 4", 0x2, 3, 0, 0, 0, nullptr},
         "Microsoft Windows 2000 Advanced Server, Service Pack 4 (Build 2195)"},
        {{2, 2, 6, 0, 6002, "Service Pack 2", 0, 1, 0, 0, 0, nullptr},
         "Microsoft Windows Vista Professional, Service Pack 2 (Build 6002)"},
        {{2, 2, 6, 0, 6002, "Service Pack 2", 0x2, 3, 0, 0, 0, nullptr},
         "Windows Server \"Longhorn\" Enterprise, Service Pack 2 (Build 6002)"},
        {{2, 2, 6, 1, 7601, "Service Pack 1", 0, 1, 0, 0, 0, nullptr},
         "Microsoft Windows 7 Professional, Service Pack 1 (Build 7601)"},
        {{2, 2, 6, 1, 7601, "Service Pack 1", 0x80, 3, 0, 0, 0, nullptr},
         "Microsoft Windows Server 2008 R2 Datacenter, Service Pack 1 (Build 7601)"},
        {{2, 2, 6, 2, 9200, "", 0x200, 1, 0, 0, 0, nullptr},
         "Microsoft Windows 8 Home Edition (Build 9200)"},
        {{2, 2, 6, 3, 9600, "", 0, 2, 0, 0, 0, nullptr},
         "Microsoft Windows Server 2012 R2 Standard (Build 9600)"},
        {{2, 2, 10, 0, 19045, "", 0, 1, 0, 0, 0, nullptr},
         "Microsoft Windows 10 Professional (Build 19045)"},
        {{2, 2, 10, 0, 22631, "", 0, 1, 0, 0, 0, nullptr},
         "Microsoft Windows 11 Professional (Build 22631)"},
        {{2, 2, 10, 0, 17763, "", 0, 3, 0, 0, 0, nullptr},
         "Microsoft Windows Server 2019 Standard (Build 17763)"},
        {{2, 2, 10, 0, 20348, "", 0x2, 3, 0, 0, 0, nullptr},
         "Microsoft Windows Server 2022 Enterprise (Build 20348)"},
        {{2, 2, 10, 0, 14393, "", 0, 3, 0, 0, 0, nullptr},
         "Microsoft Windows Server 2016 Standard (Build 14393)"},
        {{2, 2, 11, 2, 30000, "", 0, 1, 0, 0, 0, nullptr},
         "Microsoft Windows 11.2 Professional (Build 30000)"},
        {{0, 2, 10, 0, 19045, "", 0, 1, 0, 0, 0, nullptr}, nullptr},
    };
    for (const Case& c : cases) {
        gMachine = c.m;
        char name[160] = "?";
        int answer = ZrGetOSName(name, sizeof name);
        if (!c.name) {
            EXPECT_EQ(answer, 0) << name;
            continue;
        }
        EXPECT_EQ(answer, 1) << c.name;
        EXPECT_STREQ(name, c.name);
    }
    // An unreadable version is an answer of 0, not an error, so the rows without a name must leave
    // no report.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ShellTest, TheSystemUnderTheTestsHasAName)
{
    // Wine answers as a recent system, which the version names now know.
    char name[160];
    ASSERT_EQ(ZrGetOSName(name, sizeof name), 1);
    OSVERSIONINFOEXW v {};
    v.dwOSVersionInfoSize = sizeof v;
    // RtlGetVersion gives the true version where GetVersionEx may show an older one to a program
    // without a matching manifest. That makes it an independent check on the name, which comes
    // from the real system here.
    auto rtl = reinterpret_cast<LONG(WINAPI*)(OSVERSIONINFOEXW*)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(rtl, nullptr);
    ASSERT_EQ(rtl(&v), 0);
    // For workstations of major version 10 the build number decides the product: 22631 is Windows
    // 11, 19045 is Windows 10. Elsewhere only the build text is checked.
    if (v.dwMajorVersion == 10 && v.wProductType == 1) {
        const char* product =
            v.dwBuildNumber >= 22000 ? "Microsoft Windows 11" : "Microsoft Windows 10";
        EXPECT_EQ(strncmp(name, product, strlen(product)), 0) << name;
    }
    std::string build = "(Build " + std::to_string(v.dwBuildNumber & 0xFFFF) + ")";
    EXPECT_NE(std::string(name).find(build), std::string::npos) << name;
}

TEST_F(ShellTest, TerminalServicesByVersionAndSuite)
{
    // Static, so that the lambdas below can use them without a capture and still convert to plain
    // function pointers.
    static const char* suite;  // null: the list cannot be read
    static int verified;
    ZrOsQueries queries {};
    queries.version = &MachineVersion;
    queries.productSuite = [](std::string* out) {
        if (!suite) return 0;
        // The + 1 keeps each name's zero. For "Small Business\0Terminal Server\0" this stores 15
        // bytes, the loop adds 16 and stops at the literal's own closing zero, leaving 31 bytes in
        // out. The suite literals need their written \0: without it the loop would read past their
        // end.
        out->assign(suite, strlen(suite) + 1);
        // A list is its names one after another, each with its zero; a second zero ends it.
        for (const char* s = suite + strlen(suite) + 1; *s; s += strlen(s) + 1)
            out->append(s, strlen(s) + 1);
        return 1;
    };
    queries.terminalServices = [] { return verified; };
    ZrSetOsQueries(&queries);
    // On 4.0 the suite list decides: "Terminal Server" counts even with verified 0, while its
    // lower-case spelling fails with verified 1. On 5.1 and 10.0 terminalServices decides,
    // whatever the list says. Platforms other than 2 and an unreadable version give 0.
    struct Case {
        int record;
        uint32_t platform, major, minor;
        const char* suite;
        int verified, answer;
    } cases[] = {
        {2, 1, 4, 10, "Terminal Server\0", 1, 0},
        {2, 0, 1, 30, "Terminal Server\0", 1, 0},
        {2, 2, 4, 0, "Small Business\0", 1, 0},
        {2, 2, 4, 0, "Small Business\0Terminal Server\0", 0, 1},
        {2, 2, 4, 0, "terminal server\0", 1, 0},
        {2, 2, 4, 0, nullptr, 1, 0},
        {2, 2, 5, 1, "Terminal Server\0", 0, 0},
        {2, 2, 10, 0, nullptr, 1, 1},
        {0, 2, 10, 0, nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        gMachine = {c.record, c.platform, c.major, c.minor, 100, "", 0, 1, 0, 0, 0, nullptr};
        suite = c.suite;
        verified = c.verified;
        EXPECT_EQ(ZrIsTerminalServer(), c.answer)
            << c.platform << " " << c.major << "." << c.minor << " " << (c.suite ? c.suite : "-");
    }
    // The last row left the list null, so it is set again. gMachine still holds that row's record
    // 0, so the suite check has to work without a readable version. Names match whole: "Terminal"
    // only begins an entry and gives 0.
    suite = "Embedded NT\0Terminal Server\0";
    EXPECT_EQ(ZrValidateProductSuite("Embedded NT"), 1);
    EXPECT_EQ(ZrValidateProductSuite("Terminal"), 0);
    EXPECT_EQ(ZrValidateProductSuite(nullptr), 0);
}

// ---- Language locales ----

TEST_F(ShellTest, LanguageLocales)
{
    // The low ten bits of a locale are the language, the bits above them the variant: 0x809 is 2 *
    // 1024 + 9 and 0x409 is 1 * 1024 + 9, both English. Case matters, so "German" falls back to
    // 0x400, as do unknown, empty and null names.
    struct Case {
        const char* language;
        uint32_t locale;
    } cases[] = {{"danish", 0x406},     {"default", 0x409},
                 {"dutch", 0x413},      {"english", 0x809},
                 {"estonian", 0x425},   {"finnish", 0x40b},
                 {"french", 0x40c},     {"german", 0x407},
                 {"italian", 0x410},    {"neutral", 0x400},
                 {"norweg", 0x414},     {"polish", 0x415},
                 {"portuguese", 0x416}, {"portuguese_brazilian", 0x416},
                 {"spanish", 0x40a},    {"swedish", 0x41d},
                 {"czech", 0x405},      {"hungarian", 0x40e},
                 {"latvian", 0x426},    {"lithuanian", 0x427},
                 {"russian", 0x419},    {"slovak", 0x41b},
                 {"slovene", 0x424},    {"turkish", 0x41f},
                 {"klingon", 0x400},    {"German", 0x400},
                 {"", 0x400},           {nullptr, 0x400}};
    for (const Case& c : cases)
        EXPECT_EQ(ZrLanguageLocale(c.language), c.locale) << (c.language ? c.language : "(null)");
}

// ---- Starting programs and opening targets ----

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
int gAgree = 0;

TEST_F(ShellTest, ShellOpensFollowTheRuleAndTellTheCode)
{
    // Each hook logs its own first word, so one list shows which hooks ran, in what order and for
    // what target.
    ZrShellOpenHooks hooks {[](const char* t) {
                                Calls().push_back(std::string("ask ") + t);
                                return gAgree;
                            },
                            [](const char* t, int program) {
                                Calls().push_back(std::string("open ") + t +
                                                  (program ? " program" : ""));
                                return 1;
                            },
                            [](const char* t) { Calls().push_back(std::string("refused ") + t); }};
    ZrSetShellOpenHooks(hooks);
    // A document opens without a question, a program only after the asking hook agrees, and a
    // refused target is not asked about even with agree 1. Code 33 follows ShellExecute, where
    // values above 32 mean success; its access-denied code 5 covers both a refusal and a declined
    // question.
    struct Case {
        const char* target;
        int agree, result, code;
        std::vector<std::string> calls;
    } cases[] = {
        {"plan.pdf", 0, 1, 33, {"open plan.pdf"}},
        {"https://dravik.example/help", 0, 1, 33, {"open https://dravik.example/help"}},
        {"file:///C:/x.pdf", 0, 0, 5, {"refused file:///C:/x.pdf"}},
        {"setup.exe", 0, 0, 5, {"ask setup.exe"}},
        {"setup.exe", 1, 1, 33, {"ask setup.exe", "open setup.exe program"}},
        {"notes.txt:hidden", 1, 0, 5, {"refused notes.txt:hidden"}},
    };
    for (const Case& c : cases) {
        Calls().clear();
        gAgree = c.agree;
        int code = -1;
        EXPECT_EQ(ZrShellOpen(c.target, &code), c.result) << c.target;
        EXPECT_EQ(code, c.code) << c.target;
        EXPECT_EQ(Calls(), c.calls) << c.target;
    }
    // Without hooks the shell itself answers: a missing document is not found.
    ZrSetShellOpenHooks({});
    int code = -1;
    EXPECT_EQ(ZrShellOpen((dir() / "missing.txt").string().c_str(), &code), 0);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(ZrShellOpen(nullptr, &code), 0);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrShellOpen"));
}

bool WaitForFile(const std::filesystem::path& path)
{
    // Looks up to 300 times at 50 ms, about 15 seconds, because a successful start does not mean
    // the program has written its file yet. The last look decides the result.
    for (int i = 0; i < 300 && !std::filesystem::exists(path); i++) Sleep(50);
    return std::filesystem::exists(path);
}

TEST_F(ShellTest, ProgramsStartWithTheirPathQuoted)
{
    // A copy of this very program in a folder with a blank, asked to write its test list.
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
    std::filesystem::path folder = dir() / "my tools";
    std::filesystem::create_directories(folder);
    std::filesystem::path copy = folder / "zr copy.exe";
    ASSERT_TRUE(CopyFileA(self, copy.string().c_str(), FALSE));
    std::filesystem::path out = dir() / "out.xml";
    // The filter matches no test, so the copy writes its report and ends instead of running these
    // tests and starting further copies. The output option is quoted whole in case the path holds
    // blanks.
    std::string arguments = " --gtest_filter=None.None \"--gtest_output=xml:" + out.string() + "\"";
    // Unquoted, the path is cut at its first blank and nothing starts.
    EXPECT_EQ(ZrWinExec((copy.string() + arguments).c_str(), 0), 0);
    EXPECT_EQ(ZrWinExec(("\"" + copy.string() + "\"" + arguments).c_str(), 0), 1);
    EXPECT_TRUE(WaitForFile(out));
    // A bare name is searched like the system does, in the current folder too.
    std::filesystem::path bare = dir() / "bare.xml";
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(folder.string().c_str());
    // Windows lets a running program be renamed, though not deleted, so the first copy need not
    // have ended. The command below leaves off .exe, so the search has to add it.
    std::filesystem::rename(copy, folder / "zrcopy.exe");
    EXPECT_EQ(
        ZrWinExec(("zrcopy --gtest_filter=None.None --gtest_output=xml:" + bare.string()).c_str(),
                  1),
        1);
    SetCurrentDirectoryA(previous);
    EXPECT_TRUE(WaitForFile(bare));
    EXPECT_EQ(ZrWinExec("\"unclosed.exe", 0), 0);
    EXPECT_EQ(ZrWinExec("   ", 0), 0);
    EXPECT_EQ(ZrWinExec("no-such-program-here", 0), 0);
    // The started programs may still hold their files a moment.
    for (int i = 0; i < 100; i++) {
        // With an error code, remove does not throw while the file is in use. A file already gone
        // counts as success; otherwise the loop gives up after 100 tries, about 5 seconds.
        std::error_code ec;
        std::filesystem::remove(folder / "zrcopy.exe", ec);
        if (!ec) break;
        Sleep(50);
    }
}

// ---- Shell links ----

bool MakeLink(const std::string& link, const std::string& target)
{
    // Creating the object needs COM initialised on this thread, so the test calls ZrInitShellLink
    // before this helper.
    IShellLinkA* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shell))))
        return false;
    bool saved = false;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shell->SetPath(target.c_str())) &&
        SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        std::wstring wide(link.begin(), link.end());
        saved = SUCCEEDED(file->Save(wide.c_str(), TRUE));
        file->Release();
    }
    shell->Release();
    return saved;
}

TEST_F(ShellTest, ShellLinksResolveToTheirTarget)
{
    ASSERT_EQ(ZrInitShellLink(), 1);
    EXPECT_EQ(ZrInitShellLink(), 1);
    std::string target = (dir() / "kitchen plan.zr").string();
    std::ofstream(target) << "plan";
    std::string link = (dir() / "kitchen.lnk").string();
    ASSERT_TRUE(MakeLink(link, target));
    char out[MAX_PATH] = "x";
    ASSERT_EQ(ZrResolveShellLink(nullptr, link.c_str(), out, sizeof out), 1);
    EXPECT_EQ(_stricmp(out, target.c_str()), 0) << out;
    // Too small a buffer, a link to a file that is gone, a file that is no link, no file.
    char tiny[4] = "x";
    // Four bytes cannot hold the path. The buffer must come back empty, not with a cut path that
    // could name another file.
    EXPECT_EQ(ZrResolveShellLink(nullptr, link.c_str(), tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "");
    std::filesystem::remove(target);
    // out still holds the target from the successful call, so a fresh preset is needed to show
    // that failure clears it.
    strcpy(out, "x");
    EXPECT_EQ(ZrResolveShellLink(nullptr, link.c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    std::string plain = (dir() / "plain.lnk").string();
    std::ofstream(plain) << "not a link";
    EXPECT_EQ(ZrResolveShellLink(nullptr, plain.c_str(), out, sizeof out), 0);
    EXPECT_EQ(ZrResolveShellLink(nullptr, (dir() / "none.lnk").string().c_str(), out, sizeof out),
              0);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(ZrResolveShellLink(nullptr, nullptr, out, sizeof out), 0);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrResolveShellLink"));
    ZrExitShellLink();
}

}  // namespace
