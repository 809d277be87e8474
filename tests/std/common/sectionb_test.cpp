// Section B of the standard package: the stored streams of each version, laid out as its writer
// wrote them, are read to their end and bring back what they hold; the current writer's section
// reads back and writes again byte for byte, as stored; a wrong start or end word fails the
// section.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/settings.h"
#include "std/common/section.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/camera.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

constexpr int32_t kSentinel = 0x5EA1ED;
// Section B of each version as stored, followed by the sentinel word; stddrawing.py reads them too.
const std::string kGolden = ZR_SHIPPED_HOME "/../tests/std/common/data/sectionb/";
constexpr int32_t kVersions[] = {208, 209, 300, 305, 403, 404, 428, 430, 432, 434, 451, 560};

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
std::string GoldenFile(int32_t version, const char* suffix = "")
{
    return kGolden + "sectionb-" + std::to_string(version) + suffix + ".bin";
}

class SectionB : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // The package's toolbox looks its classes up, which stand on the kernel's.
        InitKernelSymbols();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        // Started before the camera is reset below: its start resets the camera, and a start
        // in the middle of a read would undo what was read.
        InitPkg("StdCommon");
        pkg_ = GetPkg("StdCommon");
        ASSERT_NE(pkg_, nullptr);
        savedMode_ = GetBinFileMode();
        savedVersion_ = BinLoadVersion();
        SetBinFileMode(1);
        InitPrintSettings();
        ResetCameraEnv(0);
        ResetCameraSettings(0);
        ResetCalcEdits();
        // What a read before left on the package, in the totals and in the preferences is not
        // this test's.
        LoadCalcTotalsFromPrefs();
        ResetQuotationInfo();
        for (auto [name, text] :
             {std::pair {"RoomLev1", "Section"}, {"RoomLev2", "Department"}, {"RoomLev3", "Room"}})
            PutPrefSTR("StdCommon", name, text);
        Reports().clear();
    }
    void TearDown() override
    {
        FreeCameraEnv();
        FreeCameraSettings();
        SetBinFileMode(savedMode_);
        SetBinLoadVersion(savedVersion_);
        ResetBinErrorCount();
        FilesTest::TearDown();
    }
    std::string File() const { return (dir() / "sectionb.bin").string(); }
    std::string Bytes() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool OpenAs(int32_t version, const std::string& path = "")
    {
        SetBinLoadVersion(version);
        ResetBinErrorCount();
        return BinOpen((path.empty() ? File() : path).c_str(), "rb");
    }
    std::string Text(property* symbol)
    {
        auto* text = reinterpret_cast<const char*>(GetPropOrNil(pkg_, symbol));
        return text ? text : "";
    }
    PkgObject* pkg_ = nullptr;
    int savedMode_ = 0;
    int32_t savedVersion_ = 0;
};

void Rgb(int32_t r, int32_t g, int32_t b)
{
    BinPutInt(r);
    BinPutInt(g);
    BinPutInt(b);
}

