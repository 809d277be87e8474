// The mutation test of the dialogs' layout scripts: each script file, damaged, read and the
// dialog built from it.
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/roomsetup.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/dbedit/dbedit.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/popup/passwd.h"
#include "kernel/ui/popup/previewer.h"
#include "kernel/ui/popup/previewer2.h"
#include "kernel/ui/popup/printas.h"
#include "kernel/ui/popup/shadows.h"
#include "kernel/ui/popup/singlepanel.h"
#include "kernel/ui/popup/visible.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

// Every dialog's layout scripts: the "New room" dialog's, read from its damaged file, and those
// of the kernel's other dialogs (the popups, the single-page control panel, the page
// previewers with their tool bars, the database editor), each damaged file read where the
// dialog looks for it; each dialog is built from what was read. The widget tables are set up
// once for all of them.
TEST_F(Readers, DialogLayoutScripts)
{
    // The control panel reads the language settings and its texts from the installation.
    std::filesystem::copy(kShippedHome / "zrdat/language", dir() / "home/zrdat/language",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::skip_existing);
    std::filesystem::create_directories(dir() / "home/res/draw");
    std::filesystem::copy_file(kShippedHome / "res/draw/cpanel.res",
                               dir() / "home/res/draw/cpanel.res");
    ZrInitControls();
    // The dialogs open over the main window.
    static HWND main = nullptr;
    main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main));

    {
        ReaderSpec spec {
            "dialog scripts", {kShippedHome / "res/draw/roomsetup.res"}, CaseFile("roomsetup.res")};
        spec.cases = 100;  // each case builds the dialog's dozen widgets
        static ZrWidget dialog = nullptr;
        spec.read = [](const std::string& path) {
            SetRsLanguage("english");
            PutRSPkg("", nullptr);
            PutRSPkg("ZR", "");
            SetResCompile(1);
            const int32_t ok = LoadResFileInLanguage(path.c_str(), "english");
            SetResCompile(0);
            dialog =
                OpenRoomSetup(reinterpret_cast<ZrWidget>(main), nullptr, NewPopupCallArgs(nullptr));
            return ok != 0 && dialog != nullptr;
        };
        const std::string copy = CaseFile("roomsetupenglish.rso").string();
        spec.reset = [copy] {
            if (dialog) DestroyWindow(reinterpret_cast<HWND>(dialog));
            dialog = nullptr;
            ClearPopupRegistry();
            FreeForth();
            SetRsLanguage("");
            FreeRsTables();
            InitRs();
            RemoveFile(copy.c_str());
        };
        Run(spec);
    }

    struct Dialog {
        const char* file;  // under res/draw
        const char* popup;
        void (*build)();
    } dialogs[] = {
        {"popup/visible.res", "Visibility", BuildVisibilityPopup},
        {"popup/shadows.res", "Shadows", BuildShadowsPopup},
        {"popup/printas.res", "PrintCompanys", BuildPrintCompanysPopup},
        {"popup/develop.res", "Programming", BuildProgrammingPopup},
        {"popup/passwd.res", "UIPasswd", OpenPasswdPopup},
        {"popup/npasswd.res", "UINewPasswd", OpenNewPasswdPopup},
        {"popup/control.res", "ControlPanel", ShowSingleControlPanel},
        {"popup/preview/win32.res", "Win32Previewer", OpenWin32Previewer},
        {"popup/preview/win32v2.res", "Win32Previewer2", OpenWin32Previewer2},
        {"popup/dbms/menu1.res", "DBMSM1", DBMSShowMenu1},
        {"popup/dbms/menu2.res", "DBMSM2", DBMSShowMenu2},
        {"popup/dbms/menu5.res", "DBMSM5", DBMSShowMenu5},
    };
    static const Dialog* current = nullptr;
    for (const Dialog& d : dialogs) {
        current = &d;
        const std::filesystem::path copy = dir() / "home/res/draw" / d.file;
        std::filesystem::create_directories(copy.parent_path());
        ReaderSpec spec {
            std::string("layout ") + d.file, {kShippedHome / "res/draw" / d.file}, copy};
        spec.cases = 30;  // each case builds a whole dialog
        spec.read = [](const std::string&) {
            SetRsLanguage("english");
            PutRSPkg("", nullptr);
            PutRSPkg("ZR", "");
            current->build();
            return ZrGetWidget("ZR", current->popup, "Window") != nullptr;
        };
        spec.reset = [folder = copy.parent_path()] {
            if (IsPopupCalled("ZR", current->popup)) CancelPopup("ZR", current->popup);
            if (ZrWidget window = ZrGetWidget("ZR", current->popup, "Window"))
                DestroyWindow(reinterpret_cast<HWND>(window));
            FreeReloadPopups();
            ClearPopupRegistry();
            FreeForth();
            SetRsLanguage("");
            FreeRsTables();
            InitRs();
            // The compiled copies written beside the script.
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".rso") std::filesystem::remove(entry.path());
        };
        Run(spec);
    }
    DestroyWindow(main);
    ZrExitWidgets();
}

