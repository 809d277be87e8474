// The print settings of a drawing: the scale taken from the view rounded to its whole number,
// and the logo files of the installation stored by their place in it, so that a drawing made
// on one machine finds the logo of the installation that opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "std/common/print/settings.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

class PrintSettings : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitClassLayer();
        InitStdCommon();
        InitPkg("StdCommon");
        pkg_ = GetPkg("StdCommon");
        ASSERT_NE(pkg_, nullptr);
        savedMode_ = GetBinFileMode();
        SetBinFileMode(1);
    }
    void TearDown() override
    {
        SetBinFileMode(savedMode_);
        CurDrawingTest::TearDown();
    }
    std::string Text(property* symbol) const
    {
        auto* text = reinterpret_cast<const char*>(GetPropOrNil(pkg_, symbol));
        return text ? text : "";
    }
    PkgObject* pkg_ = nullptr;
    int savedMode_ = 0;
};

TEST_F(PrintSettings, TheViewsScaleIsRoundedToItsWholeNumber)
{
    const struct {
        double view;
        int32_t n;
    } cases[] = {{49.99999999999999, 50}, {50.00000000000001, 50}, {20.4, 20}, {99.5, 100}};
    for (const auto& c : cases) {
        SetViewScale(GetCurView(), c.view, 0);
        InitPrintSettings();
        EXPECT_EQ(static_cast<int32_t>(GetPropOrNil(pkg_, &cCurPkgSym::scale)), c.n) << c.view;
    }
}

TEST_F(PrintSettings, ALogoOfTheInstallationIsStoredByItsPlaceThere)
{
    const std::string home = GetHomeDir();
    const std::string shipped = home + "/res/logos/velklogo_cmyk.bmp";
    const std::string own = "C:\\firm\\logo.bmp";
    InitPrintSettings();
    PutStrProp(pkg_, &StdCommonProp::logotypeFile, shipped.c_str());
    PutStrProp(pkg_, &StdCommonProp::drwLogotypeFile, own.c_str());
    const std::string path = (dir() / "settings.bin").string();
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    SavePrintSettings();
    ASSERT_EQ(BinClose(), 0);
    std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("$ZR_HOME/res/logos/velklogo_cmyk.bmp"), std::string::npos);
    EXPECT_EQ(bytes.find(home), std::string::npos) << "no folder of this machine in the file";
    EXPECT_NE(bytes.find(own), std::string::npos);

    // Read back, the installation's logo is its own folder's again.
    PutStrProp(pkg_, &StdCommonProp::logotypeFile, "");
    SetBinLoadVersion(GetDrawingFileVersion());
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    EXPECT_EQ(LoadPrintSettings(), 1);
    BinClose();
    EXPECT_EQ(Text(&StdCommonProp::logotypeFile), shipped);
    EXPECT_EQ(Text(&StdCommonProp::drwLogotypeFile), own);
}

}  // namespace
