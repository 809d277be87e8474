// The spreadsheet library binding against small stand-in libraries of versions 1.99, 2.00, 2.99
// and 3.00, and one of 2.00 without an entry the program never calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/os/dll.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/custom/mso/velkmso.h"
#include "tests/support/report_capture.h"

namespace fs = std::filesystem;

namespace {

class VelkMso : public ReportCapture {
protected:
    VelkMso() : ReportCapture("mso") { }
    // The library name set by a test outlives it; TakesTheProgramsOwnLibraryFromItsFolder sets
    // none and relies on this reset.
    void TearDown() override
    {
        SetVelkMsoLibraryFile(nullptr);
        ReportCapture::TearDown();
    }
};

}  // namespace

TEST_F(VelkMso, OnlyMajorVersionTwoIsTakenAndTold)
{
    // The major version is the number divided by 100: 199 gives 1, 200 and 299 give 2, 300 gives
    // 3. The last row has an accepted version but lacks DeleteFloatVector, so it is refused for
    // the missing entry.
    struct {
        const char* file;
        bool accepted;
    } rows[] = {{"velkmso_199.dll", false},
                {"velkmso_200.dll", true},
                {"velkmso_299.dll", true},
                {"velkmso_300.dll", false},
                {"velkmso_nofloat.dll", false}};
    for (auto& row : rows) {
        // Held here as well, so that what the binding told the library can be read after it.
        ZrModule fake = ZrLoadLibrary(row.file);
        ASSERT_NE(fake, nullptr) << row.file;
        auto told = ZrGetFunction<int (*)()>(fake, "FakeWasToldWindow");
        auto home = ZrGetFunction<const char* (*)()>(fake, "FakeUserHome");
        SetVelkMsoLibraryFile(row.file);
        {
            CVelkMso binding;
            EXPECT_EQ(binding.ok_, row.accepted ? 1 : 0) << row.file;
            EXPECT_EQ(binding.module_ != nullptr, row.accepted) << row.file;
            EXPECT_EQ(binding.GetProc("GetDllVersion") != nullptr, row.accepted) << row.file;
        }
        EXPECT_EQ(told() == 1, row.accepted) << row.file;
        // The refusal's line in the error log under the binding's source.
        std::string log;
        {
            // The block closes the stream before the remove below, as Windows would not delete the
            // file while it is open here. If there is no log, the text stays empty.
            std::ifstream in(dir() / "log.cfg");
            log.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Each row must start without the previous row's lines; removing a file that does not
        // exist is no error.
        fs::remove(dir() / "log.cfg");
        // Skipping the 8 characters of "velkmso_" leaves the version digits: "velkmso_199.dll"
        // gives "199". The text is built for accepted rows too, where it must be absent from the
        // log.
        const std::string expected = row.file == std::string("velkmso_nofloat.dll")
                                         ? std::string("CVelkMso - ZrGetFunctionAddress failed\n")
                                         : "CVelkMso - major version conflict! Dll version " +
                                               std::string(row.file + 8, 3) +
                                               ", CVelkMso version 200\n";
        EXPECT_EQ(log.find(expected) != std::string::npos, !row.accepted) << row.file << log;
        if (!row.accepted) {
            EXPECT_NE(log.find("kernel/custom/mso/velkmso"), std::string::npos) << log;
        }
        EXPECT_EQ(std::string(home()), row.accepted ? std::string(GetUserDataDir()) : "")
            << row.file;
        ZrFreeLibrary(fake);
    }
}

TEST_F(VelkMso, AMissingLibraryLeavesTheBindingUnusable)
{
    SetVelkMsoLibraryFile("no-such-velkmso.dll");
    CVelkMso binding;
    EXPECT_EQ(binding.ok_, 0);
    EXPECT_EQ(binding.module_, nullptr);
    EXPECT_EQ(binding.GetProc("GetDllVersion"), nullptr);
}

TEST_F(VelkMso, CopiesTheLibrarysStringVector)
{
    SetVelkMsoLibraryFile("no-such-velkmso.dll");
    CVelkMso binding;
    char a[] = "Regal", b[] = "Schrank";
    // The null pointer ends the list; no count is passed.
    char* texts[] = {a, b, nullptr};
    char** vector = texts;
    strseq* seq = NewStrSeq(4);
    binding.CopyStringVector(&vector, seq);
    // A null list must leave the texts already copied as they are.
    char** none = nullptr;
    binding.CopyStringVector(&none, seq);
    EXPECT_STREQ(GetStrSeq(seq, 0), "Regal");
    EXPECT_STREQ(GetStrSeq(seq, 1), "Schrank");
    EXPECT_NE(GetStrSeq(seq, 0), a);  // a copy
    DeleteStrSeq(seq);
}

TEST_F(VelkMso, TakesTheProgramsOwnLibraryFromItsFolder)
{
    // Our velkmso.dll lies beside the test as beside the program.
    CVelkMso binding;
    EXPECT_EQ(binding.ok_, 1);
    ASSERT_NE(binding.GetDllVersion_, nullptr);
    // Comparing the major part alone lets the shipped library move to a newer minor version.
    EXPECT_EQ(binding.GetDllVersion_() / 100, kVelkMsoVersion / 100);
    EXPECT_NE(binding.GetProc("ZrExcelReadColumn"), nullptr);
}

TEST_F(VelkMso, NeverTakesALibraryOfTheCurrentFolder)
{
    // The copied library is one the first test accepts, and its new name is used just in the
    // temporary folder, so a refusal here comes from where the program searches.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::copy_file(std::filesystem::path(ZrGetProgramDir()) / "velkmso_200.dll",
                               dir() / "velkmso_elsewhere.dll");
    std::filesystem::current_path(dir());
    SetVelkMsoLibraryFile("velkmso_elsewhere.dll");
    int32_t ok = 0;
    {
        CVelkMso binding;
        ok = binding.ok_;
    }
    // Restored before the check, so that later code finds its relative paths again whatever the
    // outcome.
    std::filesystem::current_path(here);
    EXPECT_EQ(ok, 0);
}
