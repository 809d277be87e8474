// The real program's main window in the flows of a user: the menus read back inside the program
// (tests/harness/inproc.h), German chosen in the control panel and the window rebuilt in place,
// files dragged onto the canvas, one harmless entry of every menu run with its effect checked,
// the status bar's scale, the entries greyed without their work, the help going with the window
// a change of language rebuilds, File > Recent files opening under the resting pointer, and Help
// on the web and Send To with and without a browser or mail program that takes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/helpviewer.h"
#include "tests/harness/inproc.h"

using namespace mainwin;

namespace {

using Names = std::vector<std::string>;

// The bar of the shipped user level.
enum BarMenu {
    kFile,
    kEdit,
    kSystem,
    kCompany,
    kScale,
    kAngle,
    kHelp
};
const Names kEnglishBar = {"&File", "&Edit", "&System", "&Company", "Sca&le", "A&ngle", "&Help"};
const Names kGermanBar = {"&Datei",
                          "&Bearbeiten",
                          "&System",
                          "&Firma",
                          "&Ma\xdf"
                          "stab",
                          "&Winkel",
                          "&Hilfe"};

harness::Spied Shown(HWND window)
{
    harness::Spied shown;
    EXPECT_TRUE(harness::Spy(window, &shown)) << "the program did not answer the spy";
    return shown;
}

// Opens the bar's menu by keyboard (Alt+F, then the right arrow), as the program shows it
// refilled; false when another menu or none stands open.
bool OpenBarMenu(MainWindowRun& run, BarMenu menu, harness::Spied* shown)
{
    if (!run.OpenMenu('F')) return false;
    for (int i = 0; i < int(menu); ++i) Press(VK_RIGHT);
    return WaitUntil(
        [&] {
            return harness::Spy(run.Window(), shown) && shown->bar.size() > size_t(menu) &&
                   shown->bar[menu].highlighted && WaitForPopupMenu(run.Process().pid, 0);
        },
        5000);
}

const harness::SpiedMenuItem* Entry(const harness::Spied& shown, const std::string& text)
{
    for (const harness::SpiedMenuItem& item : shown.popup)
        if (item.text == text) return &item;
    return nullptr;
}

// Walks the open menu of the window down to the entry and chooses it with Enter.
bool Choose(HWND window, DWORD pid, const std::string& text)
{
    harness::Spied shown;
    for (int step = 0; step < 40; ++step) {
        if (!harness::Spy(window, &shown) || !Entry(shown, text)) break;
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.highlighted && item.text == text) {
                Press(VK_RETURN);
                return WaitUntil([&] { return !WaitForPopupMenu(pid, 0); }, 3000);
            }
        Press(VK_DOWN);
    }
    ADD_FAILURE() << "no entry " << text << " to choose in "
                  << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    return false;
}

bool Choose(MainWindowRun& run, const std::string& text)
{
    return Choose(run.Window(), run.Process().pid, text);
}

// The main window built anew after German was chosen, once its bar speaks German; null (and a
// failure saying what showed) when it does not come.
HWND RebuiltInGerman(MainWindowRun& run, HWND old)
{
    if (!WaitUntil([&] { return !IsWindow(old); }, 30000)) {
        ADD_FAILURE() << "the interface was not started again";
        return nullptr;
    }
    HWND window = harness::WaitForWindow(run.Process(), "zr-window", 20000);
    if (!window) {
        ADD_FAILURE() << "no main window after the change of language";
        return nullptr;
    }
    if (!WaitUntil([&] {
            harness::Spied shown;
            return harness::Spy(window, &shown) && harness::MenuTexts(shown.bar) == kGermanBar;
        })) {
        ADD_FAILURE() << ::testing::PrintToString(harness::MenuTexts(Shown(window).bar));
        return nullptr;
    }
    return window;
}

std::string StatusPart(HWND window, size_t part)
{
    harness::Spied shown = Shown(window);
    return part < shown.status.size() ? shown.status[part]
                                      : "<no part " + std::to_string(part) + ">";
}

// The control panel from File > Control Panel; null when it did not come.
HWND OpenControlPanel(MainWindowRun& run)
{
    harness::Spied shown;
    if (!OpenBarMenu(run, kFile, &shown) || !Choose(run, "&Control Panel...")) return nullptr;
    // The first opening reads the panel's texts and tables, slow under a run's start-up load.
    HWND panel = harness::WaitForWindow(run.Process(), "zr-popup", 60000);
    return panel && harness::WaitForChild(panel, "SysTabControl32", 10000) ? panel : nullptr;
}

}  // namespace

