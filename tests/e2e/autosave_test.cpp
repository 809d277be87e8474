// Autosave end to end: a drawing is saved (plain and compressed, kept as artifacts), changed, and
// its copy written by the autosave timer; the process is killed. The next start offers the copy,
// the user agrees, and the changed drawing is back; also when the kill comes while a copy is
// being written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e.h"
#include "tests/harness/dialogs.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string ProbePath() { return ProbeBeside("autosaveprobe.exe"); }

// The first bytes of a file.
std::string Head(const fs::path& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

bool WaitForCopy(const fs::path& path, DWORD timeoutMs = 30000)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        std::error_code ec;
        if (fs::file_size(path, ec) > 128 && !ec) return true;
        Sleep(100);
    }
    return false;
}

}  // namespace

TEST(AutoSaveE2E, AKilledRunOffersItsCopyAndTheDrawingComesBack)
{
    TempDir dir {"autosave"};
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    ASSERT_TRUE(sandbox.Ok());
    fs::path kept = fs::absolute("artifacts") / "drawings";
    fs::create_directories(kept);
    const std::string out = (dir.path() / "answer.txt").string();
    const fs::path autosave = fs::path(sandbox.UserDataDir()) / "autosave";

    harness::Process first = harness::Launch(
        sandbox.Exe(), {harness::ToWinPath(out), harness::ToWinPath(kept.string()), "save"});
    ASSERT_NE(first.handle, nullptr);
    ASSERT_TRUE(WaitForCopy(autosave / "drawing.zr~"))
        << "no copy in " << autosave << "; the probe says: " << harness::ReadTextFile(out)
        << " and ended with " << harness::WaitForExit(first, 0);
    // Killed between two autosave cycles: nothing of the program's end runs.
    harness::Kill(first);
    ASSERT_TRUE(fs::exists(autosave / "session.zrrun"));
    // The drawings saved before the change: a plain and a compressed drawing file.
    EXPECT_EQ(Head(kept / "drawing.zr", 24).substr(20, 4), std::string("\xAB\xCD\x12\x36", 4));
    EXPECT_EQ(Head(kept / "drawing-compressed.zr", 24).substr(20, 4),
              std::string("\xAB\xCD\x63\x21", 4));
    fs::remove(out);

    harness::Process second = harness::Launch(
        sandbox.Exe(), {harness::ToWinPath(out), harness::ToWinPath(kept.string()), "recover"});
    ASSERT_NE(second.handle, nullptr);
    HWND offer = harness::WaitForDialogWithButton(second, "Yes");
    ASSERT_NE(offer, nullptr) << "no recovery offered";
    EXPECT_NE(harness::DialogStaticText(offer).find("not ended properly"), std::string::npos)
        << harness::DialogStaticText(offer);
    EXPECT_EQ(harness::DialogButtonTexts(offer), (std::vector<std::string> {"Yes", "No"}));
    ASSERT_TRUE(harness::ClickDialogButton(offer, "Yes"));
    const DWORD code = harness::WaitForExit(second);
    harness::Kill(second);
    const std::string answer = harness::ReadTextFile(out);
    EXPECT_EQ(code, 0u) << answer;
    for (const char* line :
         {"offered=1\n", "recovered=1\n", "modified=1\n", "objects=4\n", "at 1 2\n", "at 7 8\n"})
        EXPECT_NE(answer.find(line), std::string::npos) << line << " in\n" << answer;
    // The copy is the saved drawing's again: Save writes that file.
    const std::string named = "named=" + harness::ToWinPath((kept / "drawing.zr").string()) + "\n";
    EXPECT_NE(answer.find(named), std::string::npos) << named << " in\n" << answer;
    // That run ended in order: its session mark is gone.
    EXPECT_FALSE(fs::exists(autosave / "session.zrrun"));
}

// Killed while the copy is being written: the program writes one copy after the other, each with
// one object more, and is killed in the middle of that. The next start still offers a copy, and
// what comes back is a whole drawing of one of the cycles: the four saved objects and the first
// objects of the cycles, none missing, none torn.
TEST(AutoSaveE2E, KilledWhileItsCopyIsWrittenOffersAWholeDrawing)
{
    TempDir dir {"autosave-cycle"};
    harness::Sandbox sandbox {ProbePath(), gProgramPath};
    ASSERT_TRUE(sandbox.Ok());
    const std::string out = (dir.path() / "answer.txt").string();
    const fs::path autosave = fs::path(sandbox.UserDataDir()) / "autosave";

    harness::Process first = harness::Launch(
        sandbox.Exe(), {harness::ToWinPath(out), harness::ToWinPath(dir.path().string()), "cycle"});
    ASSERT_NE(first.handle, nullptr);
    ASSERT_TRUE(WaitForCopy(autosave / "drawing.zr~"))
        << "no copy in " << autosave << "; the probe says: " << harness::ReadTextFile(out);
    Sleep(1500);  // many cycles, each a whole save
    harness::Kill(first);
    ASSERT_TRUE(fs::exists(autosave / "session.zrrun"));
    fs::remove(out);

    harness::Process second =
        harness::Launch(sandbox.Exe(), {harness::ToWinPath(out),
                                        harness::ToWinPath(dir.path().string()), "recover"});
    ASSERT_NE(second.handle, nullptr);
    HWND offer = harness::WaitForDialogWithButton(second, "Yes");
    ASSERT_NE(offer, nullptr) << "no recovery offered";
    ASSERT_TRUE(harness::ClickDialogButton(offer, "Yes"));
    const DWORD code = harness::WaitForExit(second);
    harness::Kill(second);
    const std::string answer = harness::ReadTextFile(out);
    EXPECT_EQ(code, 0u) << answer;
    EXPECT_NE(answer.find("recovered=1\n"), std::string::npos) << answer;

    std::vector<std::string> at;
    for (size_t p = answer.find("at "); p != std::string::npos; p = answer.find("at ", p + 1))
        at.push_back(answer.substr(p, answer.find('\n', p) - p));
    std::sort(at.begin(), at.end());
    std::vector<std::string> whole = {"at 1 2", "at 3 4", "at 5 6", "at 7 8"};
    for (size_t i = 0; at.size() > 4 && i < at.size() - 4; ++i)
        whole.push_back("at " + std::to_string(100 + i) + " 0");
    std::sort(whole.begin(), whole.end());
    EXPECT_GT(at.size(), 4u) << "no cycle's copy came back:\n" << answer;
    EXPECT_EQ(at, whole) << answer;
    EXPECT_NE(answer.find("objects=" + std::to_string(at.size()) + "\n"), std::string::npos)
        << answer;
}
