// The mutation test of the dialogs' layout scripts: each script file, damaged, read and the
// dialog built from it.
#include <windows.h>

#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/roomsetup.h"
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

}  // namespace mutation
