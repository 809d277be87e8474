// German chosen in the control panel of the real program and applied: the main window is built
// again in place with German menus and the scale in the status bar, and the language is stored.
// Parked outside the end-to-end executable: after the rebuild, quitting raises the error report
// "ASSERT: DeletePixWindow: PixWindow already deleted" (kernel/arch/win32/sysdep/pixwin; a pixel
// window of the old main window is deleted twice) and the program does not end; and the control
// panel that was open is not reopened (it goes with the old main window). It moves into
// tests/e2e (beside mainflows_test.cpp, whose helpers it uses) with those fixes.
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
    // The language list comes first on the General tab, in the offered order: English (US),
    // English (UK), Swedish, Finnish, Danish, Norwegian, German, ...; its items are drawn by the
    // program, so another process reads only the chosen place.
    const int kGerman = 6;
    std::vector<HWND> lists = VisibleChildren(panel, "ComboBox");
    ASSERT_FALSE(lists.empty());
    HWND language = lists[0];
    ASSERT_EQ(SendMessageA(language, CB_GETCOUNT, 0, 0), 17);
    ASSERT_EQ(SendMessageA(language, CB_GETCURSEL, 0, 0), 0) << "not the current language";
    for (int i = 0; i < 20 && SendMessageA(language, CB_GETCURSEL, 0, 0) < kGerman; ++i) {
        const LRESULT before = SendMessageA(language, CB_GETCURSEL, 0, 0);
        harness::PostKey(language, VK_DOWN);
        WaitUntil([&] { return SendMessageA(language, CB_GETCURSEL, 0, 0) != before; }, 1000);
    }
    ASSERT_EQ(SendMessageA(language, CB_GETCURSEL, 0, 0), kGerman);
    HWND apply = WithText(panel, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != FALSE; }, 3000));
    const HWND old = run.Window();
    Click(apply);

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
        HWND cancel = WithText(again, "Button", "Abbrechen");
        ASSERT_NE(cancel, nullptr);
        Click(cancel);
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
            [](HWND w, LPARAM lp) -> BOOL {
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