// The bar of the shipped level and the status bar as a new drawing shows them.
TEST(MainFlowsE2E, MenuBarAndStatusTexts)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    EXPECT_EQ(harness::MenuTexts(Shown(run.Window()).bar), kEnglishBar);
    EXPECT_TRUE(WaitUntil([&] { return StatusPart(run.Window(), 1) == "Scale: 1:50"; }))
        << ::testing::PrintToString(Shown(run.Window()).status);
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// The File and Edit menus show the keys of their entries beside them, as Windows menus do.
TEST(MainFlowsE2E, TheMenusShowTheirEntriesKeys)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    struct Want {
        BarMenu menu;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    const Want menus[] = {
        {kFile, {{"&New", "Ctrl+N"}, {"&Open...", "Ctrl+O"}, {"&Save", "Ctrl+S"}}},
        {kEdit, {{"&Undo", "Ctrl+Z"}, {"&Redo", "Ctrl+Y"}}}};
    for (const Want& want : menus) {
        harness::Spied shown;
        ASSERT_TRUE(OpenBarMenu(run, want.menu, &shown)) << "menu " << int(want.menu);
        for (const auto& [text, key] : want.keys) {
            const harness::SpiedMenuItem* item = Entry(shown, text);
            ASSERT_NE(item, nullptr)
                << text << " not in " << ::testing::PrintToString(harness::MenuTexts(shown.popup));
            EXPECT_EQ(item->shortcut, key) << text;
        }
        run.CloseMenus();
    }
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// A German user's program speaks German from the start: the bar and the refilled File menu,
// its keys named as a German keyboard names them.
TEST(MainFlowsE2E, GermanPreferenceShowsGermanMenusFromTheStart)
{
    MainWindowRun run(Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(run.Ready());
    EXPECT_EQ(harness::MenuTexts(Shown(run.Window()).bar), kGermanBar);
    ASSERT_TRUE(run.OpenMenu('D')) << "Alt+D opened no menu";
    harness::Spied shown;
    EXPECT_TRUE(WaitUntil([&] {
        return harness::Spy(run.Window(), &shown) && Entry(shown, "&Neu") &&
               Entry(shown, "S&ystemsteuerung...") && Entry(shown, "&Beenden");
    })) << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    if (const harness::SpiedMenuItem* item = Entry(shown, "&Neu")) {
        EXPECT_EQ(item->shortcut, "Strg+N");
    }
    run.CloseMenus();
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// The entries of a menu that share their access key (the letter after "&"), each pair once.
std::vector<std::string> SharedAccessKeys(const std::vector<harness::SpiedMenuItem>& items)
{
    std::vector<std::string> shared;
    std::vector<std::pair<char, std::string>> seen;
    for (const harness::SpiedMenuItem& item : items) {
        const size_t amp = item.text.find('&');
        if (item.separator || amp == std::string::npos || amp + 1 >= item.text.size()) continue;
        const char key =
            static_cast<char>(std::tolower(static_cast<unsigned char>(item.text[amp + 1])));
        for (const auto& [other, text] : seen)
            if (other == key) shared.push_back(text + " / " + item.text);
        seen.push_back({key, item.text});
    }
    return shared;
}

// The entries that no letter reaches: no '&' before a character.
std::vector<std::string> WithoutAccessKey(const std::vector<harness::SpiedMenuItem>& items)
{
    std::vector<std::string> bare;
    for (const harness::SpiedMenuItem& item : items) {
        const size_t amp = item.text.find('&');
        if (!item.separator && (amp == std::string::npos || amp + 1 >= item.text.size()))
            bare.push_back(item.text);
    }
    return bare;
}

// The bar and each of its menus, in English and in German, give every entry a letter of its own:
// Alt and a menu's letter, then an entry's letter, reach every entry (Company and Scale were both
// on C, German Datei had "Speichern" and "Systemsteuerung..." both on S: the letter ran the
// first; Company's Calculation..., Quotation information... and Dravik and Edit's Change material
// had none). The System, Scale and Angle menus list the toolbox pages by their tabs' names and
// the scales and angles by their values: they are walked with the arrow keys, their letters
// (where they have one) still of their own.
TEST(MainFlowsE2E, EveryMenuEntryHasAnAccessKeyOfItsOwn)
{
    const std::vector<size_t> lists = {2, 4, 5};  // System, Scale, Angle
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "german" : "english");
        MainWindowRun run(german ? Record("ZR", "Language", "german") + "\r\n" : "");
        ASSERT_TRUE(run.Ready());
        const Names& bar = german ? kGermanBar : kEnglishBar;
        ASSERT_TRUE(run.OpenMenu(german ? 'D' : 'F')) << "no menu opened";
        {
            harness::Spied shown;
            ASSERT_TRUE(harness::Spy(run.Window(), &shown)) << "the program did not answer";
            ASSERT_EQ(harness::MenuTexts(shown.bar), bar);
            EXPECT_EQ(SharedAccessKeys(shown.bar), std::vector<std::string>())
                << "the bar: " << ::testing::PrintToString(harness::MenuTexts(shown.bar));
            EXPECT_EQ(WithoutAccessKey(shown.bar), std::vector<std::string>()) << "the bar";
        }
        for (size_t menu = 0; menu < bar.size(); menu++) {
            harness::Spied shown;
            ASSERT_TRUE(WaitUntil([&] {
                return harness::Spy(run.Window(), &shown) && shown.bar.size() > menu &&
                       shown.bar[menu].highlighted && !shown.popup.empty();
            })) << bar[menu]
                << " did not open";
            EXPECT_EQ(SharedAccessKeys(shown.popup), std::vector<std::string>())
                << bar[menu] << ": " << ::testing::PrintToString(harness::MenuTexts(shown.popup));
            if (std::find(lists.begin(), lists.end(), menu) == lists.end()) {
                EXPECT_EQ(WithoutAccessKey(shown.popup), std::vector<std::string>()) << bar[menu];
            }
            Press(VK_RIGHT);
        }
        run.CloseMenus();
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
}

// The flag dialog at the start worked by the keyboard: Tab goes from control to control and back
// with Shift+Tab, Enter continues. Before, a flag's picture held the focus and swallowed every key.
TEST(MainFlowsE2E, TheFlagDialogIsWorkedByTheKeyboard)
{
    harness::StartDialogsKept kept;
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    HWND flags = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)); }, 30000))
        << "no flag dialog at the start";
    auto focus = [&] {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(flags, nullptr), &info) ? info.hwndFocus
                                                                                 : nullptr;
    };
    // The harness's focus click on the main window put the main window over it (under Wine an
    // owned popup does not stay above its owner then): brought to the front again.
    SetForegroundWindow(flags);
    HWND first = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return IsChild(flags, first = focus()) != FALSE; }))
        << "no control of the dialog has the keyboard";
    planner::Keys({VK_TAB});
    HWND second = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        second = focus();
        return second != first && IsChild(flags, second);
    })) << "Tab moved no focus from "
        << harness::ClassName(first) << " " << harness::WindowText(first);
    planner::Keys({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return focus() == first; })) << "Shift+Tab did not go back";
    planner::Keys({VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(flags) || !IsWindowVisible(flags); }))
        << "Enter did not continue";
    EXPECT_TRUE(IsWindow(run.Window()));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// The flag dialog in front of the main window at the start: the assortment notice, English chosen
// for an English user; a press on the German flag chooses German and Continue starts the
// interface again in German, with the German assortment and the zero prices stored. It comes
// at every start, German chosen for a German user, and End ends the program.
TEST(MainFlowsE2E, TheFlagDialogAtTheStartSwitchesToGermanAndEndQuits)
{
    harness::StartDialogsKept kept;
    {
        MainWindowRun run;
        ASSERT_TRUE(run.Ready());
        HWND flags = nullptr;
        ASSERT_TRUE(
            WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)); }, 30000))
            << "no flag dialog at the start";
        // The notice, whole inside its place: End stands right-aligned under it.
        std::vector<HWND> edits = harness::VisibleDescendants(flags, "Edit");
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_NE(harness::FieldText(edits[0]).find("Tolvig cabinets"), std::string::npos)
            << "no assortment notice";
        EXPECT_EQ(SendMessageA(edits[0], EM_GETFIRSTVISIBLELINE, 0, 0), 0)
            << "the notice opens scrolled down, its first lines hidden";
        HWND end = harness::VisibleWithText(flags, "Button", "End");
        ASSERT_NE(end, nullptr);
        RECT text {}, under {};
        GetWindowRect(edits[0], &text);
        GetWindowRect(end, &under);
        EXPECT_LE(text.right, under.right + 1) << "the notice reaches past its field";
        // The harness's focus click on the main window put the main window over it (under Wine
        // an owned popup does not stay above its owner then): brought to the front again.
        SetForegroundWindow(flags);
        std::filesystem::create_directories("artifacts");
        EXPECT_TRUE(harness::SaveShot(
            harness::CaptureWhen(
                flags, [](const harness::Capture& c) { return c.DistinctColours() > 8; }, 15000),
            "artifacts/flag-dialog.bmp"));
        // The German flag stands above its button.
        HWND german = harness::VisibleWithText(flags, "Button", "German");
        ASSERT_NE(german, nullptr);
        RECT button {};
        GetWindowRect(german, &button);
        harness::MouseClickAt((button.left + button.right) / 2, button.top - 24 - 30);
        Sleep(300);
        harness::SaveShot(harness::CaptureWindow(flags), "artifacts/flag-dialog-german.bmp");
        const HWND old = run.Window();
        harness::MouseClickCentre(harness::VisibleWithText(flags, "Button", "Continue"));
        HWND window = RebuiltInGerman(run, old);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(harness::StartFlagDialog(run.Process().pid), nullptr) << "the dialog came back";
        const std::string prefs = run.Sandbox().UserDataDir() + "\\pref.dat";
        std::string stored = harness::ReadTextFile(prefs);
        EXPECT_NE(stored.find(Record("DravikMain", "ShowTolvigCabinet", "FALSE")),
                  std::string::npos)
            << stored;
        EXPECT_NE(stored.find(Record("DravikMain", "Pricelist", "ZeroPrice")), std::string::npos)
            << stored;
        EXPECT_EQ(harness::CloseAndWait(run.Process(), window), 0u);
        stored = harness::ReadTextFile(prefs);
        EXPECT_NE(stored.find(Record("ZR", "Language", "german")), std::string::npos) << stored;
    }
    // A German user's next start: the dialog again, in German; End ends the program.
    MainWindowRun run(Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND flags = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)); }, 30000))
        << "no flag dialog at the start";
    SetForegroundWindow(flags);
    HWND end = harness::VisibleWithText(flags, "Button", "Beenden");
    ASSERT_NE(end, nullptr);
    EXPECT_NE(harness::VisibleWithText(flags, "Button", "Deutsch"), nullptr);
    harness::MouseClickCentre(end);
    EXPECT_EQ(harness::WaitForExit(run.Process()), 0u);
}

