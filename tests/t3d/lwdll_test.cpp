// The binding of the rendering kit: lazy resolution, a missing library or function, the status
// report, the shader argument check and the version texts of the crash report.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "kernel/basic/crash.h"
#include "kernel/core/autosave.h"
#include "kernel/custom/crashinfo.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/reset3d.h"
#include "tests/t3d/reckit.h"

namespace {

// These tests go below the makers, to the binding itself, and change the kit's settings (loaded,
// missing, status, hint) to make a call fail. The settings are read at different moments: a change
// of loaded counts only when a binding is created, so those tests drop the current one first.
class BindingTest : public KitTest {
protected:
    // Opens the file anew on each call, so it sees what has been written up to then. A file that
    // does not exist reads as an empty text.
    std::string ErrorLog() const
    {
        std::ifstream in(dir() / "log.cfg");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(BindingTest, AFunctionIsLookedUpOnItsFirstCallAndKeptAfterwards)
{
    CLwDllBaseClass* lw = GetLightWorks();
    ASSERT_NE(lw, nullptr);
    // count() is used because the index operator of a map would add the missing entry. Having the
    // binding must not yet have looked this function up.
    EXPECT_EQ(Kit().lookups.count("LiExecute"), 0u);
    lw->LiExecute(0xC0002u);
    lw->LiExecute(0x200001u);
    EXPECT_EQ(Kit().lookups["LiExecute"], 1);
    EXPECT_EQ(Kit().log, (std::vector<std::string> {"LiExecute(0xC0002)", "LiExecute(0x200001)"}));
}

// Only a successful lookup is kept. Two calls to a missing function cost two lookups, and the
// third call, once the function is there, makes one more and succeeds.
TEST_F(BindingTest, AMissingFunctionAnswersZeroAndIsLookedUpAgainOnItsNextCall)
{
    Kit().missing = {"LiShaderCreate"};
    CLwDllBaseClass* lw = GetLightWorks();
    EXPECT_EQ(lw->LiShaderCreate(uint32_t(LI_SHADER_CLASS_LIGHT), "spot"), 0u);
    EXPECT_EQ(lw->LiShaderCreate(uint32_t(LI_SHADER_CLASS_LIGHT), "spot"), 0u);
    EXPECT_EQ(Kit().lookups["LiShaderCreate"], 2);
    EXPECT_TRUE(Kit().log.empty());
    // Once it is there the next call finds it.
    Kit().missing.clear();
    EXPECT_NE(lw->LiShaderCreate(uint32_t(LI_SHADER_CLASS_LIGHT), "spot"), 0u);
    EXPECT_EQ(Kit().lookups["LiShaderCreate"], 3);
    // Only the missing one is missing: the others work.
    EXPECT_NE(NewWhiteBackground3D(), 0u);
}

// A missing library still yields a binding object, so callers never test for null. Its calls
// answer 0 or null, except the kit's end, which answers a failure because 0 would read as success.
TEST_F(BindingTest, WithoutTheLibraryEveryCallAnswersZeroAndTheKitsEndFails)
{
    Kit().loaded = false;
    // The fixture's binding may already have its library. Dropping it forces the next
    // GetLightWorks to load again, which now fails.
    DeleteLightWorks();
    CLwDllBaseClass* lw = GetLightWorks();
    ASSERT_NE(lw, nullptr);
    EXPECT_EQ(lw->HasLibrary(), 0);
    EXPECT_EQ(lw->LiShaderCreate(uint32_t(LI_SHADER_CLASS_LIGHT), "spot"), 0u);
    EXPECT_EQ(lw->LiVersionString(0x07050000u), nullptr);
    EXPECT_EQ(lw->LiAllocate(16u), nullptr);
    EXPECT_EQ(lw->LiZrTerminate(), uint32_t(LI_STATUS_FAIL));
    EXPECT_TRUE(Kit().lookups.empty());
    EXPECT_NE(ErrorLog().find("\"kernel/t3d/lwdll\", line"), std::string::npos) << ErrorLog();
    EXPECT_NE(ErrorLog().find("CLwDllBaseClass - LoadLibrary failed for lads.dll\n"),
              std::string::npos);
    // No dialog: the user is not told.
    EXPECT_TRUE(Reports().empty());
}

// A status of 0 means no error, so without the library most calls fail silently and the reset even
// ends up ready. The failed end is the only sign on the console.
TEST_F(BindingTest, WithoutTheLibraryEveryResetAndTheShutdownReportTheFailedEnd)
{
    Kit().loaded = false;
    DeleteLightWorks();
    const std::string report = "*** LI_STATUS_FAIL\n*** LightWorks error : mLiSystemTerminate()\n";
    Reset3D();
    EXPECT_EQ(Console(), report);
    EXPECT_EQ(Is3DReady(), 1);
    EXPECT_EQ(NewSpotLight3D(0, 0, 2, 0, 0, 0, 0.5, 1, 0xFFFFFF, 256, 1, 0), 0u);
    Shutdown3D();
    // Exactly two reports: one from the reset, one from the shutdown. The spot light made between
    // them got handle 0 and wrote nothing.
    EXPECT_EQ(Console(), report + report);
}

TEST_F(BindingTest, WithoutItsEndFunctionTheKitsEndIsReportedAsFailed)
{
    Kit().missing = {"LiZrTerminate"};
    mLiSystemTerminate();
    EXPECT_EQ(Console(), "*** LI_STATUS_FAIL\n*** LightWorks error : mLiSystemTerminate()\n");
}

TEST_F(BindingTest, DeletingTheBindingFreesTheLibraryAndTheNextUseLoadsItAgain)
{
    GetLightWorks()->LiExecute(1u);
    DeleteLightWorks();
    EXPECT_EQ(Kit().releases, 1);
    GetLightWorks()->LiExecute(1u);
    // The kit goes on counting across bindings, so 2 means one lookup for each. A function found
    // by the old binding must not be kept, since its library has been released.
    EXPECT_EQ(Kit().lookups["LiExecute"], 2);
    EXPECT_EQ(Kit().lookups["LiInstallModules"], 1);
}

TEST_F(BindingTest, TheBindingNamesEveryKitFunctionOnce)
{
    size_t count = 0;
    const char* const* names = GetLightWorksFunctionNames(&count);
    // Adding a function to the binding or taking one out means changing this number. The set below
    // drops repeated names, so equal sizes prove that none is listed twice.
    EXPECT_EQ(count, 112u);
    std::set<std::string> unique(names, names + count);
    EXPECT_EQ(unique.size(), count);
    for (size_t i = 0; i < count; i++) EXPECT_EQ(std::strncmp(names[i], "Li", 2), 0) << names[i];
}

struct StatusCase {
    LtStatus status;
    const char* shown;
};

// Each known bit gives one name: 0x42 has two bits set and shows two names, 0x70000104 has five
// and shows five. 0x1 has no name and takes another form, with the number in the text. 0 prints
// nothing at all.
TEST_F(BindingTest, AStatusIsShownByTheNamesOfItsBitsOrAsAnUnknownCall)
{
    const StatusCase cases[] = {
        {0x0, ""},
        {0x42, "*** LI_STATUS_FAIL, LI_STATUS_INTERRUPT\n*** LightWorks error : mLiExecute(x)\n"},
        {0x1, "*** mLiExecute(x), LightWorks passed : <Unkown call> 1\n"},
        {0x70000104, "*** LI_STATUS_MEMORY, LI_STATUS_DEBUG, LI_STATUS_WARNING, LI_STATUS_ERROR, "
                     "LI_STATUS_UNSUPPORTED\n*** LightWorks error : mLiExecute(x)\n"},
        {0x80, "*** LI_STATUS_NOT_INITIALISED\n*** LightWorks error : mLiExecute(x)\n"},
    };
    for (const StatusCase& c : cases) {
        Console().clear();
        ReportLiStatus(c.status, "mLiExecute(x)");
        EXPECT_EQ(Console(), c.shown) << std::hex << c.status;
    }
    EXPECT_TRUE(Reports().empty());
}

// "LI_STATUS_FAIL" takes 14 characters. Of the separator and the next name only the comma still
// fits: 15 characters and the closing zero fill the 16 bytes.
TEST_F(BindingTest, AStatusNameThatNoLongerFitsIsCutAndReported)
{
    // Has to start as an empty string, because the function appends to what is there and puts the
    // separator only before a second name.
    char text[16] = "";
    AppendLiStatusName(text, sizeof text, "LI_STATUS_FAIL");
    AppendLiStatusName(text, sizeof text, "LI_STATUS_MEMORY");
    EXPECT_STREQ(text, "LI_STATUS_FAIL,");
    EXPECT_TRUE(Reported("mSafeStrCat: buffer overwrite, size 16 written 'LI_STATUS_FAIL,'"));
}

// The failing status is simply passed in; no argument is set. The check then asks for the shader's
// class and name, and asks about the parameter twice with different codes, to fill one message.
TEST_F(BindingTest, AFailedShaderArgumentIsReportedWithItsClassNameRangeAndHint)
{
    LtHandle light = LW_CALL(LiShaderCreate, uint32_t(LI_SHADER_CLASS_LIGHT), "spot");
    Kit().log.clear();
    CheckShaderArgRange(LI_STATUS_FAIL, light, "cone angle");
    EXPECT_EQ(Kit().log, (std::vector<std::string> {
                             "LiShaderEnquire(spot)",
                             "LiShaderParameterEnquire(spot, \"cone angle\", 0x9B000B)",
                             "LiShaderParameterEnquire(spot, \"cone angle\", 0x9B000C)",
                         }));
    EXPECT_EQ(Console(), "*** LI_STATUS_FAIL\n*** LightWorks error :  Value out of range?  "
                         "Class:\"light\" Name:\"spot\" Argument:\"cone angle\" "
                         "Range:\"[0, 180]\" Hint:\"degrees\"\n");
}

TEST_F(BindingTest, TheArgumentCheckOfAShaderOfUnknownClassSaysSo)
{
    LtHandle shader = LW_CALL(LiShaderCreate, 0x440001u, "tone");
    CheckShaderArgRange(LI_STATUS_UNSUPPORTED, shader, "tone list");
    EXPECT_NE(Console().find("Class:\"unknown\" Name:\"tone\""), std::string::npos) << Console();
}

TEST_F(BindingTest, AnArgumentCheckWhoseEnquiryFailsReportsTheStatusWithoutAMessage)
{
    LtHandle light = LW_CALL(LiShaderCreate, uint32_t(LI_SHADER_CLASS_LIGHT), "spot");
    // An empty hint makes the enquiry fail. The original status must still be printed, only with
    // nothing after the colon.
    Kit().hint.clear();
    CheckShaderArgRange(LI_STATUS_FAIL, light, "cone angle");
    EXPECT_EQ(Console(), "*** LI_STATUS_FAIL\n*** LightWorks error : \n");
}

// Each call spoils one of the three inputs and keeps the other two good, so every guard is tested
// alone. None may reach the kit.
TEST_F(BindingTest, AnArgumentCheckOfStatusZeroOrWithoutShaderOrNameAsksNothing)
{
    LtHandle light = LW_CALL(LiShaderCreate, uint32_t(LI_SHADER_CLASS_LIGHT), "spot");
    Kit().log.clear();
    CheckShaderArgRange(0, light, "cone angle");
    CheckShaderArgRange(LI_STATUS_FAIL, 0, "cone angle");
    CheckShaderArgRange(LI_STATUS_FAIL, light, nullptr);
    EXPECT_TRUE(Kit().log.empty());
    EXPECT_EQ(Console(), "");
}

// The bytes are taken as they are, without conversion, so the caller must pick the function that
// fits the argument's type. Reading the intensity 1.5 as an integer would give 0x3FC00000.
TEST_F(BindingTest, AShaderArgumentIsReadBackAsItsFirstFourBytes)
{
    LtHandle light = NewSpotLight3D(0, 0, 2, 0, 0, 0, 0.5, 1.5, 0xFFFFFF, 512, 1, 0);
    EXPECT_FLOAT_EQ(GetShaderFloatArg3D(light, "intensity"), 1.5f);
    EXPECT_EQ(GetShaderIntArg3D(light, "shadow resolution"), 512);
    // A read that fails answers 0 and is checked.
    Kit().status["LiShaderGetArg"] = LI_STATUS_UNSUPPORTED;
    EXPECT_EQ(GetShaderIntArg3D(light, "shadow resolution"), 0);
    EXPECT_NE(Console().find("Argument:\"shadow resolution\""), std::string::npos);
}

TEST_F(BindingTest, TheVersionTextIsTheKitsAndACutTextIsReported)
{
    char text[500];
    EXPECT_STREQ(GetLightWorksVersionText(text, sizeof text), "LightWorks test kit 7.5");
    EXPECT_EQ(Kit().log.back(), "LiVersionString(0x7050000)");
    EXPECT_TRUE(Reports().empty());
    // The array holds no closing zero at first. With one byte of room the function must write just
    // that zero, or the comparison would read past the end.
    char one[1] = {'x'};
    EXPECT_STREQ(GetLightWorksVersionText(one, sizeof one), "");
    EXPECT_TRUE(Reported("mSafeSPrintf: buffer overwrite, size 1 written ''"));
    EXPECT_EQ(GetLwBindingVersion(), 100);
}

TEST_F(BindingTest, WithoutTheLibraryTheVersionTextIsEmpty)
{
    Kit().loaded = false;
    DeleteLightWorks();
    // The old content shows that the buffer is really overwritten. The kit's version text is null
    // here, and it has to become an empty string without any report.
    char text[500] = "stale";
    EXPECT_STREQ(GetLightWorksVersionText(text, sizeof text), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(BindingTest, TheCrashReportShowsTheKitsVersionTextsOnceTheRendererIsRegistered)
{
    RegisterRenderer3D();
    const CrashInfoSources& sources = GetCrashInfoSources();
    // The crash report reaches the kit only through these two pointers, so without them the rest
    // of the test has nothing to show.
    ASSERT_NE(sources.renderKitVersion, nullptr);
    ASSERT_NE(sources.renderKitLibraryVersion, nullptr);
    InitCrashInfo();
    CStr shown = RenderCrashInfo(": ");
    EXPECT_NE(std::string(shown).find("LightWorks test kit 7.5"), std::string::npos) << shown;
    EXPECT_NE(std::string(shown).find("1.00"), std::string::npos) << shown;
    ClearCrashInfo();
}

// The hook must look at the flag on every call. Asking it after each change would reveal an answer
// fixed at registration.
TEST_F(BindingTest, AutosaveWaitsWhileARenderRunsOnceTheRendererIsRegistered)
{
    RegisterRenderer3D();
    ASSERT_NE(GetAutoSaveHooks().isRendering, nullptr);
    SetIsRendering3D(1);
    EXPECT_EQ(GetAutoSaveHooks().isRendering(), 1);
    SetIsRendering3D(0);
    EXPECT_EQ(GetAutoSaveHooks().isRendering(), 0);
}

TEST_F(BindingTest, TheFloatingPointTrapNotesARunningRenderOnceTheRendererIsRegistered)
{
    RegisterRenderer3D();
    SetIsRendering3D(1);
    FpIeeeHandler(2);
    // The flag goes back before the check, so it is off again whatever the check finds. The note
    // was already written by the handler.
    SetIsRendering3D(0);
    EXPECT_NE(Console().find(", IsRendering(): 1\n"), std::string::npos) << Console();
}

}  // namespace
