// Printers: stored records in pref.dat (every byte of the settings kept, damaged entries taken
// as none), copies and orientation, the driver's settings brought up to date, opening the real
// queue and the reasons of failed openings, the page scale and a counting run.
#include <cmath>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "tests/support/files_fixture.h"
#include "tests/support/test_printer.h"
#include "tests/sysdep/print/print_fixture.h"

using namespace print_test;

namespace {

constexpr char kPkg[] = "StdCommon";
constexpr char kPrefix[] = "WindowsDrawPr";

// The escaped text form, written out here for the check.
std::string Escaped(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (uint8_t b : bytes) {
        if (b <= 32 || b == '@') {
            text += '@';
            text += char(b + 32);
        } else {
            text += char(b);
        }
    }
    return text;
}

class PrinterTest : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        std::filesystem::create_directories(GetUserDataDir());
        ASSERT_EQ(LoadPrefs(1), 1);
    }

    void Store(const char* driver, const char* device, int size, int extra, const std::string& text)
    {
        PutPrefSTR(kPkg, "WindowsDrawPrDriver", driver);
        PutPrefSTR(kPkg, "WindowsDrawPrDevice", device);
        PutPrefINT(kPkg, "WindowsDrawPrDmSize", size);
        PutPrefINT(kPkg, "WindowsDrawPrDmDriverExtra", extra);
        PutPrefSTR(kPkg, "WindowsDrawPrSetup", text.c_str());
    }
};

TEST_F(PrinterTest, StoredSettingsKeepEveryByteThroughPrefDat)
{
    std::vector<uint8_t> block = MadeDevMode(DM_COPIES | DM_ORIENTATION, 300);
    ZRPRINTER* printer = ZrNewPrinter("drv", "Dravik Nowhere", block.data());
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(ZrSavePrefPrinter(kPkg, kPrefix, printer), 0);
    ZrDeletePrinter(printer);

    EXPECT_STREQ(GetPrefSTR(kPkg, "WindowsDrawPrSetup"), Escaped(block).c_str());
    EXPECT_EQ(GetPrefINT(kPkg, "WindowsDrawPrDmSize"), int(sizeof(DEVMODEA)));
    EXPECT_EQ(GetPrefINT(kPkg, "WindowsDrawPrDmDriverExtra"), 300);
    FreePrefs();
    ASSERT_EQ(LoadPrefs(1), 1);

    printer = ZrLoadPrefPrinter(kPkg, kPrefix);
    ASSERT_NE(printer, nullptr);
    EXPECT_STREQ(printer->driver, "drv");
    EXPECT_STREQ(printer->device, "Dravik Nowhere");
    EXPECT_EQ(RecordDevMode(printer), block);
    // A printer the system does not have is stored but does not exist.
    EXPECT_EQ(ZrPrinterExists(printer), 0);
    EXPECT_EQ(ZrPrefPrinterExists(kPkg, kPrefix), 0);
    ZrDeletePrinter(printer);
}

TEST_F(PrinterTest, DamagedStoredPrintersCountAsNone)
{
    std::vector<uint8_t> block = MadeDevMode(DM_COPIES, 40);
    std::string text = Escaped(block);
    std::vector<uint8_t> lying = block;
    reinterpret_cast<DEVMODEA*>(lying.data())->dmDriverExtra = 4000;
    struct Case {
        const char* what;
        const char* driver;
        const char* device;
        int size, extra;
        std::string text;
    } cases[] = {
        {"no driver", "", "Dev", int(sizeof(DEVMODEA)), 40, text},
        {"no device", "drv", "", int(sizeof(DEVMODEA)), 40, text},
        {"no size", "drv", "Dev", 0, 40, text},
        {"no private part", "drv", "Dev", int(sizeof(DEVMODEA)), 0, text},
        {"text cut short", "drv", "Dev", int(sizeof(DEVMODEA)), 40, text.substr(0, 100)},
        {"block claims more than stored", "drv", "Dev", int(sizeof(DEVMODEA)), 40, Escaped(lying)},
        {"sizes past any driver", "drv", "Dev", 1 << 30, 1 << 30, text},
        {"negative private size", "drv", "Dev", int(sizeof(DEVMODEA)), -40, text},
    };
    for (const Case& c : cases) {
        Store(c.driver, c.device, c.size, c.extra, c.text);
        ZRPRINTER* printer = ZrLoadPrefPrinter(kPkg, kPrefix);
        EXPECT_EQ(printer, nullptr) << c.what;
        ZrDeletePrinter(printer);
    }
    Store("drv", "Dev", int(sizeof(DEVMODEA)), 40, text);
    ZRPRINTER* sound = ZrLoadPrefPrinter(kPkg, kPrefix);
    EXPECT_NE(sound, nullptr);
    ZrDeletePrinter(sound);
    EXPECT_EQ(ZrOpenPrefPrinter(kPkg, "NothingStored", "job", 0), nullptr);
    EXPECT_STREQ(ZrPrinterErrorKey(), "NoSuchPrefPrinter");
}