// A German user's start: the keyboard is on the preselected "Deutsch", not on "Englisch", and
// Enter goes on in German.
TEST(MainFlowsE2E, TheFlagDialogOfAGermanStartHasTheKeyboardOnGerman)
{
    harness::StartDialogsKept kept;
    MainWindowRun run(Record("ZR", "Language", "german") + "\r\n");
    ASSERT_TRUE(run.Ready());
    HWND flags = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)); }, 30000))
        << "no flag dialog at the start";
    SetForegroundWindow(flags);
    HWND focus = nullptr;
    auto focused = [&] {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        focus = GetGUIThreadInfo(GetWindowThreadProcessId(flags, nullptr), &info) ? info.hwndFocus
                                                                                  : nullptr;
        return focus && IsChild(flags, focus);
    };
    const bool onGerman = WaitUntil([&] {
        return focused() && harness::ClassName(focus) == "Button" &&
               harness::WindowText(focus) == "Deutsch";
    });
    if (!onGerman) {
        std::filesystem::create_directories("artifacts/mainflows");
        harness::SaveShot(harness::CaptureWindow(flags), "artifacts/mainflows/flag-focus.png");
    }
    ASSERT_TRUE(onGerman) << "the keyboard is on " << harness::ClassName(focus) << " \""
                          << harness::WindowText(focus) << "\"";
    planner::Keys({VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(flags) || !IsWindowVisible(flags); }))
        << "Enter did not continue";
    EXPECT_TRUE(WaitUntil([&] {
        harness::Spied shown;
        return harness::Spy(run.Window(), &shown) && harness::MenuTexts(shown.bar) == kGermanBar;
    })) << ::testing::PrintToString(harness::MenuTexts(Shown(run.Window()).bar));
    const std::string prefs = run.Sandbox().UserDataDir() + "\\pref.dat";
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    const std::string stored = harness::ReadTextFile(prefs);
    EXPECT_NE(stored.find(Record("ZR", "Language", "german")), std::string::npos) << stored;
}

// German chosen at the start and the program left by File > Quit from the keyboard: the choice
// and the window's place are stored, so the next start speaks German.
TEST(MainFlowsE2E, FileQuitKeepsTheLanguageChosenAtTheStart)
{
    harness::StartDialogsKept kept;
    std::string stored;
    {
        MainWindowRun run;
        ASSERT_TRUE(run.Ready());
        HWND flags = nullptr;
        ASSERT_TRUE(
            WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)); }, 30000))
            << "no flag dialog at the start";
        SetForegroundWindow(flags);
        const HWND old = run.Window();
        harness::MouseClickCentre(harness::VisibleWithText(flags, "Button", "German"));
        harness::MouseClickCentre(harness::VisibleWithText(flags, "Button", "Continue"));
        HWND window = RebuiltInGerman(run, old);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }, 5000));
        AltLetter('D');
        ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr) << "no Datei menu";
        ASSERT_TRUE(Choose(window, run.Process().pid, "&Beenden"));
        ASSERT_EQ(harness::WaitForExit(run.Process()), 0u) << "Beenden did not end the program";
        stored = harness::ReadTextFile(run.Sandbox().UserDataDir() + "\\pref.dat");
        EXPECT_NE(stored.find(Record("ZR", "Language", "german")), std::string::npos) << stored;
        EXPECT_NE(stored.find("SaveMainWindowMaximized"), std::string::npos) << stored;
    }
    // The next start with what was stored: the flag dialog speaks German.
    MainWindowRun run(stored);
    ASSERT_TRUE(run.Ready());
    HWND flags = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (flags = harness::StartFlagDialog(run.Process().pid)); }, 30000))
        << "no flag dialog at the start";
    EXPECT_NE(harness::VisibleWithText(flags, "Button", "Deutsch"), nullptr)
        << "the dialog does not speak German";
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// Files dragged from a file manager onto the canvas: a drawing opens and names the window; any
// other file is refused with a word to the user and changes nothing.
TEST(MainFlowsE2E, ADroppedDrawingOpensAndOtherFilesAreRefused)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    const std::string drawing = run.Sandbox().Dir() + "\\dropped.zr";
    ASSERT_TRUE(run.SaveAs(drawing));
    // The window goes on under another name.
    ASSERT_TRUE(run.SaveAs(run.Sandbox().Dir() + "\\other.zr"));
    ASSERT_TRUE(harness::WaitForText(run.Window(), "other")) << harness::WindowText(run.Window());

    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), drawing, &why)) << why;
    EXPECT_TRUE(harness::WaitForText(run.Window(), "dropped")) << harness::WindowText(run.Window());

    const std::string notes = run.Sandbox().Dir() + "\\notes.txt";
    std::ofstream(notes) << "not a drawing\n";
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), notes, &why)) << why;
    HWND notice = harness::WaitForDialogWithButton(run.Process(), "Continue", 10000);
    ASSERT_NE(notice, nullptr) << "no word to the user about the dropped text file";
    EXPECT_NE(harness::DialogStaticText(notice).find("not a"), std::string::npos)
        << harness::DialogStaticText(notice);
    EXPECT_TRUE(harness::ClickDialogButton(notice, "Continue"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
    EXPECT_NE(harness::WindowText(run.Window()).find("dropped"), std::string::npos);
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// A drawing named on the command line opens: handed over by a second start to the running
// program, which comes to the front restored, and at the start of a program of its own.
TEST(MainFlowsE2E, ADrawingNamedOnTheCommandLineOpens)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    const std::string drawing = run.Sandbox().Dir() + "\\firstplan.zr";
    ASSERT_TRUE(run.SaveAs(drawing));
    ASSERT_TRUE(run.SaveAs(run.Sandbox().Dir() + "\\other.zr"));
    ASSERT_TRUE(harness::WaitForText(run.Window(), "other")) << harness::WindowText(run.Window());
    ShowWindow(run.Window(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(run.Window()));

    harness::Process second = harness::Launch(run.Sandbox().Exe(), {drawing});
    ASSERT_NE(second.handle, nullptr);
    EXPECT_EQ(harness::WaitForExit(second), 0u);
    harness::Kill(second);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(run.Window()); }));
    EXPECT_TRUE(harness::WaitForText(run.Window(), "firstplan"))
        << harness::WindowText(run.Window());
    ASSERT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);

    harness::Process own = harness::Launch(run.Sandbox().Exe(), {drawing});
    ASSERT_NE(own.handle, nullptr);
    HWND window = harness::WaitForWindow(own, "zr-window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(harness::WaitForText(window, "firstplan")) << harness::WindowText(window);
    EXPECT_EQ(harness::CloseAndWait(own, window), 0u);
    harness::Kill(own);
}

