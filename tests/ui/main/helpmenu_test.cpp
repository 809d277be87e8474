// The Help menu's entry without an installed help document, and the links of the shipped help
// documents.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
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
                      std::vector<HWND> buttons = harness::DialogChildren(box, "Button");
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
            [](HWND w, LPARAM lp) -> BOOL {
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
    std::vector<std::string> texts;
    {
        BoxAnswerer answerer;
        EXPECT_EQ(RunMenuCommand("HelpOstravendMenuItem"), 0);
        texts = answerer.texts();
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
    Reports().clear();
    for (const std::string& text : texts)
        EXPECT_NE(text.find("/res/help/default/Velkhelp.chm"), std::string::npos) << text;
}

// Every link of the shipped help documents reaches a document, in every language: a page that
// one language lacks is linked from the default language's folder.
TEST(ShippedHelp, EveryLinkReachesADocument)
{
    namespace fs = std::filesystem;
    int links = 0;
    for (const auto& language : fs::directory_iterator(fs::path(ZR_SHIPPED_HOME) / "res/help"))
        for (const auto& doc : fs::directory_iterator(language.path())) {
            std::ifstream in(doc.path(), std::ios::binary);
            const std::string text {std::istreambuf_iterator<char>(in), {}};
            for (size_t at = 0; (at = text.find("href=\"", at)) != std::string::npos;) {
                at += 6;
                const std::string target = text.substr(at, text.find('"', at) - at);
                if (target.find(':') != std::string::npos) continue;  // an address elsewhere
                ++links;
                EXPECT_TRUE(fs::is_regular_file(doc.path().parent_path() / target))
                    << doc.path().string() << " links to " << target;
            }
        }
    EXPECT_GT(links, 0);
}

}  // namespace
