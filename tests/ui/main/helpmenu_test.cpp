// The Help menu's entry in an installation without its help document.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/harness/dialogs.h"
#include "tests/ui/main/main_fixture.h"

namespace {

// The texts of the message boxes this process shows while it lives, each answered with its
// first button.
class BoxAnswerer {
public:
    BoxAnswerer()
        : thread_([this] {
              while (!stop_) {
                  if (HWND box = FindBox()) {
                      texts_.push_back(harness::DialogStaticText(box));
                      std::vector<HWND> buttons = harness::Descendants(box, "Button");
                      if (!buttons.empty()) PostMessageA(buttons[0], BM_CLICK, 0, 0);
                      while (IsWindow(box) && !stop_) Sleep(10);
                  }
                  Sleep(10);
              }
          })
    {
    }
    ~BoxAnswerer()
    {
        stop_ = true;
        thread_.join();
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    static HWND FindBox()
    {
        HWND found = nullptr;
        EnumWindows(
            [](HWND w, LPARAM lp) CALLBACK -> BOOL {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid != GetCurrentProcessId() || !IsWindowVisible(w) ||
                    harness::ClassName(w) != "#32770")
                    return TRUE;
                *reinterpret_cast<HWND*>(lp) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    std::atomic<bool> stop_ {false};
    std::vector<std::string> texts_;
    std::thread thread_;
};

// Help with no help document installed is the installation's lack, not the program's fault:
// nothing is reported, and a user who is asked sees which file was looked for.
TEST_F(MainTest, HelpWithoutItsDocumentTellsTheUser)
{
    RegisterMainMenuCommands();
    // Notices are answered unseen while an automatic test runs; here the user sees this one.
    SetAutoTestRunning(0);
    std::vector<std::string> texts;
    {
        BoxAnswerer answerer;
        EXPECT_EQ(RunMenuCommand("HelpOstravendMenuItem"), 0);
        texts = answerer.texts();
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
    Reports().clear();
    ASSERT_EQ(texts.size(), 1u) << "one notice";
    EXPECT_NE(texts[0].find("/res/help/default/Velkhelp.chm"), std::string::npos) << texts[0];
}

// The full edition at a level of its own looks for its own document, which carries its name; at
// Dravik Design's level it opens Dravik Design's, as its title then names that edition.
TEST_F(MainTest, TheFullEditionLooksForItsOwnHelpDocument)
{
    RegisterMainMenuCommands();
    SetAutoTestRunning(0);
    for (const auto& [level, document] :
         {std::pair {3, "/res/help/default/Velksys.chm"},
          std::pair {int(kFixedUserLevel), "/res/help/default/Velkhelp.chm"}}) {
        SCOPED_TRACE(level);
        SetTestUserLevel(level);
        std::vector<std::string> texts;
        {
            BoxAnswerer answerer;
            EXPECT_EQ(RunMenuCommand("HelpOstravendMenuItem"), 0);
            texts = answerer.texts();
        }
        SetTestUserLevel(0);
        ASSERT_EQ(texts.size(), 1u) << "one notice";
        EXPECT_NE(texts[0].find(document), std::string::npos) << texts[0];
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
    Reports().clear();
}

}  // namespace