// File > Print opens the product's print dialog: with nothing chosen its Print, Preview and PDF
// buttons are greyed; no printer stored yet, both printer boxes show the default printer (the
// tests' queue) and Preview of the quotation list shows it without asking for a printer, the
// dialog left open; Cancel closes it.
TEST(MainFlowsE2E, PrintOpensTheProductsPrintDialog)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    harness::Spied shown;
    ASSERT_TRUE(OpenBarMenu(run, kFile, &shown));
    ASSERT_TRUE(Choose(run, "&Print..."));
    HWND dialog = harness::WaitForWindow(run.Process(), "zr-popup", 10000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(harness::WaitForText(dialog, "Print")) << harness::WindowText(dialog);
    for (const char* button : {"Quotation information...", "Preview", "PDF...", "Cancel",
                               "Printer...", "Quotation list", "Drawings"})
        EXPECT_NE(harness::VisibleWithText(dialog, "Button", button), nullptr) << button;
    // The standard dialog's own boxes are not there.
    EXPECT_EQ(harness::VisibleWithText(dialog, "Button", "Material list"), nullptr);
    mainwin::SetBox(dialog, "Quotation list", false);
    mainwin::SetBox(dialog, "Drawings", false);
    for (const char* label : {"Print", "Preview", "PDF..."}) {
        HWND button = harness::VisibleWithText(dialog, "Button", label);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(button); }, 5000))
            << label << " is enabled with nothing to print";
    }
    mainwin::SetBox(dialog, "Quotation list", true);
    HWND preview = harness::VisibleWithText(dialog, "Button", "Preview");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(preview) != 0; }, 5000));
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(dialog), "artifacts/printout-dialog.bmp"));
    // No printer stored yet: the boxes show the default printer, and Preview shows the list on it
    // (the price-list question of a level that asks it answered with Continue).
    auto showingQueue = [&] {
        int n = 0;
        for (HWND edit : harness::VisibleDescendants(dialog, "Edit"))
            n += harness::FieldText(edit) == mainwin::kTestQueue;
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return showingQueue() == 2; }, 10000))
        << showingQueue() << " printer boxes show " << mainwin::kTestQueue;
    harness::MouseClickCentre(preview);
    HWND previewed = nullptr, notice = nullptr;
    WaitUntil(
        [&] {
            if (HWND asked = mainwin::WaitForSystemDialog(
                    run.Process().pid, [](HWND) { return true; }, 0)) {
                if (!harness::DescendantWithText(asked, "Button", "Change price list")) {
                    notice = asked;
                    return true;
                }
                harness::ClickDialogButton(asked, "Continue");
                WaitUntil([&] { return !IsWindow(asked) || !IsWindowVisible(asked); }, 5000);
            }
            return (previewed = mainwin::WaitForShownPopup(run.Process().pid, "Print preview",
                                                           0)) != nullptr;
        },
        60000);
    ASSERT_EQ(notice, nullptr) << harness::DialogStaticText(notice);
    ASSERT_NE(previewed, nullptr) << "Preview showed nothing";
    EXPECT_TRUE(harness::ClickButton(previewed, "Close"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(previewed); }, 5000));
    EXPECT_TRUE(IsWindowVisible(dialog));
    harness::MouseClickCentre(harness::VisibleWithText(dialog, "Button", "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// Every menu of the bar opened, and one harmless entry of each run with its effect checked.
TEST(MainFlowsE2E, OneEntryOfEveryMenu)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    const DWORD pid = run.Process().pid;
    harness::Spied shown;

    // File: the control panel opens and Cancel closes it.
    HWND panel = OpenControlPanel(run);
    ASSERT_NE(panel, nullptr);
    harness::MouseClickCentre(harness::VisibleWithText(panel, "Button", "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(panel); }, 5000));

    // Edit: nothing to undo or redo in a new drawing; Redraw runs.
    ASSERT_TRUE(OpenBarMenu(run, kEdit, &shown));
    for (const char* greyed : {"&Undo", "&Redo"}) {
        const harness::SpiedMenuItem* item = Entry(shown, greyed);
        ASSERT_NE(item, nullptr) << greyed;
        EXPECT_TRUE(item->grayed) << greyed;
    }
    ASSERT_NE(Entry(shown, "Redra&w"), nullptr);
    EXPECT_FALSE(Entry(shown, "Redra&w")->grayed);
    EXPECT_TRUE(Choose(run, "Redra&w"));

    // System and Company: the configured group's entries.
    ASSERT_TRUE(OpenBarMenu(run, kSystem, &shown));
    run.CloseMenus();
    ASSERT_TRUE(OpenBarMenu(run, kCompany, &shown));
    EXPECT_NE(Entry(shown, "Company &preferences..."), nullptr)
        << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    run.CloseMenus();

    // Scale: 1:100 is shown in the status bar.
    ASSERT_TRUE(OpenBarMenu(run, kScale, &shown));
    ASSERT_TRUE(Choose(run, "1:100"));
    EXPECT_TRUE(WaitUntil([&] { return StatusPart(run.Window(), 1) == "Scale: 1:100"; }))
        << StatusPart(run.Window(), 1);

    // Angle: nothing is selected, so every entry is greyed.
    ASSERT_TRUE(OpenBarMenu(run, kAngle, &shown));
    int entries = 0;
    for (const harness::SpiedMenuItem& item : shown.popup) {
        if (item.separator) continue;
        ++entries;
        EXPECT_TRUE(item.grayed) << item.text;
    }
    EXPECT_GT(entries, 10);
    run.CloseMenus();

    // Help: the help viewer opens the shipped help document.
    {
        harness::HelpViewers viewers;
        ASSERT_TRUE(OpenBarMenu(run, kHelp, &shown));
        ASSERT_TRUE(Choose(run, harness::MenuTexts(shown.popup).at(0)));
        HWND viewer = viewers.WaitForWindow();
        ASSERT_NE(viewer, nullptr) << "Help opened no viewer";
        EXPECT_EQ(harness::WindowText(viewer), "Dravik Design Help");
        EXPECT_TRUE(harness::HelpViewers::Close(viewer));
        EXPECT_TRUE(viewers.NoneLeft());
    }
    EXPECT_EQ(WaitForPopupMenu(pid, 0), nullptr);
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// German chosen in either control panel and confirmed with OK: the window is rebuilt in German
// and the panel stays closed.
TEST(MainFlowsE2E, GermanChosenWithOkClosesThePanel)
{
    for (const std::string& prefs : {std::string(), Record("ZR", "UseOldControlPanel", "1")}) {
        SCOPED_TRACE(prefs.empty() ? "tabbed panel" : "single-page panel");
        MainWindowRun run(prefs.empty() ? prefs : prefs + "\r\n");
        ASSERT_TRUE(run.Ready());
        harness::Spied shown;
        ASSERT_TRUE(OpenBarMenu(run, kFile, &shown) && Choose(run, "&Control Panel..."));
        HWND panel = harness::WaitForWindow(run.Process(), "zr-popup", 10000);
        ASSERT_NE(panel, nullptr) << "File > Control Panel opened no panel";
        // The language list comes first: English (US), then German, the installed languages.
        const int kGerman = 1;
        HWND language = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            std::vector<HWND> lists = harness::VisibleDescendants(panel, "ComboBox");
            if (!lists.empty() && SendMessageA(lists[0], CB_GETCOUNT, 0, 0) == 2)
                language = lists[0];
            return language != nullptr;
        }));
        for (int i = 0; i < 20 && SendMessageA(language, CB_GETCURSEL, 0, 0) < kGerman; ++i) {
            const LRESULT before = SendMessageA(language, CB_GETCURSEL, 0, 0);
            harness::PostKey(language, VK_DOWN);
            WaitUntil([&] { return SendMessageA(language, CB_GETCURSEL, 0, 0) != before; }, 1000);
        }
        ASSERT_EQ(SendMessageA(language, CB_GETCURSEL, 0, 0), kGerman);
        HWND ok = harness::VisibleWithText(panel, "Button", "OK");
        ASSERT_NE(ok, nullptr);
        const HWND old = run.Window();
        harness::MouseClickCentre(ok);

        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(old); }, 20000)) << "no rebuild";
        HWND window = harness::WaitForWindow(run.Process(), "zr-window", 20000);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(WaitUntil([&] {
            harness::Spied rebuilt;
            return harness::Spy(window, &rebuilt) && harness::MenuTexts(rebuilt.bar) == kGermanBar;
        }));
        // Long enough for a reopened panel to show.
        Sleep(1500);
        HWND again = harness::WaitForWindow(run.Process(), "zr-popup", 0);
        EXPECT_TRUE(!again || !IsWindowVisible(again)) << "the panel came back after OK";
        EXPECT_EQ(harness::CloseAndWait(run.Process(), window), 0u);
    }
}

