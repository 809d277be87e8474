// The quotation information and its printout's data: the record written and read back whole
// (texts over 4,095 characters included); free texts kept as preferences, joined and split so
// that OK and new-drawing cycles add nothing, cut at a line end; a failed preference write told
// once; the data file's blocks and their conditions, hostile texts escaped, against golden files;
// the tab length and the logo rule; the printout compiling only the data file it wrote.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/quotation.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(ZR_SHIPPED_HOME).parent_path() / "tests/std/common/data";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Quotation : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        LoadPkg("StdCommon");
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        pkg_ = GetPkg("StdCommon");
        savedMode_ = GetBinFileMode();
        SetBinFileMode(1);
        Reports().clear();
    }
    void TearDown() override
    {
        PutQuotationInfo(nullptr);
        PutProp(pkg_, &StdCommonProp::totalPrice, 0);
        DeleteCalcList();
        ResetCalcEdits();
        SetBinFileMode(savedMode_);
        ResetBinErrorCount();
        SetAutoTestRunning(1);
        FilesTest::TearDown();
    }
    // A record of every field, with parentheses, backslashes and an attempt at print language.
    static QuotationInfo Hostile()
    {
        QuotationInfo q;
        q.customerInfoLabel = "Customer";
        q.customerAddressLabel = "Address (postal)";
        q.deliveryAddressLabel = "Deliver to";
        q.customerInfo = {"Anna Lindqvist", "Tel. (040) 123"};
        q.customerAddress = {"Main street 1", "Town (North)", "C:\\post\\box"};
        q.deliveryAddress = {"Main street 1", "Town (North)"};
        q.deliveryTerms = "Free house";
        q.deliveryTime = "4 to 6 weeks";
        q.paymentTerms = "30 days \\) include (x";
        q.validityTerms = "";
        q.introText = {"Dear Ms Lindqvist,", "", "thank you (again)."};
        q.messageText = {""};
        q.finishText = {"", ""};
        q.introLabel = "Introduction";
        q.messageLabel = "Message";
        q.finishLabel = "Closing";
        q.title = "Quotation (storage wall)";
        q.number = "Q-2026-0457";
        return q;
    }
    static void ExpectSame(const QuotationInfo& a, const QuotationInfo& b)
    {
        EXPECT_EQ(a.customerInfoLabel, b.customerInfoLabel);
        EXPECT_EQ(a.customerAddressLabel, b.customerAddressLabel);
        EXPECT_EQ(a.deliveryAddressLabel, b.deliveryAddressLabel);
        EXPECT_EQ(a.customerInfo, b.customerInfo);
        EXPECT_EQ(a.customerAddress, b.customerAddress);
        EXPECT_EQ(a.deliveryAddress, b.deliveryAddress);
        EXPECT_EQ(a.deliveryTerms, b.deliveryTerms);
        EXPECT_EQ(a.deliveryTime, b.deliveryTime);
        EXPECT_EQ(a.paymentTerms, b.paymentTerms);
        EXPECT_EQ(a.validityTerms, b.validityTerms);
        EXPECT_EQ(a.introText, b.introText);
        EXPECT_EQ(a.messageText, b.messageText);
        EXPECT_EQ(a.finishText, b.finishText);
        EXPECT_EQ(a.introLabel, b.introLabel);
        EXPECT_EQ(a.messageLabel, b.messageLabel);
        EXPECT_EQ(a.finishLabel, b.finishLabel);
        EXPECT_EQ(a.title, b.title);
        EXPECT_EQ(a.number, b.number);
    }
    std::string File() const { return (dir() / "quotation.bin").string(); }
    PkgObject* pkg_ = nullptr;
    int savedMode_ = 0;
};

// Written and read back whole, a text of 5,000 characters too; no record is its flag alone.
TEST_F(Quotation, TheRecordReadsBackWhole)
{
    QuotationInfo q = Hostile();
    q.messageText = {std::string(5000, 'm'), "end"};
    for (const QuotationInfo* record :
         {static_cast<const QuotationInfo*>(&q), static_cast<const QuotationInfo*>(nullptr)}) {
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        BinSaveQuotationInfo(record);
        BinPutInt(0x5EA1ED);
        ASSERT_EQ(BinClose(), 0);
        ResetBinErrorCount();
        ASSERT_TRUE(BinOpen(File().c_str(), "rb"));
        QuotationInfo* read = nullptr;
        EXPECT_EQ(BinLoadQuotationInfo(&read), 1);
        EXPECT_EQ(BinGetInt(), 0x5EA1ED);
        BinClose();
        ASSERT_EQ(read != nullptr, record != nullptr);
        if (read) ExpectSame(*read, q);
        DeleteQuotationInfo(read);
    }
    EXPECT_EQ(fs::file_size(File()), 5u);
}

