// The mutation test of the standard package's drawing-file blocks: section A's ACad3 block, the
// room preferences and the print settings, the calculation list's edits and the quotation
// record, and the whole of section B, written by the package and read back damaged.
#include <filesystem>
#include <string>

#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/pkg/pkg.h"
#include "std/common/calc/list.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/settings.h"
#include "std/common/room/roompref.h"
#include "std/common/section.h"
#include "std/common/stdcommon.h"
#include "std/common/t3d/camera/camera.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

constexpr int32_t kEnd = 0x0E1DB10C;

}  // namespace

TEST_F(Readers, StandardPackageBlocks)
{
    std::filesystem::create_directories(GetUserDataDir());
    // The package with its texts, loaded before the cases so that only the blocks are read then.
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    InitStdCommon();
    LoadPkg("StdCommon");
    Reports().clear();
    InitPrintSettings();
    const int savedMode = GetBinFileMode();
    const int32_t savedVersion = BinLoadVersion();
    SetBinFileMode(1);
    PutPrefSTR("StdCommon", "RoomLev1", "Zone");
    const std::filesystem::path seed = SeedFolder() / "stdblocks.bin";
    std::filesystem::create_directories(SeedFolder());
    ASSERT_TRUE(BinOpen(seed.string().c_str(), "wb"));
    SaveACad3ModelBlock();
    SaveRoomPrefs();
    SavePrintSettings();
    BinPutInt(kEnd);
    ASSERT_EQ(BinClose(), 0);

    ReaderSpec spec {"standard blocks", {seed}, CaseFile("stdblocks.bin")};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = [](const std::string& path) {
        SetBinLoadVersion(560);
        ResetBinErrorCount();
        if (!BinOpen(path.c_str(), "rb")) return false;
        // Closed also when a report unwinds out of the reader.
        struct Closer {
            ~Closer() { BinClose(); }
        } closer;
        return LoadACad3ModelBlock() && LoadRoomPrefs() && LoadPrintSettings() &&
               BinGetInt() == kEnd && BinErrorCount() == 0;
    };
    spec.reset = [] {
        ResetBinErrorCount();
        InitPrintSettings();
    };
    Run(spec);

    // The edits of rows with hostile texts and the totals; a quotation record with every field
    // and a free text longer than any preference holds.
    DeleteCalcList();
    ResetCalcEdits();
    AddCalcRow("Interior", "Framed picture", "800x50 mm", 2, "pcs");
    AddCalcRow("Safe(ty)", "Fire \\ extinguisher", "", 1, "pcs");
    SetCalcRowPrice(0, 89);
    SetCalcRowDiscount(0, 10);
    SetCalcRowSupplier(1, "Nordhaus (AB) \\) include (x");
    SetCalcRowReference(1, "R-7");
    PutTotalDiscount(4);
    PutTotalInstallation(120);
    PutTotalDelivery(45);
    PutTotalVAT(19);
    QuotationInfo record;
    record.customerInfoLabel = "Customer";
    record.customerInfo = {"Anna Lindqvist"};
    record.customerAddress = {"Main street 1", "Town (North)", ""};
    record.deliveryAddress = {"Harbour Road 12"};
    record.paymentTerms = "30 days \\) include (x";
    record.introText = {std::string(5000, 'i'), "", "end"};
    record.title = "Quotation";
    record.number = "Q-2026-0457";
    const std::filesystem::path calc = SeedFolder() / "calcblocks.bin";
    ASSERT_TRUE(BinOpen(calc.string().c_str(), "wb"));
    BinSaveCalcEdits();
    BinSaveQuotationInfo(&record);
    BinSaveQuotationInfo(nullptr);
    BinPutInt(kEnd);
    ASSERT_EQ(BinClose(), 0);
    ReaderSpec edits {"calculation edits and quotation", {calc}, CaseFile("calcblocks.bin")};
    edits.text = false;
    edits.truncationFails = true;
    edits.read = [](const std::string& path) {
        SetBinLoadVersion(560);
        ResetBinErrorCount();
        if (!BinOpen(path.c_str(), "rb")) return false;
        struct Closer {
            ~Closer() { BinClose(); }
        } closer;
        QuotationInfo* first = nullptr;
        QuotationInfo* second = nullptr;
        const bool read = BinLoadCalcEdits(560) && BinLoadQuotationInfo(&first) && first &&
                          BinLoadQuotationInfo(&second) && !second && BinGetInt() == kEnd &&
                          BinErrorCount() == 0;
        DeleteQuotationInfo(first);
        DeleteQuotationInfo(second);
        return read;
    };
    edits.reset = [] {
        ResetBinErrorCount();
        ResetCalcEdits();
    };
    Run(edits);
    PutQuotationInfo(&record);

    const std::filesystem::path sectionB = SeedFolder() / "sectionb.bin";
    ResetCameraEnv(0);
    ResetCameraSettings(0);
    ASSERT_TRUE(BinOpen(sectionB.string().c_str(), "wb"));
    ASSERT_EQ(WriteStdCommonSectionB(), 1);
    BinPutInt(kEnd);
    ASSERT_EQ(BinClose(), 0);
    ReaderSpec whole {"standard section B", {sectionB}, CaseFile("sectionb.bin")};
    whole.text = false;
    whole.truncationFails = true;
    whole.read = [](const std::string& path) {
        SetBinLoadVersion(560);
        ResetBinErrorCount();
        if (!BinOpen(path.c_str(), "rb")) return false;
        struct Closer {
            ~Closer() { BinClose(); }
        } closer;
        return ReadStdCommonSectionB() && BinGetInt() == kEnd && BinErrorCount() == 0;
    };
    whole.reset = [] {
        ResetBinErrorCount();
        InitPrintSettings();
    };
    Run(whole);
    PutQuotationInfo(nullptr);
    DeleteCalcList();
    ResetCalcEdits();
    FreeCameraEnv();
    FreeCameraSettings();
    SetBinFileMode(savedMode);
    SetBinLoadVersion(savedVersion);
}

}  // namespace mutation