// The help opened by F1 belongs to the main window: when German is chosen it goes with the
// window, and F1 in the window built anew opens the German help, in front of that window.
TEST(MainFlowsE2E, TheHelpGoesWithTheWindowAChangeOfLanguageRebuildsAndF1OpensItAgain)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    harness::HelpViewers viewers;
    Press(VK_F1);
    HWND viewer = viewers.WaitForWindow();
    ASSERT_NE(viewer, nullptr) << "F1 opened no viewer";
    EXPECT_EQ(harness::WindowText(viewer), "Dravik Design Help");

    // Back to the main window, as the user clicks it, for its menu.
    run.Focus();
    HWND panel = OpenControlPanel(run);
    ASSERT_NE(panel, nullptr) << "File > Control Panel opened no panel";
    const int kGerman = 1;
    HWND language = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<HWND> lists = harness::VisibleDescendants(panel, "ComboBox");
        if (!lists.empty() && SendMessageA(lists[0], CB_GETCOUNT, 0, 0) == 2) language = lists[0];
        return language != nullptr;
    }));
    for (int i = 0; i < 20 && SendMessageA(language, CB_GETCURSEL, 0, 0) < kGerman; ++i) {
        const LRESULT before = SendMessageA(language, CB_GETCURSEL, 0, 0);
        harness::PostKey(language, VK_DOWN);
        WaitUntil([&] { return SendMessageA(language, CB_GETCURSEL, 0, 0) != before; }, 1000);
    }
    ASSERT_EQ(SendMessageA(language, CB_GETCURSEL, 0, 0), kGerman);
    HWND ok = harness::VisibleWithText(panel, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    harness::MouseClickCentre(ok);
    HWND window = RebuiltInGerman(run, run.Window());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(viewer); }, 5000))
        << "the help outlived the window it belongs to";

    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }, 10000))
        << "the rebuilt window is not in front";
    Press(VK_F1);
    HWND german = viewers.WaitForWindow();
    ASSERT_NE(german, nullptr) << "F1 in the rebuilt window opened no viewer";
    EXPECT_EQ(harness::WindowText(german), "Dravik Design Hilfe");
    EXPECT_EQ(GetWindow(german, GW_OWNER), window) << "the help is not the rebuilt window's";
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == german; }, 10000));
    EXPECT_TRUE(harness::HelpViewers::Close(german));
    EXPECT_TRUE(viewers.NoneLeft());
    EXPECT_EQ(harness::CloseAndWait(run.Process(), window), 0u);
}

// German chosen on the General tab and applied: the main window is built again in place with
// German menus, the open control panel comes back (in German), and the language is stored.
TEST(MainFlowsE2E, GermanChosenInTheControlPanelRebuildsTheWindowInPlace)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    RECT before {};
    GetWindowRect(run.Window(), &before);
    HWND panel = OpenControlPanel(run);
    ASSERT_NE(panel, nullptr) << "File > Control Panel opened no panel";
    EXPECT_EQ(harness::WindowText(panel), "Control panel");
    // The language list comes first on the General tab, in the offered order of the installed
    // languages: English (US), German; its items are drawn by the program, so another process
    // reads only the chosen place.
    const int kGerman = 1;
    std::vector<HWND> lists = harness::VisibleDescendants(panel, "ComboBox");
    ASSERT_FALSE(lists.empty());
    HWND language = lists[0];
    ASSERT_EQ(SendMessageA(language, CB_GETCOUNT, 0, 0), 2);
    ASSERT_EQ(SendMessageA(language, CB_GETCURSEL, 0, 0), 0) << "not the current language";
    for (int i = 0; i < 20 && SendMessageA(language, CB_GETCURSEL, 0, 0) < kGerman; ++i) {
        const LRESULT before = SendMessageA(language, CB_GETCURSEL, 0, 0);
        harness::PostKey(language, VK_DOWN);
        WaitUntil([&] { return SendMessageA(language, CB_GETCURSEL, 0, 0) != before; }, 1000);
    }
    ASSERT_EQ(SendMessageA(language, CB_GETCURSEL, 0, 0), kGerman);
    HWND apply = harness::VisibleWithText(panel, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; }, 3000));
    const HWND old = run.Window();
    harness::MouseClickCentre(apply);

    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(old); }, 20000)) << "the window was not rebuilt";
    HWND window = harness::WaitForWindow(run.Process(), "zr-window", 20000);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        harness::Spied shown;
        return harness::Spy(window, &shown) && harness::MenuTexts(shown.bar) == kGermanBar;
    })) << ::testing::PrintToString(harness::MenuTexts(Shown(window).bar));
    RECT after {};
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "the rebuilt window moved";
    EXPECT_TRUE(WaitUntil([&] {
        return StatusPart(window, 1) == "Ma\xdf"
                                        "stab: 1:50";
    })) << StatusPart(window, 1);

    HWND again = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        again = harness::WaitForWindow(run.Process(), "zr-popup", 0);
        return again && harness::WindowText(again) == "Systemsteuerung";
    })) << "the open control panel was not reopened in German";
    if (again) {
        HWND cancel = harness::VisibleWithText(again, "Button", "Abbrechen");
        ASSERT_NE(cancel, nullptr);
        harness::MouseClickCentre(cancel);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(again); }, 5000));
    }
    const std::string prefs = harness::ReadTextFile(run.Sandbox().UserDataDir() + "\\pref.dat");
    EXPECT_NE(prefs.find(Record("ZR", "Language", "german")), std::string::npos) << prefs;
    const DWORD code = harness::CloseAndWait(run.Process(), window);
    EXPECT_EQ(code, 0u);
    if (code == STILL_ACTIVE) {
        struct Seen {
            DWORD pid;
            std::string text;
        } seen {run.Process().pid, ""};
        EnumWindows(
            [](HWND w, LPARAM lp) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Seen*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == s->pid && IsWindowVisible(w))
                    s->text += harness::ClassName(w) + " \"" + harness::WindowText(w) + "\" " +
                               harness::DialogStaticText(w) + "; ";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen));
        ADD_FAILURE() << "still open: " << seen.text;
    }
}