TEST_F(Quotation, FreeTextsJoinedAndSplitAtNewlines)
{
    const std::string wide(2000, 'w');
    struct Case {
        std::vector<std::string> lines;
        std::string joined;
        std::vector<std::string> back;
    };
    const Case cases[] = {
        {{"Dear customer,", "thank you."},
         "Dear customer,\nthank you.\n",
         {"Dear customer,", "thank you."}},
        {{"Dear customer,", "", "thanks"},
         "Dear customer,\n\nthanks\n",
         {"Dear customer,", "", "thanks"}},
        {{""}, "\n", {""}},
        {{}, "", {}},
        {{"(x) \\ (y"}, "(x) \\ (y\n", {"(x) \\ (y"}},
        // Cut at the last line end that fits in 4,095 characters; one longer line is cut.
        {{wide, wide, wide}, wide + "\n" + wide + "\n", {wide, wide}},
        {{std::string(5000, 'x')}, std::string(4094, 'x') + "\n", {std::string(4094, 'x')}},
    };
    for (const Case& c : cases) {
        const std::string joined = JoinQuotationLines(c.lines);
        EXPECT_EQ(joined, c.joined);
        EXPECT_LE(joined.size(), 4095u);
        EXPECT_EQ(SplitQuotationLines(joined), c.back);
    }
    EXPECT_EQ(SplitQuotationLines("no end"), (std::vector<std::string> {"no end"}));
}

// OK stores the labels, terms and free texts; every new drawing starts with them and with no
// customer, and cycles of the two add no line.
TEST_F(Quotation, NewDrawingsStartWithTheLastOkWithoutItsCustomer)
{
    QuotationInfo q = Hostile();
    PutQuotationInfo(&q);
    for (int cycle = 0; cycle < 3; cycle++) {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(SaveQuotationPrefs(), 1);
        EXPECT_STREQ(GetPrefSTR("StdCommon", "QuotIntroText"),
                     "Dear Ms Lindqvist,\n\nthank you (again).\n");
        EXPECT_STREQ(GetPrefSTR("StdCommon", "QuotPaymentTerms"), "30 days \\) include (x");
        ResetQuotationInfo();
        const QuotationInfo* fresh = GetQuotationInfo();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->introText, q.introText);
        EXPECT_EQ(fresh->finishText, q.finishText);
        EXPECT_EQ(fresh->title, q.title);
        EXPECT_EQ(fresh->customerAddressLabel, q.customerAddressLabel);
        EXPECT_EQ(fresh->deliveryTerms, q.deliveryTerms);
        EXPECT_EQ(fresh->paymentTerms, q.paymentTerms);
        EXPECT_TRUE(fresh->customerInfo.empty());
        EXPECT_TRUE(fresh->customerAddress.empty());
        EXPECT_EQ(fresh->deliveryTime, "");
        EXPECT_EQ(fresh->validityTerms, "");
        EXPECT_EQ(fresh->number, "");
    }
}

// The preferences cannot be written: the user is told once, not at every OK, and again only
// after a write that worked.
TEST_F(Quotation, AFailedPreferenceWriteIsToldOnce)
{
    const fs::path blocker = fs::path(GetUserDataDir()) / "pref.dat.new";
    fs::create_directories(blocker);
    const std::string text = GetRs("StdCommon", "PrefsNotSavedMsg");
    SetAutoTestRunning(0);
    for (int attempt = 0; attempt < 2; attempt++) {
        NoticeAnswerer answerer("Ok");
        EXPECT_EQ(SaveQuotationPrefs(), 0);
        if (attempt == 0) {
            EXPECT_EQ(answerer.Text(), text);
        } else {
            EXPECT_FALSE(answerer.Stop()) << answerer.Text();
        }
    }
    fs::remove(blocker);
    EXPECT_EQ(SaveQuotationPrefs(), 1);
    fs::create_directories(blocker);
    {
        NoticeAnswerer answerer("Ok");
        EXPECT_EQ(SaveQuotationPrefs(), 0);
        EXPECT_EQ(answerer.Text(), text);
    }
    SetAutoTestRunning(1);
    fs::remove(blocker);
}

TEST_F(Quotation, TheDataFileOfAHostileRecordAgainstItsGoldenFile)
{
    const QuotationInfo q = Hostile();
    EXPECT_EQ(MakeQuotationData(&q, 1, 1212.5), ReadText(kData / "quotation-hostile.pss"));
    EXPECT_EQ(MakeQuotationData(nullptr, 1, 1212.5), "");
}