// Section B as a writer of the version laid it out, from the formats of its blocks.
void WriteSectionBAs(int32_t v, int32_t start = kStdSectionStartMagic,
                     int32_t end = kStdSectionEndMagic)
{
    BinPutInt(start);
    BinPutBool(1);  // ambient light
    BinPutStr("White");
    BinPutReal(v < 522 ? 0.5 : 2.0);
    if (v >= 209) {
        BinPutStr("None");  // roof
        BinPutBool(0);
        BinPutReal(2.5);
        BinPutStr("Plain");  // floor
        BinPutReal(10);
        BinPutStr("Colour");  // background
        if (v >= 400) {
            Rgb(10, 20, 30);
            BinPutBool(1);
            BinPutBool(0);
            BinSaveSurfaceTable(GetCameraEnvSurfaces());
            BinPutStr("");
            BinPutBool(1);
            BinPutStr("None");  // fog
            BinPutReal(1000);
            BinPutReal(2);
            BinPutStr("White");
            BinPutBool(0);
            BinPutStr("Uniform");
            BinPutReal(0.1);
            Rgb(255, 255, 255);
            if (v >= 461) BinPutBool(1);
        }
        if (v <= 305) {  // the obsolete block
            BinPutBool(0);
            for (int i = 0; i < 3; i++) BinPutStr("old");
            BinPutBool(0);
        }
        BinPutStr("A4");  // render settings
        BinPutStr("Portrait");
        BinPutInt(150);
        BinPutStr("Photo");
        BinPutBool(0);
        if (v >= 434) BinPutBool(0);
        if (v >= 224) BinPutBool(0);
        BinPutBool(0);
        if (v >= 222) BinPutBool(1);
        if (v >= 400) {
            for (int i = 0; i < 3; i++) BinPutBool(0);
            for (int i = 0; i < 4; i++) BinPutInt(640);
        }
        if (v >= 403) {
            BinPutInt(320);
            BinPutInt(240);
            BinPutReal(0);
            BinPutReal(360);
            BinPutInt(36);
            BinPutReal(-30);
            BinPutReal(30);
            BinPutInt(5);
        }
        if (v >= 423) {
            BinPutBool(0);
            BinPutReal(2.8);
            BinPutBool(0);
            BinPutBool(0);
        }
    }
    if (v >= 221) {  // room preferences
        BinPutStr("Zone");
        BinPutStr("");
        BinPutStr("Office");
        BinPutBool(1);
        if (v >= 227) {
            BinPutInt(3);
            BinPutBool(0);
        }
    }
    if (v >= 428) {
        if (v < 434) {  // the material list's 15 flags, from 430 behind a presence word
            if (v >= 430) BinPutInt(1);
            for (int i = 0; i < 15; i++) BinPutInt(i % 2);
        }
        BinPutBool(1);  // print settings
        BinPutInt(50);
        BinPutInt(2);
        BinPutBool(1);
        BinPutInt(1);
        BinPutStr("Team B");
        BinPutStr("Ann");
        BinPutBool(0);
        if (v > 428) {
            BinPutBool(1);
            BinPutBool(0);
        }
        if (v > 430) BinPutBool(1);
        if (v >= 451) {
            BinPutBool(0);
            BinPutStr("c:/logo.bmp");
            BinPutStr("c:/logo.bmp");
        }
    }
    if (v >= 432) {
        // Labelled with the texts' keys, as a record made before the package's texts are loaded:
        // the stream does not hang on which tests loaded them before.
        QuotationInfo quotation;
        quotation.customerInfoLabel = "CustomerInfoLabel";
        quotation.customerAddressLabel = "CustomerAddressLabel";
        quotation.deliveryAddressLabel = "CustomerDerliveryAddressLabel";
        quotation.introLabel = "IntroMessLabel";
        quotation.messageLabel = "MessageLabel";
        quotation.finishLabel = "FinishingTextLabel";
        quotation.title = "PSSTitleQuotation";
        PutQuotationInfo(&quotation);
        SaveQuotationInfoSection();
    }
    BinPutInt(end);
    if (v >= 404) {  // the calculation list's edits and totals
        BinPutInt(0);
        BinPutReal(5);
        if (v >= 428) {
            BinPutReal(100);
            BinPutReal(50);
            BinPutReal(19);
        }
    }
    BinPutInt(kSentinel);
}

// The stored streams are the layouts of their versions' formats, byte for byte.
TEST_F(SectionB, TheStoredStreamsAreTheFormatsOfTheirVersions)
{
    for (int32_t v : kVersions) {
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        WriteSectionBAs(v);
        ASSERT_EQ(BinClose(), 0);
        EXPECT_EQ(Bytes(), Slurp(GoldenFile(v))) << v;
    }
}