namespace {

// A value of the system's registry put in place for a test and given back its old state after:
// the old value again, or no value, and no key when the test made it.
class RegistryValue {
public:
    RegistryValue(HKEY root, const std::string& key, const char* name, const std::string& value)
        : root_(root), key_(key), name_(name ? name : "")
    {
        HKEY k = nullptr;
        keyExisted_ = RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS;
        if (k) {
            char old[1024] = "";
            DWORD bytes = sizeof old - 1, type = 0;
            if (RegQueryValueExA(k, Name(), nullptr, &type, reinterpret_cast<BYTE*>(old), &bytes) ==
                    ERROR_SUCCESS &&
                type == REG_SZ)
                old_ = old;
            RegCloseKey(k);
        }
        ok_ = Write(&value);
    }
    ~RegistryValue()
    {
        if (!keyExisted_)
            RegDeleteTreeA(root_, key_.c_str());
        else
            Write(old_ ? &*old_ : nullptr);
    }
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;
    bool Ok() const { return ok_; }

private:
    const char* Name() const { return name_.empty() ? nullptr : name_.c_str(); }
    // The value written, or taken away without one.
    bool Write(const std::string* value)
    {
        HKEY k = nullptr;
        if (RegCreateKeyExA(root_, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                            nullptr) != ERROR_SUCCESS)
            return false;
        LONG rc = value ? RegSetValueExA(k, Name(), 0, REG_SZ,
                                         reinterpret_cast<const BYTE*>(value->c_str()),
                                         DWORD(value->size() + 1))
                        : RegDeleteValueA(k, Name());
        RegCloseKey(k);
        return rc == ERROR_SUCCESS;
    }

    HKEY root_;
    std::string key_, name_;
    std::optional<std::string> old_;
    bool keyExisted_ = false, ok_ = false;
};

// The notice with an OK button the program shows next, its text, and OK pressed.
std::string NoticeText(MainWindowRun& run)
{
    HWND notice = harness::WaitForDialogWithButton(run.Process(), "Continue", 10000);
    if (!notice) {
        struct Seen {
            DWORD pid;
            std::string text;
        } seen {run.Process().pid, ""};
        EnumWindows(
            [](HWND w, LPARAM lp) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Seen*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == s->pid && IsWindowVisible(w))
                    s->text += harness::ClassName(w) + " \"" + harness::WindowText(w) + "\" " +
                               harness::DialogStaticText(w) + "; ";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen));
        return "<no notice; shown: " + seen.text + ">";
    }
    const std::string text = harness::DialogStaticText(notice);
    harness::ClickDialogButton(notice, "OK");
    WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); });
    return text;
}

