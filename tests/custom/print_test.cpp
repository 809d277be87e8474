// Stored printer settings on a property holder and paper sizes from the shipped texts.
#include <gtest/gtest.h>

#include <windows.h>
// winspool.h needs the types of windows.h
#include <winspool.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/file.h"
#include "kernel/common/prop.h"
#include "kernel/custom/print.h"
#include "tests/custom/diag_fixture.h"
#include "tests/support/report_capture.h"

namespace {

// Runs the print settings code on a bare property holder with a class record behind it. The
// symbols need the enum table, so InitEnum comes before their registration and DeleteEnum after
// the properties are freed.
class PrinterSettings : public ReportCapture {
protected:
    PrinterSettings() : ReportCapture("printset") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        InitEnum();
        RegisterPrinterSymbols();
        RegisterPrinterSymbols();  // once is enough
        env_ = std::make_unique<diag_test::DiagEnv>(dir());
        // If this fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(env_->Start(false));
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp: properties first, then the environment, then the
        // symbols.
        FreeProps(&holder_);
        FreeProps(&klass_);
        env_.reset();
        DeleteEnum();
        ReportCapture::TearDown();
    }

    // A settings block as a driver gives it: dmSize and dmDriverExtra in their words.
    static std::vector<uint8_t> Block(uint16_t size, uint16_t extra)
    {
        // The driver's private bytes follow the public part, so Block(156, 24) is 180 bytes long.
        // Bytes not written below stay zero.
        std::vector<uint8_t> bytes(size + extra);
        std::memcpy(bytes.data(), "Test printer", 12);
        std::memcpy(&bytes[36], &size, 2);
        std::memcpy(&bytes[38], &extra, 2);
        // The values wrap at 256 (i = 40 gives 280, stored as 24). Together with the zeros after
        // the name they check that the stored text carries bytes that are not printable.
        for (size_t i = 40; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
        return bytes;
    }

    ClassRecordHead klass_ {};  // a class record: the holder's class chain ends there
    // Points at klass_, which is the place where inherited values are put.
    PropertyHolder holder_ {&klass_, nullptr, 0};
    std::unique_ptr<diag_test::DiagEnv> env_;
};

TEST_F(PrinterSettings, SymbolsAreRegisteredWithTheirTypes)
{
    struct Case {
        const char* name;
        PropType type;
    } cases[] = {{"cCurPkgSym:property(ZrPrDriver)", PROP_STR},
                 {"cCurPkgSym:property(ZrPrDevice)", PROP_STR},
                 {"cCurPkgSym:property(ZrPrSize)", PROP_INT},
                 {"cCurPkgSym:property(ZrPrDriverExtra)", PROP_INT},
                 {"cCurPkgSym:property(ZrPrMode)", PROP_STR}};
    for (const Case& c : cases) {
        EnumSym symbol = GetEnumSymbol(c.name);
        ASSERT_NE(symbol, nullptr) << c.name;
        EXPECT_EQ(GetPropType(symbol), c.type) << c.name;
    }
}

TEST_F(PrinterSettings, RoundTripThroughTheHolder)
{
    std::vector<uint8_t> block = Block(156, 24);
    ZRPRINTER* printer = ZrNewPrinter("winspool", "PDF", block.data());
    ASSERT_NE(printer, nullptr);
    PutPrinterSettings(&holder_, printer);
    // Deleted before reading back, so what follows comes from the holder's properties alone.
    ZrDeletePrinter(printer);

    ZRPRINTER* back = GetPrinterSettings(&holder_);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->driver, "winspool");
    EXPECT_STREQ(back->device, "PDF");
    EXPECT_EQ(back->devModeSize, 156);
    EXPECT_EQ(back->driverExtraSize, 24);
    // The decoded block belongs to the caller and is freed with delete[], the printer itself with
    // ZrDeletePrinter.
    uint8_t* decoded = ZrGetPrinterDevMode(back);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::memcmp(decoded, block.data(), block.size()), 0);
    delete[] decoded;
    ZrDeletePrinter(back);

    RemovePrinterSettings(&holder_);
    EXPECT_EQ(GetPrinterSettings(&holder_), nullptr);
    for (property* p :
         {&zp::ZrPrDriver, &zp::ZrPrDevice, &zp::ZrPrSize, &zp::ZrPrDriverExtra, &zp::ZrPrMode})
        EXPECT_EQ(HasOwnProp(&holder_, p), 0);
}