namespace {

// The package and the layout scripts of a script file as it ships: the keys whose text places a
// widget (a number with a position or size word, or a quoted label).
struct ScriptFile {
    std::string package;
    std::vector<std::string> scripts;
};

ScriptFile ScriptsOf(const std::filesystem::path& path)
{
    ScriptFile file;
    std::ifstream in(path, std::ios::binary);
    const std::regex script("[0-9]+ (x|y|w|h)( |$)|' label( |$)");
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 1 && line[0] == '/') {
            file.package = line.substr(1, line.find_first_of(" \t\r") - 1);
            continue;
        }
        if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) continue;
        const size_t open = line.find('"'), close = line.find('"', open + 1);
        if (open == std::string::npos || close == std::string::npos) continue;
        if (std::regex_search(line.substr(open + 1, close - open - 1), script))
            file.scripts.push_back(line.substr(0, line.find_first_of(" \t:")));
    }
    return file;
}

}  // namespace

// Every layout-script file the program ships beside those its dialogs read above: the product
// package's dialogs, the free-standing series', the standard and kitchen packages' and the database
// editor's table sheet (a file of texts alone, for a dialog the program lays out, has the
// resource reader's test). Each damaged file is read as a dialog's scripts are, and every
// script of the shipped file is run to make its widget (the window as a popup, the others as
// labels in it).
TEST_F(Readers, EveryLayoutScriptFile)
{
    std::vector<std::filesystem::path> files =
        Seeds(kShippedHome / "dravik/res/main/popup", ".res");
    for (const auto& f : Seeds(kShippedHome / "std/res/common/popup", ".res")) files.push_back(f);
    for (const auto& f : Seeds(kShippedHome / "std/res/kitchen/popup", ".res")) files.push_back(f);
    for (const auto& f : Seeds(kShippedHome / "dravik/res/pavonex/popup", ".res"))
        files.push_back(f);
    files.push_back(kShippedHome / "res/draw/popup/dbms/menu3.res");
    ASSERT_GE(files.size(), 20u);
    ZrInitControls();
    static HWND main = nullptr;
    main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    static ScriptFile current;
    int withScripts = 0;
    for (const auto& file : files) {
        current = ScriptsOf(file);
        ASSERT_FALSE(current.package.empty()) << file;
        // A file of texts alone (a dialog laid out by the program) has its own reader's test.
        if (current.scripts.empty()) continue;
        ++withScripts;
        ReaderSpec spec {
            "layout " + file.filename().string(), {file}, CaseFile(file.filename().string())};
        spec.cases = 15;  // each case makes every widget of the dialog
        static ZrWidget popup = nullptr;
        spec.read = [](const std::string& path) {
            SetRsLanguage("english");
            PutRSPkg("", nullptr);
            PutRSPkg("ZR", "");
            PutRSPkg(current.package.c_str(), "ZR");
            const int32_t ok = LoadResFileInLanguage(path.c_str(), "english");
            popup = CreateRSPopup(current.package.c_str(), "", "Window",
                                  reinterpret_cast<ZrWidget>(main), nullptr, nullptr, 0, nullptr,
                                  nullptr);
            if (!popup) return false;
            // Scripts name other widgets of their dialog: every name stands for a widget first,
            // whatever order the dialog makes them in.
            for (const std::string& widget : current.scripts) PutRSWidget(widget.c_str(), popup);
            for (const std::string& widget : current.scripts)
                if (widget != "Window")
                    if (ZrWidget made =
                            CreateRSMessage(current.package.c_str(), "", widget.c_str(), popup))
                        PutRSWidget(widget.c_str(), made);
            return ok != 0;
        };
        spec.reset = [] {
            if (popup) DestroyWindow(reinterpret_cast<HWND>(popup));
            popup = nullptr;
            FreeForth();
            SetRsLanguage("");
            FreeRsTables();
            InitRs();
        };
        Run(spec);
    }
    EXPECT_GE(withScripts, 20);
    DestroyWindow(main);
    ZrExitWidgets();
}

}  // namespace mutation
