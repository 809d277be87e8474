// Help documents: the current language's document, the fall-back to "default", the notice that
// lists the paths tried, and the notice when no program opens the document. The notices are real
// message boxes; a watcher thread reads their text and presses their button as a user would.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/help.h"
#include "tests/harness/dialogs.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// The shell's answer for a file it could not open (SE_ERR_FNF).
constexpr int kShellFileNotFound = 2;
std::vector<std::string> gOpened;
int gOpenResult = 1;

// Presses the button of every message box this process shows, keeping the box's text.
class NoticeWatcher {
public:
    NoticeWatcher()
        : thread_([this] {
              while (!stop_) {
                  HWND box = FindBox();
                  if (box) {
                      std::string text;
                      for (HWND s : harness::Descendants(box, "Static"))
                          if (IsWindowVisible(s)) text += harness::WindowText(s);
                      texts_.push_back(text);
                      for (HWND b : harness::Descendants(box, "Button"))
                          if (IsWindowVisible(b)) {
                              buttons_.push_back(harness::WindowText(b));
                              PostMessageA(b, BM_CLICK, 0, 0);
                              break;
                          }
                      while (IsWindow(box) && !stop_) Sleep(10);
                  }
                  Sleep(10);
              }
          })
    {
    }
    ~NoticeWatcher()
    {
        stop_ = true;
        thread_.join();
    }
    // Read only after the call that showed the boxes has returned.
    const std::vector<std::string>& texts() const { return texts_; }
    const std::vector<std::string>& buttons() const { return buttons_; }

private:
    static HWND FindBox()
    {
        struct Found {
            HWND box = nullptr;
        } found;
        EnumWindows(
            [](HWND w, LPARAM lp) CALLBACK -> BOOL {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid != GetCurrentProcessId() || !IsWindowVisible(w)) return TRUE;
                char cls[64] = "";
                GetClassNameA(w, cls, sizeof cls);
                if (std::strcmp(cls, "#32770") != 0) return TRUE;
                reinterpret_cast<Found*>(lp)->box = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found.box;
    }

    std::atomic<bool> stop_ {false};
    std::vector<std::string> texts_;
    std::vector<std::string> buttons_;
    std::thread thread_;
};

class HelpTest : public ReportCapture {
protected:
    HelpTest() : ReportCapture("help") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        // The texts the notices take, whatever an earlier test freed.
        InitRs();
        savedLanguage_ = GetRsLanguage() ? GetRsLanguage() : "";
        gOpened.clear();
        gOpenResult = 1;
        ZrShellOpenHooks hooks {};
        hooks.open = [](const char* target, int) {
            gOpened.push_back(target);
            return gOpenResult;
        };
        ZrSetShellOpenHooks(hooks);
        folder_ = (dir() / "help").string();
        for (const char* doc : {"default/both.html", "german/both.html", "default/fallback.html"})
            Write(doc);
    }
    void TearDown() override
    {
        ZrSetShellOpenHooks({});
        SetRsLanguage(savedLanguage_.c_str());
        ReportCapture::TearDown();
    }
    void Write(const std::string& doc)
    {
        std::filesystem::create_directories(
            std::filesystem::path(folder_ + "/" + doc).parent_path());
        std::ofstream(folder_ + "/" + doc) << "<html></html>";
    }
    std::string Path(const std::string& language, const std::string& doc) const
    {
        return folder_ + "/" + language + "/" + doc;
    }

    std::string folder_;
    std::string savedLanguage_;
};

TEST_F(HelpTest, FindsTheDocumentByLanguageWithFallBack)
{
    struct Case {
        const char* language;
        const char* doc;
        const char* openedFrom;  // null: nothing opened
        bool listsSecondPath;    // the notice lists the default path after the first
    } const cases[] = {
        {"german", "both.html", "german", false},
        {"german", "fallback.html", "default", false},
        {"default", "fallback.html", "default", false},
        {"german", "missing.html", nullptr, true},
        {"default", "missing.html", nullptr, false},
    };
    for (const Case& c : cases) {
        SetRsLanguage(c.language);
        gOpened.clear();
        std::vector<std::string> texts;
        {
            NoticeWatcher watcher;
            ShowHelpFile(folder_.c_str(), c.doc);
            texts = watcher.texts();
        }
        if (c.openedFrom) {
            ASSERT_EQ(gOpened.size(), 1u) << c.language << " " << c.doc;
            EXPECT_EQ(gOpened[0], Path(c.openedFrom, c.doc));
            EXPECT_TRUE(texts.empty()) << c.doc;
            continue;
        }
        EXPECT_TRUE(gOpened.empty());
        ASSERT_EQ(texts.size(), 1u) << c.language << " " << c.doc;
        std::string expected =
            std::string(GetRs("ZR", "CannotLoadHelpFiles")) + "\n" + Path(c.language, c.doc) + "\n";
        if (c.listsSecondPath) expected += Path("default", c.doc);
        // The message box shows line breaks as they are; compare without them.
        auto flat = [](std::string s) {
            std::erase(s, '\r');
            std::erase(s, '\n');
            return s;
        };
        EXPECT_EQ(flat(texts[0]), flat(expected)) << c.language << " " << c.doc;
    }
}

TEST_F(HelpTest, NoAssociatedProgramIsToldWithPathAndCode)
{
    SetRsLanguage("default");
    gOpenResult = 0;
    const std::string kept = GetRs("ZR", "CannotFindAssociatedHelpAppication");
    struct Case {
        const char* format;
        std::string expected;  // with P for the path and C for the code
    } const cases[] = {
        {"No program opens %s (code %d).", "No program opens P (code C)."},
        // A text from a damaged resource file cannot make the formatting read what is not there.
        {"%s %s %n %d %d %%", "P %s %n C %d %"},
    };
    for (const Case& c : cases) {
        PutRs("ZRCannotFindAssociatedHelpAppication", "default", _strdup(c.format));
        gOpened.clear();
        std::vector<std::string> texts, buttons;
        {
            NoticeWatcher watcher;
            ShowHelpFile(folder_.c_str(), "both.html");
            texts = watcher.texts();
            buttons = watcher.buttons();
        }
        ASSERT_EQ(gOpened.size(), 1u);
        std::string path = Path("default", "both.html");
        std::string expected;
        for (char ch : c.expected)
            expected += ch == 'P'   ? path
                        : ch == 'C' ? std::to_string(kShellFileNotFound)
                                    : std::string(1, ch);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], expected);
        EXPECT_EQ(buttons, std::vector<std::string> {GetRs("ZR", "Continue")});
    }
    EXPECT_NE(ReadBytes(dir() / "log.cfg")
                  .find(Path("default", "both.html") + ". ShellExecute return value: code " +
                        std::to_string(kShellFileNotFound)),
              std::string::npos);
    PutRs("ZRCannotFindAssociatedHelpAppication", "default", _strdup(kept.c_str()));
}

}  // namespace