TEST_F(PrinterSettings, DamagedOrMissingSettingsGiveNoPrinter)
{
    std::vector<uint8_t> block = Block(156, 24);
    char* good = EscapeBytes(block.data(), int(block.size()));
    // Text for 100 bytes, where sizes of 156 and 24 call for 180.
    char* shortText = EscapeBytes(block.data(), 100);
    // Each row breaks one rule. 148 + 32 has the right sum of 180 but disagrees with the 156 and
    // 24 inside the block, so checking the length alone is not enough. The huge sizes add up to
    // 0xfffffffe, which is -2 in 32 signed bits, so a plain 32-bit sum would not show them as too
    // large.
    struct Case {
        const char* what;
        const char* driver;
        int32_t size, extra;
        const char* mode;
    } cases[] = {
        {"empty driver", "", 156, 24, good},
        {"block shorter than its sizes", "winspool", 156, 24, shortText},
        {"sizes the block contradicts", "winspool", 148, 32, good},
        {"negative extra", "winspool", 156, -24, good},
        {"no mode", "winspool", 156, 24, nullptr},
        {"huge sizes", "winspool", 0x7fffffff, 0x7fffffff, good},
    };
    for (const Case& c : cases) {
        // Without this the "no mode" row would still find the mode of the row before it.
        FreeProps(&holder_);
        PutStrProp(&holder_, &zp::ZrPrDriver, c.driver);
        PutStrProp(&holder_, &zp::ZrPrDevice, "PDF");
        PutProp(&holder_, &zp::ZrPrSize, c.size);
        PutProp(&holder_, &zp::ZrPrDriverExtra, c.extra);
        if (c.mode) PutStrProp(&holder_, &zp::ZrPrMode, c.mode);
        EXPECT_EQ(GetPrinterSettings(&holder_), nullptr) << c.what;
        EXPECT_EQ(IsPrinterAvailable(&holder_), 0) << c.what;
        // Starting at 1 shows that the functions write zeros on failure rather than leaving the
        // caller's values.
        double w = 1, h = 1, o[2] = {1, 1};
        GetPrinterPaperSize(&holder_, &w, &h);
        EXPECT_EQ(w + h, 0) << c.what;
        GetPrinterPhysicalPaperSize(&holder_, &w, &h, o);
        EXPECT_EQ(w + h + o[0] + o[1], 0) << c.what;
        EXPECT_EQ(OpenPrinterJob(&holder_, "job"), nullptr) << c.what;
    }
    delete[] good;
    delete[] shortText;
    // Values of the class chain count as the holder's.
    FreeProps(&holder_);
    char* text = EscapeBytes(block.data(), int(block.size()));
    PutStrProp(&klass_, &zp::ZrPrMode, text);
    PutProp(&klass_, &zp::ZrPrSize, 156);
    PutProp(&klass_, &zp::ZrPrDriverExtra, 24);
    // Freed before the settings are read, so the class record has to hold a copy of its own.
    delete[] text;
    PutStrProp(&holder_, &zp::ZrPrDriver, "winspool");
    PutStrProp(&holder_, &zp::ZrPrDevice, "PDF");
    ZRPRINTER* inherited = GetPrinterSettings(&holder_);
    EXPECT_NE(inherited, nullptr);
    ZrDeletePrinter(inherited);
    // The list must be empty: damaged settings are refused without a report. Reports()[0] is
    // evaluated just when the check fails, and then there is an entry.
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(PrinterSettings, PaperSizesFromTheShippedTexts)
{
    // Sizes are in metres. The upright size is kept for "Portrait"; another word, or an empty one,
    // swaps the sides, so Letter with "" gives 0.2794 by 0.2159.
    struct Case {
        const char* paper;
        const char* orientation;
        double width, height;
    } cases[] = {
        {"A4", "Portrait", 0.210, 0.297}, {"A4", "Landscape", 0.297, 0.210},
        {"A4", "portrait", 0.297, 0.210},  // only the exact word turns it
        {"A3", "Portrait", 0.297, 0.420}, {"Letter", "Portrait", 0.2159, 0.2794},
        {"Letter", "", 0.2794, 0.2159},
    };
    for (const Case& c : cases) {
        double w = 0, h = 0;
        GetResourcePaperSize(&w, &h, c.paper, c.orientation);
        EXPECT_DOUBLE_EQ(w, c.width) << c.paper << " " << c.orientation;
        EXPECT_DOUBLE_EQ(h, c.height) << c.paper << " " << c.orientation;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PrinterSettings, MalformedPaperSizeIsReportedAndGivesZero)
{
    // The key is "ZRPaperSize" followed by the paper's name, so this text is what the paper "Odd"
    // finds.
    PutRs("ZRPaperSizeOdd", "default", strdup("297 x 210"));
    double w = 1, h = 1;
    GetResourcePaperSize(&w, &h, "Odd", "Portrait");
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(Reported("bad Resource paper size format"));
    // Set again because the call before left zeros, which would hide a function that writes
    // nothing.
    w = h = 1;
    GetResourcePaperSize(&w, &h, "Unknown", "Portrait");  // the key's own text: no numbers
    EXPECT_EQ(w + h, 0);
}

}  // namespace

// A printout for the printer stored on an object goes into the EMF spool as one job of that
// printer; without stored settings there is no printout and no spool document.
TEST_F(PrinterSettings, SpoolPrinterForTheObjectsPrinter)
{
    // The spool document is shared by the whole program; one left from earlier would spoil the
    // null check below.
    EndEmfSpoolDoc();
    EXPECT_EQ(OpenEmfSpoolPrinterForObj(&holder_, "Quotation"), nullptr);
    EXPECT_EQ(GetEmfSpoolDoc(), nullptr);

    char name[256];
    // Goes in as the buffer's length and comes back as the length of the name.
    DWORD size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinterA(name, &size))
        << "no default printer: the tests' print queue is missing (./test starts it)";
    HANDLE handle = nullptr;
    ASSERT_TRUE(OpenPrinterA(name, &handle, nullptr));
    // Mode 0 asks for the number of bytes needed. It includes the driver's private part, so
    // sizeof(DEVMODEA) would not do.
    LONG bytes = DocumentPropertiesA(nullptr, handle, name, nullptr, nullptr, 0);
    // An error gives a negative number, which must not turn into a huge size_t.
    std::vector<BYTE> block(bytes > 0 ? size_t(bytes) : 1);
    ASSERT_EQ(DocumentPropertiesA(nullptr, handle, name, reinterpret_cast<DEVMODEA*>(block.data()),
                                  nullptr, DM_OUT_BUFFER),
              IDOK);
    ClosePrinter(handle);
    ZRPRINTER* printer = ZrNewPrinter("winspool", name, block.data());
    ASSERT_NE(printer, nullptr);
    // The holder now has a real queue's settings, so the call that gave null above can open a
    // printout.
    PutPrinterSettings(&holder_, printer);
    ZrDeletePrinter(printer);

    PixWindowRec* px = OpenEmfSpoolPrinterForObj(&holder_, "Quotation");
    ASSERT_NE(px, nullptr);
    // Output and page are opened and closed in nested order, and the printer is closed last. The
    // size is A4 in metres.
    ZrPssBeginOutput(px, 0.21, 0.297);
    ZrPssBeginPage(px);
    ZrPssEndPage(px);
    ZrPssEndOutput(px);
    ZrClosePrinter(px);
    // The document outlasts the closed printer, so its job, page and printer name can still be
    // read.
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(EmfDocJobCount(doc), 1);
    EXPECT_EQ(EmfJobPageCount(EmfDocGetJob(doc, 0)), 1);
    EXPECT_STREQ(EmfJobPrinterName(EmfDocGetJob(doc, 0)), name);
    // Ended after the last look at the job's name, so the next test starts without a document.
    EndEmfSpoolDoc();
}