// The screen's work area and a window's rectangle, for places on screen.
RECT WorkArea()
{
    RECT area {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

std::string Show(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// The panel from File > Control Panel, either kind; null when none came.
HWND OpenEitherPanel(MainWindowRun& run)
{
    harness::Spied shown;
    if (!OpenBarMenu(run, kFile, &shown) || !Choose(run, "&Control Panel...")) return nullptr;
    // The first opening reads the panel's texts and tables, slow under a run's start-up load.
    HWND panel = harness::WaitForWindow(run.Process(), "zr-popup", 60000);
    if (!panel || !WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5000)) return nullptr;
    Sleep(300);
    return panel;
}

}  // namespace

// In the shipped program the entries whose work is not built are greyed; these stay (the Measure
// button measures on the drawing; Scale > Area, the zoom window, comes with the standard package;
// Company preferences with the product package; the System menu's product range offers the
// free-standing series' page).
TEST(MainFlowsE2E, EntriesWithoutTheirWorkAreGreyed)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    harness::Spied shown;
    struct Case {
        BarMenu menu;
        const char* entry;
        bool greyed;
    } cases[] = {
        {kFile, "&New", false},
        {kFile, "&Print...", false},
        {kCompany, "Company &preferences...", false},
        {kScale, "&Whole drawing", false},
        {kScale, "&Area...", false},
        {kSystem, "Product range", false},
        {kHelp, "Help on the &web", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenBarMenu(run, c.menu, &shown)) << c.entry;
        const harness::SpiedMenuItem* item = Entry(shown, c.entry);
        ASSERT_NE(item, nullptr) << c.entry << " in "
                                 << ::testing::PrintToString(harness::MenuTexts(shown.popup));
        EXPECT_EQ(item->grayed, c.greyed) << c.entry;
        run.CloseMenus();
    }
    // New, Open, Save, Print, Copy, Cut, Paste, Paste reference copy, Delete, Undo, Redo and
    // Measure: the shipped level shows no arranging, zooming or photo buttons.
    std::vector<HWND> strip = StripButtons(run.Window());
    ASSERT_EQ(strip.size(), 12u);
    EXPECT_TRUE(IsWindowEnabled(strip[0])) << "New";
    EXPECT_TRUE(IsWindowEnabled(strip[3])) << "Print";
    EXPECT_TRUE(IsWindowEnabled(strip[11])) << "Measure works on the drawing";
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// Help on the web hands the help's address to the system's browser; without a browser that
// takes it, the user is told so.
TEST(MainFlowsE2E, HelpOnTheWebOpensTheBrowserOrSaysThereIsNone)
{
    // The system's browser for https addresses, for the test.
    const char kCommand[] = "Software\\Classes\\https\\shell\\open\\command";
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    harness::Spied shown;
    const std::string opened = run.Sandbox().Dir() + "\\opened.txt";
    {
        // A "browser" that writes down the address it was given.
        RegistryValue browser(HKEY_LOCAL_MACHINE, kCommand, nullptr,
                              "\"C:\\windows\\system32\\cmd.exe\" /c echo %1> \"" + opened + "\"");
        ASSERT_TRUE(browser.Ok());
        ASSERT_TRUE(OpenBarMenu(run, kHelp, &shown) && Choose(run, "Help on the &web"));
        EXPECT_TRUE(WaitUntil([&] {
            return harness::ReadTextFile(opened).find("https://www.dravik-design.com/help/") !=
                   std::string::npos;
        })) << harness::ReadTextFile(opened);
    }
    {
        RegistryValue none(HKEY_LOCAL_MACHINE, kCommand, nullptr,
                           "\"C:\\no\\such\\browser.exe\" \"%1\"");
        ASSERT_TRUE(none.Ok());
        run.Focus();
        ASSERT_TRUE(OpenBarMenu(run, kHelp, &shown) && Choose(run, "Help on the &web"));
        const std::string text = NoticeText(run);
        EXPECT_NE(text.find("no web browser"), std::string::npos) << text;
    }
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}

// Send To hands the saved drawing to the mail program (the tests' own, registered as the
// system's mail client for the test); when the mail program refuses it, the user is told.
TEST(MainFlowsE2E, SendToHandsTheDrawingToTheMailProgramOrSaysWhyNot)
{
    std::string dll = ZR_TEST_MAIL_DLL;
    if (!dll.empty() && dll[0] == '/') dll = "Z:" + dll;
    RegistryValue library(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\DravikTestMailE2E",
                          "DLLPath", dll);
    RegistryValue client(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", nullptr,
                         "DravikTestMailE2E");
    ASSERT_TRUE(library.Ok() && client.Ok());
    // What the mail program was handed, in a file of this test's own; the program started next
    // inherits its name and the mail program's answer.
    const std::string record = (std::filesystem::temp_directory_path() /
                                ("zr-e2e-mail-" + std::to_string(GetCurrentProcessId()) + ".txt"))
                                   .string();
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", record.c_str());
    for (const char* answer : {"0", "3"}) {
        SCOPED_TRACE(std::string("the mail program answers ") + answer);
        std::filesystem::remove(record);
        SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", answer);
        MainWindowRun run;
        ASSERT_TRUE(run.Ready());
        const std::string drawing = run.Sandbox().Dir() + "\\sendto.zr";
        ASSERT_TRUE(run.SaveAs(drawing));
        harness::Spied shown;
        ASSERT_TRUE(OpenBarMenu(run, kFile, &shown) && Choose(run, "Sen&d To..."));
        if (answer[0] == '0') {
            EXPECT_TRUE(WaitUntil([&] {
                return harness::ReadTextFile(record).find("sendto.zr") != std::string::npos;
            })) << harness::ReadTextFile(record);
        } else {
            const std::string text = NoticeText(run);
            EXPECT_NE(text.find("mail program"), std::string::npos) << text;
        }
        EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
    }
    std::filesystem::remove(record);
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_ANSWER", nullptr);
    SetEnvironmentVariableA("DRAVIK_TESTMAIL_RECORD", nullptr);
}

// Either control panel offers the languages whose texts are installed, and a language chosen for
// the first time keeps the user's length unit (millimetres, the default language's), which OK
// then stores for it.
TEST(MainFlowsE2E, TheControlPanelOffersTheInstalledLanguagesAndKeepsTheUnit)
{
    for (const std::string& prefs : {std::string(), Record("ZR", "UseOldControlPanel", "1")}) {
        SCOPED_TRACE(prefs.empty() ? "tabbed panel" : "single-page panel");
        MainWindowRun run(prefs.empty() ? prefs : prefs + "\r\n");
        ASSERT_TRUE(run.Ready());
        HWND panel = OpenEitherPanel(run);
        ASSERT_NE(panel, nullptr) << "File > Control Panel opened no panel";
        // The language list, then the unit list: metres, centimetres, millimetres, ...
        std::vector<HWND> lists = harness::VisibleDescendants(panel, "ComboBox");
        ASSERT_GE(lists.size(), 2u);
        HWND language = lists[0], unit = lists[1];
        EXPECT_EQ(SendMessageA(language, CB_GETCOUNT, 0, 0), 2) << "English (US) and German";
        ASSERT_EQ(SendMessageA(language, CB_GETCURSEL, 0, 0), 0);
        const LRESULT kMillimetres = 2;
        ASSERT_EQ(SendMessageA(unit, CB_GETCURSEL, 0, 0), kMillimetres);
        std::filesystem::create_directories("artifacts");
        harness::PostKey(language, VK_DOWN);
        ASSERT_TRUE(WaitUntil([&] { return SendMessageA(language, CB_GETCURSEL, 0, 0) == 1; }));
        Sleep(300);
        EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(panel),
                                      prefs.empty() ? "artifacts/control-panel-german-chosen.bmp"
                                                    : "artifacts/control-panel-single-german.bmp"));
        EXPECT_EQ(SendMessageA(unit, CB_GETCURSEL, 0, 0), kMillimetres) << "the unit changed";

        HWND ok = harness::VisibleWithText(panel, "Button", "OK");
        ASSERT_NE(ok, nullptr);
        const HWND old = run.Window();
        harness::MouseClickCentre(ok);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(old); }, 20000)) << "no rebuild";
        const std::string file = run.Sandbox().UserDataDir() + "\\pref.dat";
        EXPECT_TRUE(WaitUntil([&] {
            const std::string stored = harness::ReadTextFile(file);
            return stored.find(Record("ZR", "Language", "german")) != std::string::npos &&
                   stored.find(Record("ZR", "DistUnit-german", "2")) != std::string::npos;
        })) << harness::ReadTextFile(file);
        HWND window = harness::WaitForWindow(run.Process(), "zr-window", 20000);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(harness::CloseAndWait(run.Process(), window), 0u);
    }
}