TEST_F(PrinterTest, CopiesAndOrientationFollowTheDriversFields)
{
    struct Case {
        uint32_t fields;
        int asked, answer, stored, read;
    } cases[] = {
        {DM_COPIES, 250, 1, 99, 99}, {DM_COPIES, 100, 1, 99, 99},   {DM_COPIES, 3, 1, 3, 3},
        {0, 250, 0, 1, -1},          {DM_ORIENTATION, 4, 0, 1, -1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block = MadeDevMode(c.fields, 16);
        ZRPRINTER* printer = ZrNewPrinter("drv", "Dev", block.data());
        EXPECT_EQ(ZrSetPrinterCopies(printer, c.asked), c.answer) << c.fields << " " << c.asked;
        std::vector<uint8_t> now = RecordDevMode(printer);
        EXPECT_EQ(AsDevMode(now)->dmCopies, c.stored);
        EXPECT_EQ(ZrGetPrinterCopies(printer), c.read);
        ZrSetPrinterOrient(printer, 0);
        now = RecordDevMode(printer);
        EXPECT_EQ(AsDevMode(now)->dmOrientation,
                  (c.fields & DM_ORIENTATION) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        // Only the words named change: the private part is as it was.
        EXPECT_TRUE(std::equal(now.begin() + sizeof(DEVMODEA), now.end(),
                               block.begin() + sizeof(DEVMODEA)));
        ZrDeletePrinter(printer);
    }
    EXPECT_EQ(ZrSetPrinterCopies(nullptr, 2), 0);
    EXPECT_EQ(ZrGetPrinterCopies(nullptr), -1);
    EXPECT_TRUE(Reported("ZrSetPrinterCopies: nil ZRPRINTER"));
    double w = -1;
    EXPECT_EQ(ZrPrinterPaperSize(nullptr, &w, &w), 0);
    EXPECT_EQ(w, -1);
}

// ---- The real queue ----

TEST_F(PrinterTest, TheQueueIsThereWithItsPaper)
{
    ZRPRINTER* printer = DefaultPrinterRecord();
    ASSERT_NE(printer, nullptr) << "the tests' CUPS queue is not seen by Wine";
    EXPECT_EQ(ZrPrinterExists(printer), 1);
    double w = 0, h = 0, pw = 0, ph = 0, offsets[2] = {-1, -1};
    ASSERT_EQ(ZrPrinterPaperSize(printer, &w, &h), 1);
    ASSERT_EQ(ZrPrinterPhysicalPaperSize(printer, &pw, &ph, offsets), 1);
    // The same measures asked of the device here.
    std::vector<uint8_t> block = RecordDevMode(printer);
    HDC ic = CreateICA(printer->driver, printer->device, nullptr,
                       reinterpret_cast<const DEVMODEA*>(block.data()));
    ASSERT_NE(ic, nullptr);
    double dpiX = GetDeviceCaps(ic, LOGPIXELSX), dpiY = GetDeviceCaps(ic, LOGPIXELSY);
    EXPECT_DOUBLE_EQ(w, GetDeviceCaps(ic, HORZSIZE) / 1000.0);
    EXPECT_DOUBLE_EQ(h, GetDeviceCaps(ic, VERTSIZE) / 1000.0);
    // The queue's A4: the device gives it in whole pixels, the paper keeps its own size.
    EXPECT_NEAR(GetDeviceCaps(ic, PHYSICALWIDTH) / dpiX * 0.0254, 0.210, 0.004);
    EXPECT_NEAR(GetDeviceCaps(ic, PHYSICALHEIGHT) / dpiY * 0.0254, 0.297, 0.004);
    EXPECT_DOUBLE_EQ(pw, 0.210);
    EXPECT_DOUBLE_EQ(ph, 0.297);
    EXPECT_DOUBLE_EQ(offsets[0], GetDeviceCaps(ic, PHYSICALOFFSETX) / dpiX * 0.0254);
    DeleteDC(ic);
    // A sheet of paper: between a postcard and a poster, the printable area inside the sheet.
    EXPECT_GT(pw, 0.1);
    EXPECT_LT(pw, 0.5);
    EXPECT_LE(w, pw + 1e-3);
    EXPECT_LE(h, ph + 1e-3);
    ZrDeletePrinter(printer);
}

TEST_F(PrinterTest, NothingStoredTakesTheDefaultPrinterAndAStoredChoiceStays)
{
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    const std::string queue = DefaultPrinterName();
    ASSERT_EQ(ZrLoadPrefPrinter(kPkg, kPrefix), nullptr);
    EXPECT_EQ(ZrStoreDefaultPrinter(kPkg, kPrefix), 1);
    // Written to pref.dat at once: the next start finds it.
    FreePrefs();
    ASSERT_EQ(LoadPrefs(1), 1);
    ZRPRINTER* printer = ZrLoadPrefPrinter(kPkg, kPrefix);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->device, queue);
    EXPECT_EQ(ZrPrinterExists(printer), 1);
    double w = 0, h = 0;
    EXPECT_EQ(ZrPrinterPaperSize(printer, &w, &h), 1);
    EXPECT_GT(w, 0.1);
    ZrDeletePrinter(printer);

    // The user's own choice, even of a printer gone since, is never replaced.
    std::vector<uint8_t> block = MadeDevMode(DM_COPIES, 40);
    printer = ZrNewPrinter("drv", "Dravik Nowhere", block.data());
    ZrSavePrefPrinter(kPkg, kPrefix, printer);
    ZrDeletePrinter(printer);
    EXPECT_EQ(ZrStoreDefaultPrinter(kPkg, kPrefix), 1);
    printer = ZrLoadPrefPrinter(kPkg, kPrefix);
    ASSERT_NE(printer, nullptr);
    EXPECT_STREQ(printer->device, "Dravik Nowhere");
    ZrDeletePrinter(printer);
}

// A printer taken from the default follows it: stored when another printer was the default (a
// record of a printer that is not the default now, marked as taken from the default), the next
// call takes the system's default of now. Confirmed (printed with) or chosen, it stays.
TEST_F(PrinterTest, ATakenDefaultFollowsTheSystemsDefaultUntilItIsConfirmed)
{
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    const std::string queue = DefaultPrinterName();
    std::vector<uint8_t> block = MadeDevMode(DM_COPIES, 40);
    ZRPRINTER* other = ZrNewPrinter("winspool", "Dravik Old Default", block.data());
    auto takenEarlier = [&] {
        ZrSavePrefPrinter(kPkg, kPrefix, other);
        PutPrefINT(kPkg, "WindowsDrawPrFromDefault", 1);
    };
    auto storedDevice = [&] {
        ZRPRINTER* printer = ZrLoadPrefPrinter(kPkg, kPrefix);
        const std::string device = printer && printer->device ? printer->device : "";
        ZrDeletePrinter(printer);
        return device;
    };
    takenEarlier();
    EXPECT_EQ(ZrStoreDefaultPrinter(kPkg, kPrefix), 1);
    EXPECT_EQ(storedDevice(), queue) << "the changed default was not followed";
    // Still the default's: a second opening after another change follows it again.
    takenEarlier();
    EXPECT_EQ(ZrStoreDefaultPrinter(kPkg, kPrefix), 1);
    EXPECT_EQ(storedDevice(), queue);

    // Printed with: it is the user's, and the next change of the default leaves it.
    takenEarlier();
    ZrConfirmPrefPrinter(kPkg, kPrefix);
    FreePrefs();
    ASSERT_EQ(LoadPrefs(1), 1);
    EXPECT_EQ(ZrStoreDefaultPrinter(kPkg, kPrefix), 1);
    EXPECT_EQ(storedDevice(), "Dravik Old Default");
    // Chosen in the set-up dialog over a taken default: it stays too.
    takenEarlier();
    ZrSavePrefPrinter(kPkg, kPrefix, other);
    EXPECT_EQ(ZrStoreDefaultPrinter(kPkg, kPrefix), 1);
    EXPECT_EQ(storedDevice(), "Dravik Old Default");
    ZrDeletePrinter(other);
}

TEST_F(PrinterTest, OldSettingsAreBroughtUpToTheDriverKeepingThePublicPart)
{
    ZRPRINTER* printer = DefaultPrinterRecord();
    ASSERT_NE(printer, nullptr);
    std::vector<uint8_t> driver = RecordDevMode(printer);
    EXPECT_EQ(ZrSyncPrinterDevMode(printer, 1), 1);

    // Stored by an older driver: another version, landscape and three copies.
    std::vector<uint8_t> old = driver;
    auto* dm = reinterpret_cast<DEVMODEA*>(old.data());
    dm->dmDriverVersion = WORD(dm->dmDriverVersion + 1);
    dm->dmFields |= DM_ORIENTATION | DM_COPIES;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmCopies = 3;
    ZrPutPrinterDevMode(printer, old.data());
    EXPECT_EQ(ZrSyncPrinterDevMode(printer, 0), 0);
    EXPECT_EQ(RecordDevMode(printer), old);
    EXPECT_EQ(ZrSyncPrinterDevMode(printer, 1), 0);
    std::vector<uint8_t> now = RecordDevMode(printer);
    ASSERT_EQ(now.size(), driver.size());
    EXPECT_EQ(AsDevMode(now)->dmDriverVersion, AsDevMode(driver)->dmDriverVersion);
    EXPECT_EQ(AsDevMode(now)->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(AsDevMode(now)->dmCopies, 3);
    EXPECT_TRUE(std::equal(now.begin() + AsDevMode(now)->dmSize, now.end(),
                           driver.begin() + AsDevMode(driver)->dmSize));
    EXPECT_EQ(ZrSyncPrinterDevMode(printer, 0), 1);
    ZrDeletePrinter(printer);
}

TEST_F(PrinterTest, OpeningTellsWhyItFailed)
{
    std::vector<uint8_t> block = MadeDevMode(0, 8);
    ZRPRINTER* missing = ZrNewPrinter("winspool", "Dravik Nowhere", block.data());
    EXPECT_EQ(ZrPssOpenPrinter0("job", missing), nullptr);
    EXPECT_STREQ(ZrPrinterErrorKey(), "CannotConnectToPrinter");
    ZrDeletePrinter(missing);

    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    PixWindowRec* px = ZrPssOpenPrinter0("job", nullptr);
    ASSERT_NE(px, nullptr) << "no default printer";
    EXPECT_EQ(ZrPrinterErrorKey(), nullptr);
    EXPECT_EQ(px->deviceFlag, 1);
    ZrClosePrinter(px);
}

TEST_F(PrinterTest, PageScaleFitsTheRequestedPageToThePrintableArea)
{
    ZRPRINTER* printer = DefaultPrinterRecord();
    ASSERT_NE(printer, nullptr);
    double w = 0, h = 0;
    ASSERT_EQ(ZrPrinterPaperSize(printer, &w, &h), 1);
    PixWindowRec* px = ZrOpenPrinterNoJob("scale", printer);
    ASSERT_NE(px, nullptr);
    HDC dc = reinterpret_cast<HDC>(px->dc);
    // A page half the printable size: the template's twips are drawn twice as large.
    ZrPssBeginOutput(px, w / 2, h / 2);
    double sx = 0, sy = 0;
    ZrPssPageScale(&sx, &sy);
    double horzRes = GetDeviceCaps(dc, HORZRES), vertRes = GetDeviceCaps(dc, VERTRES);
    double dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // The printable page in hundredths of a millimetre over the asked one.
    EXPECT_NEAR(sx, horzRes / dpiX * 2540 / (w / 2 * 100000), 0.02);
    EXPECT_NEAR(sy, vertRes / dpiY * 2540 / (h / 2 * 100000), 0.02);
    SIZE window, viewport;
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    // A twip is 1/1440 inch: at the scale it covers sx * dpi / 1440 pixels, y pointing down
    // (both ratios positive, where the plain twips mapping has y up).
    EXPECT_NEAR(double(viewport.cx) / window.cx, sx * dpiX / 1440, 0.01);
    EXPECT_NEAR(double(viewport.cy) / window.cy, sy * dpiY / 1440, 0.01);
    ZrPssEndOutput(px);
    ZrClosePrinter(px);
    ZrDeletePrinter(printer);
}

TEST_F(PrinterTest, CountingRunLeavesOutAnEmptyLastPage)
{
    struct Case {
        const char* source;
        int pages;
    } cases[] = {
        {"newpath 10 10 moveto 50 50 lineto stroke showpage "
         "newpath 10 10 moveto 50 50 lineto stroke showpage",
         2},
        {"newpath 10 10 moveto 50 50 lineto stroke showpage "
         "newpath 10 10 moveto 50 50 lineto stroke",
         2},
        {"newpath 10 10 moveto 50 50 lineto stroke", 1},
    };
    for (const Case& c : cases) {
        PixWindowRec* px = ZrOpenPrinterNoJob("CountPages", nullptr);
        ASSERT_NE(px, nullptr);
        ZrPssSetCountPages(px);
        InitPss(px);
        ZrPssBeginPage(px);
        std::filesystem::path file = dir() / "count.pss";
        FILE* out = std::fopen(file.string().c_str(), "wb");
        std::fputs(c.source, out);
        std::fclose(out);
        PssCompile(file.string().c_str());
        ZrPssEndPage(px);
        FreePss();
        EXPECT_EQ(ZrPssEndCountPages(px), c.pages) << c.source;
    }
}

}  // namespace