TEST_F(SectionB, EveryVersionReadsToItsEnd)
{
    for (int32_t v : kVersions) {
        PutPrefSTR("StdCommon", "RoomLev1", "Section");
        PutStrProp(pkg_, &cCurPkgSym::drawnBy, "");
        PutCameraPaperSize("A3");
        ASSERT_TRUE(OpenAs(v, GoldenFile(v)));
        EXPECT_EQ(ReadStdCommonSectionB(), 1) << v;
        EXPECT_EQ(BinGetInt(), kSentinel) << v;
        BinClose();
        EXPECT_EQ(GetCameraEnvAmbientLightOn(), 1) << v;
        EXPECT_STREQ(GetCameraPaperSize(), v >= 209 ? "A4" : "A3") << v;
        EXPECT_STREQ(GetPrefSTR("StdCommon", "RoomLev1"), v >= 221 ? "Zone" : "Section") << v;
        EXPECT_EQ(Text(&cCurPkgSym::drawnBy), v >= 428 ? "Ann" : "") << v;
        if (v >= 404) {
            EXPECT_DOUBLE_EQ(GetTotalDiscount(), 5) << v;
        }
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// Written, read and written again: the same bytes, the environment's surface table (two entries
// in one chain of its hash) included.
TEST_F(SectionB, TheWritersSectionReadsBackAndWritesTheSameBytes)
{
    PutStrProp(pkg_, &cCurPkgSym::drawnBy, "Jo");
    PutStrProp(pkg_, &StdCommonProp::logotypeFile, "c:/a.bmp");
    PutStrProp(pkg_, &StdCommonProp::drwLogotypeFile, "c:/b.bmp");
    PutCameraPaperSize("A3");
    std::string written[3];
    for (std::string& bytes : written) {
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        EXPECT_EQ(WriteStdCommonSectionB(), 1);
        BinPutInt(kSentinel);
        ASSERT_EQ(BinClose(), 0);
        bytes = Bytes();
        InitPrintSettings();
        ResetCameraSettings(0);
        ASSERT_TRUE(OpenAs(GetDrawingFileVersion()));
        EXPECT_EQ(ReadStdCommonSectionB(), 1);
        EXPECT_EQ(BinGetInt(), kSentinel);
        BinClose();
        EXPECT_EQ(Text(&cCurPkgSym::drawnBy), "Jo");
        EXPECT_EQ(Text(&StdCommonProp::drwLogotypeFile), "c:/b.bmp");
        EXPECT_STREQ(GetCameraPaperSize(), "A3");
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_EQ(written[0], written[2]);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// What the writer makes of the stored section of the current version, once read, is the stored
// section of the writer, byte for byte.
TEST_F(SectionB, TheWriterWritesTheStoredSectionOfWhatItRead)
{
    const int32_t v = GetDrawingFileVersion();
    ASSERT_TRUE(OpenAs(v, GoldenFile(v)));
    ASSERT_EQ(ReadStdCommonSectionB(), 1);
    EXPECT_EQ(BinGetInt(), kSentinel);
    BinClose();
    ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
    EXPECT_EQ(WriteStdCommonSectionB(), 1);
    BinPutInt(kSentinel);
    ASSERT_EQ(BinClose(), 0);
    EXPECT_EQ(Bytes(), Slurp(GoldenFile(v, "-writer")));
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// A drawing older than the quotation record starts from a new drawing's record, never with the
// customer of the drawing open before it; one older than the edits block has no edits.
TEST_F(SectionB, OlderFilesStartFromANewDrawingsQuotationAndNoEdits)
{
    for (int32_t v : {403, 404, 430, 432}) {
        SCOPED_TRACE(v);
        QuotationInfo previous;
        previous.customerAddress = {"Previous customer", "Old Town"};
        previous.title = "Their quotation";
        PutQuotationInfo(&previous);
        DeleteCalcList();
        AddCalcRow("Interior", "Framed picture", "", 1, "");
        SetCalcRowPrice(0, 89);
        ASSERT_TRUE(OpenAs(v, GoldenFile(v)));
        EXPECT_EQ(ReadStdCommonSectionB(), 1);
        BinClose();
        const QuotationInfo* q = GetQuotationInfo();
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(q->customerAddress.empty());
        // From 432 on the file's own record (its title the text's key), before it a new one.
        EXPECT_EQ(q->title,
                  v >= 432 ? "PSSTitleQuotation" : GetRs("StdCommon", "PSSTitleQuotation"));
        EXPECT_EQ(CountCalcEdits(), 0);
    }
    DeleteCalcList();
}

TEST_F(SectionB, AWrongStartOrEndWordFailsTheSection)
{
    struct Case {
        const char* what;
        int32_t start, end;
    };
    const Case cases[] = {{"start", kStdSectionEndMagic, kStdSectionEndMagic},
                          {"end", kStdSectionStartMagic, kStdSectionStartMagic}};
    for (const Case& c : cases) {
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        WriteSectionBAs(208, c.start, c.end);
        ASSERT_EQ(BinClose(), 0);
        ASSERT_TRUE(OpenAs(208));
        EXPECT_EQ(ReadStdCommonSectionB(), 0) << c.what;
        // The word that was not the section's is left for the next reader.
        EXPECT_EQ(BinGetInt(), std::string(c.what) == "start" ? c.start : c.end) << c.what;
        BinClose();
    }
    Reports().clear();
}

}  // namespace
