// The mutation test of the standard package's drawing-file blocks: section A's ACad3 block, the
// room preferences and the print settings, and the whole of section B, written by the package
// and read back damaged.
#include <filesystem>
#include <string>

#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/pkg/pkg.h"
#include "std/common/print/settings.h"
#include "std/common/room/roompref.h"
#include "std/common/section.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/stdcommon.h"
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
    FreeCameraEnv();
    FreeCameraSettings();
    SetBinFileMode(savedMode);
    SetBinLoadVersion(savedVersion);
}

}  // namespace mutation