// Each block is written only when it holds something; the free texts from two characters.
TEST_F(Quotation, EachBlockOnlyWhenItHoldsSomething)
{
    QuotationInfo title;
    title.title = "Quotation";
    title.introLabel = "Introduction";
    const std::string address =
        "begin-list-paragraph\n"
        "(Main street 1\nTown \\(North\\)\n) (Delivery address) print-delivery-address\n"
        "end-list-paragraph\n"
        "(Main street 1\nTown \\(North\\)\n) (Delivery address) print-delivery-address\n";
    struct Case {
        const char* what;
        void (*fill)(QuotationInfo*);
        int32_t totalPrice;
        std::string data;
    };
    const Case cases[] = {
        {"only a title", [](QuotationInfo*) {}, 0, ""},
        {"one empty line of introduction", [](QuotationInfo* q) { q->introText = {""}; }, 0, ""},
        {"two empty lines",
         [](QuotationInfo* q) {
             q->introText = {"", ""};
         },
         0,
         "begin-list-paragraph\n(\n\n) (Introduction) print-message-text\nend-list-paragraph\n"
         "(\n\n) (Introduction) print-message-text\n"},
        {"a delivery address",
         [](QuotationInfo* q) {
             q->deliveryAddressLabel = "Delivery address";
             q->deliveryAddress = {"Main street 1", "Town (North)"};
         },
         0, address},
        {"the total price", [](QuotationInfo*) {}, 1,
         "begin-list-paragraph\n(1212.50) (Total price) print-term-body\nend-list-paragraph\n"
         "(1212.50) (Total price) print-term-body\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuotationInfo q = title;
        c.fill(&q);
        EXPECT_EQ(MakeQuotationData(&q, c.totalPrice, 1212.5), c.data);
    }
}

TEST_F(Quotation, TheTabLengthIsThreeTimesTheLongestTermLabel)
{
    // "Delivery terms", "Delivery time", "Terms of payment", "Validity": 14, 13, 16, 8.
    EXPECT_EQ(GetQuotationTabLength(), 48);
}

// The maker's logo prints beside the user's unless the user's is the maker's file by its name,
// wherever it lies; its scale is then 0.
TEST_F(Quotation, TheMakersLogoBesideAnyOtherLogo)
{
    fs::create_directories(dir() / "home/res/logos");
    ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/res/logos"),
                               dir() / "home/res/logos"));
    struct Case {
        const char* userLogo;
        bool maker;
    };
    const Case cases[] = {{"", true},
                          {"C:\\shop\\shoplogo.bmp", true},
                          {"C:\\elsewhere\\velklogo_cmyk.bmp", false},
                          {"D:/logos/VELKLOGO_CMYK.BMP", false}};
    InitPss(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userLogo);
        PutQuotationValues(c.userLogo, nullptr);
        EXPECT_EQ(ZrPssGetFloat("gVelkLogoScale") > 0, c.maker);
        EXPECT_EQ(ZrPssGetFloat("gTabLenght"), 48);
    }
    FreePss();
}

// The printout compiles the data file it wrote for this print and removes it: a file planted
// where the data file used to lie never runs, nor does the print language in a customer's text.
// Without a temporary folder to write in, the user is told and no data file runs.
TEST_F(Quotation, OnlyTheDataFileThisPrintWroteRuns)
{
    fs::create_directories(dir() / "zrdat");
    std::ofstream(dir() / "zrdat/quotationInfo.pss") << "/gPlanted 7 def\n";
    QuotationInfo q = Hostile();
    q.paymentTerms = "\\) /gPlanted 9 def (x";
    PutQuotationInfo(&q);
    PutProp(pkg_, &StdCommonProp::totalPrice, 1);
    static std::string messages;
    messages.clear();
    SetPssMessageFunction([](const char* text) { messages += text; });
    InitPss(nullptr);
    ZrPssPutFloat("gPlanted", 1);
    // The temporary folder of this test, empty again after the print.
    std::string saved[2];
    const char* const names[] = {"TMP", "TEMP"};
    for (int i = 0; i < 2; i++) {
        char value[MAX_PATH] = "";
        if (GetEnvironmentVariableA(names[i], value, sizeof value)) saved[i] = value;
    }
    auto useTemp = [&](const fs::path& folder) {
        for (const char* name : names) SetEnvironmentVariableA(name, folder.string().c_str());
    };
    fs::create_directories(dir() / "tmp");
    useTemp(dir() / "tmp");
    EXPECT_EQ(PrintQuotationInfo(pkg_, nullptr), 1);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(ZrPssGetFloat("gPlanted"), 1);
    EXPECT_EQ(PssStackCount(), 0);
    EXPECT_TRUE(fs::is_empty(dir() / "tmp"));

    // No folder to write the data file in: the temporary folder is a file, and so is the
    // program's own fallback.
    std::ofstream(dir() / "not-a-folder") << "x";
    std::ofstream(fs::path(GetUserDataDir()) / "temp") << "x";
    useTemp(dir() / "not-a-folder");
    SetAutoTestRunning(0);
    {
        NoticeAnswerer answerer("Ok");
        EXPECT_EQ(PrintQuotationInfo(pkg_, nullptr), 0);
        EXPECT_EQ(answerer.Text(), GetRs("StdCommon", "QuotationFileNotWritten"));
    }
    SetAutoTestRunning(1);
    for (int i = 0; i < 2; i++)
        SetEnvironmentVariableA(names[i], saved[i].empty() ? nullptr : saved[i].c_str());
    EXPECT_EQ(ZrPssGetFloat("gPlanted"), 1);
    FreePss();
    SetPssMessageFunction(nullptr);
}

}  // namespace