// The control panel opens over the middle of the main window, inside the work area and owned by
// it, at the same place however often it opens and whatever opened before it; after the window
// is rebuilt in another language the panel comes back where it stood, owned by the new window.
TEST(MainFlowsE2E, TheControlPanelOpensOverTheMainWindowEachTime)
{
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    const RECT area = WorkArea();
    auto check = [&](HWND panel, HWND owner, const char* when, bool centred = true) {
        SCOPED_TRACE(when);
        RECT p {}, m {};
        GetWindowRect(panel, &p);
        GetWindowRect(owner, &m);
        EXPECT_EQ(GetWindow(panel, GW_OWNER), owner) << "not owned by the main window";
        EXPECT_TRUE(p.left >= area.left && p.top >= area.top && p.right <= area.right &&
                    p.bottom <= area.bottom)
            << "panel " << Show(p) << " work area " << Show(area);
        if (!centred) return p;
        EXPECT_LE(std::abs((p.left + p.right) - (m.left + m.right)), 2)
            << "panel " << Show(p) << " main window " << Show(m);
        EXPECT_LE(std::abs((p.top + p.bottom) - (m.top + m.bottom)), 2)
            << "panel " << Show(p) << " main window " << Show(m);
        return p;
    };
    HWND panel = OpenEitherPanel(run);
    ASSERT_NE(panel, nullptr);
    const RECT first = check(panel, run.Window(), "first opening");
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(harness::CaptureWindow(GetDesktopWindow()),
                                  "artifacts/control-panel-placed.bmp"));
    harness::MouseClickCentre(harness::VisibleWithText(panel, "Button", "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(panel); }, 5000));

    // Another dialog opened first takes the next place of the dialogs that stack.
    harness::Spied shown;
    ASSERT_TRUE(OpenBarMenu(run, kFile, &shown));
    if (Entry(shown, "&Database editor...")) {
        ASSERT_TRUE(Choose(run, "&Database editor..."));
        Sleep(1000);
    } else {
        run.CloseMenus();
    }
    run.Focus();
    ASSERT_EQ(OpenEitherPanel(run), panel);
    RECT again = check(panel, run.Window(), "second opening");
    EXPECT_TRUE(EqualRect(&first, &again)) << Show(first) << " then " << Show(again);

    // German applied: the window is rebuilt and the open panel comes back, owned by it.
    std::vector<HWND> lists = harness::VisibleDescendants(panel, "ComboBox");
    ASSERT_FALSE(lists.empty());
    harness::PostKey(lists[0], VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(lists[0], CB_GETCURSEL, 0, 0) == 1; }));
    HWND apply = harness::VisibleWithText(panel, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    const HWND old = run.Window();
    harness::MouseClickCentre(apply);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(old); }, 20000)) << "no rebuild";
    HWND window = harness::WaitForWindow(run.Process(), "zr-window", 20000);
    ASSERT_NE(window, nullptr);
    HWND reopened = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        reopened = harness::WaitForWindow(run.Process(), "zr-popup", 0);
        return reopened && IsWindowVisible(reopened) &&
               harness::WindowText(reopened) == "Systemsteuerung";
    })) << "the panel was not reopened";
    // Its German texts give it another width; it stays where it stood, also once the rebuild
    // has settled.
    RECT last {};
    int still = 0;
    WaitUntil([&] {
        RECT now {};
        GetWindowRect(reopened, &now);
        still = EqualRect(&now, &last) ? still + 1 : 0;
        last = now;
        return still >= 10;
    });
    const RECT back = check(reopened, window, "after the rebuild", false);
    EXPECT_EQ(back.left, again.left);
    EXPECT_EQ(back.top, again.top);
    harness::MouseClickCentre(harness::VisibleWithText(reopened, "Button", "Abbrechen"));
    EXPECT_EQ(harness::CloseAndWait(run.Process(), window), 0u);
}

// The window's title is the main package's from the first look to the end: the maker, the
// kernel's version, the product and its edition's version (as a saved drawing's preview names
// them), followed by the drawing's path once it has one, also after the window changed its size
// and after it was rebuilt in another language.
TEST(MainFlowsE2E, TheTitleIsTheProgramsOwnThroughout)
{
    const std::string kTitle = "Ostravend V5.60 Dravik Design V5.2";
    MainWindowRun run;
    ASSERT_TRUE(run.Ready());
    EXPECT_EQ(harness::WindowText(run.Window()), kTitle);
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) != FALSE; }));
    Sleep(300);
    EXPECT_EQ(harness::WindowText(run.Window()), kTitle);
    const std::string drawing = run.Sandbox().Dir() + "\\titled.zr";
    ASSERT_TRUE(run.SaveAs(drawing));
    EXPECT_TRUE(WaitUntil([&] {
        return harness::WindowText(run.Window()).rfind(kTitle + " - ", 0) == 0 &&
               harness::WindowText(run.Window()).find("titled") != std::string::npos;
    })) << harness::WindowText(run.Window());
    PostMessageA(run.Window(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(run.Window()) == FALSE; }));
    Sleep(300);
    EXPECT_EQ(harness::WindowText(run.Window()).rfind(kTitle + " - ", 0), 0u)
        << harness::WindowText(run.Window());

    HWND panel = OpenControlPanel(run);
    ASSERT_NE(panel, nullptr);
    std::vector<HWND> lists = harness::VisibleDescendants(panel, "ComboBox");
    ASSERT_FALSE(lists.empty());
    harness::PostKey(lists[0], VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(lists[0], CB_GETCURSEL, 0, 0) == 1; }));
    const HWND old = run.Window();
    harness::MouseClickCentre(harness::VisibleWithText(panel, "Button", "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(old); }, 20000)) << "no rebuild";
    HWND window = harness::WaitForWindow(run.Process(), "zr-window", 20000);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        return harness::WindowText(window).rfind(kTitle + " - ", 0) == 0;
    })) << harness::WindowText(window);
    EXPECT_EQ(harness::CloseAndWait(run.Process(), window), 0u);
}

namespace {

// The program's visible pop-up menus: the menu and each sub-menu open under it.
int ShownMenus(DWORD pid)
{
    struct Count {
        DWORD pid;
        int n;
    } count {pid, 0};
    EnumWindows(
        [](HWND w, LPARAM lp) CALLBACK -> BOOL {
            auto* c = reinterpret_cast<Count*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == c->pid && IsWindowVisible(w) && harness::ClassName(w) == "#32768") ++c->n;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.n;
}

}  // namespace

// File opened by a click on the bar: resting the pointer on Recent files opens its sub-menu,
// which lists the file.
TEST(MainFlowsE2E, TheRecentFilesOpenWhenThePointerRestsOnThem)
{
    const std::string kFile = "C:\\windows\\win.ini";
    MainWindowRun run(Record("ZR", "RecentFile1", kFile) + "\r\n");
    ASSERT_TRUE(run.Ready());
    harness::Spied bar;
    ASSERT_TRUE(harness::Spy(run.Window(), &bar) && !bar.bar.empty());
    ASSERT_EQ(bar.bar[0].text, "&File");
    const RECT f = bar.bar[0].rect;
    planner::PointTo((f.left + f.right) / 2, (f.top + f.bottom) / 2);
    harness::MouseClickAt((f.left + f.right) / 2, (f.top + f.bottom) / 2);
    ASSERT_NE(WaitForPopupMenu(run.Process().pid, 5000), nullptr)
        << "the click opened no File menu";
    harness::Spied shown;
    const harness::SpiedMenuItem* recent = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        recent = harness::Spy(run.Window(), &shown) ? Entry(shown, "&Recent files") : nullptr;
        return recent != nullptr;
    })) << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    EXPECT_FALSE(recent->grayed);
    EXPECT_TRUE(recent->subMenu);
    EXPECT_EQ(ShownMenus(run.Process().pid), 1);
    const RECT r = recent->rect;
    planner::PointTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(WaitUntil([&] { return ShownMenus(run.Process().pid) == 2; }, 5000))
        << "no sub-menu under the pointer";
    EXPECT_TRUE(WaitUntil([&] {
        harness::Spied now;
        return harness::Spy(run.Window(), &now) &&
               harness::MenuTexts(now.popup) == Names {"&1 " + kFile};
    })) << ::testing::PrintToString(harness::MenuTexts(Shown(run.Window()).popup));
    run.CloseMenus();
    EXPECT_EQ(WaitForPopupMenu(run.Process().pid, 0), nullptr);
    EXPECT_EQ(harness::CloseAndWait(run.Process(), run.Window()), 0u);
}
