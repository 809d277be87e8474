// The quotation head's dialogs built from their shipped layout scripts over the quotation's
// hidden drawing: ZR_BASE and ZR_HOME in the test's folder (customer.db in its user data folder),
// the product's texts loaded, the print language Swedish. Every window, preference and record a
// test makes is gone when it ends.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dravik/main/quotehead.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "tests/dravik/main/quotation_fixture.h"
#include "tests/support/app_paths.h"

// Gives each test a home folder of its own and points the program at it through a registry key,
// then clears the preferences and the quotation head so that the dialogs start empty. The order in
// SetUp matters: files first, then the key, then the cached paths dropped, and only then the user
// data folder asked for. TearDown closes the dialogs before it takes that ground away. The helpers
// find widgets by name in the two dialogs and read or fill their fields.
class HeadDialogTest : public QuotationTest {
protected:
    // The key lies under the local machine root and TearDown deletes it whole, so the name must
    // stay the test program's own, and the run needs the right to write there.
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dravik.exe";
    // The preferences the dialogs write.
    static constexpr const char* kPrefs[] = {
        "PrintLanguage",      "Salesman",         "SalesmanPhone",
        "CompanyName",        "CompanyAddress",   "CompanyAreaCode",
        "CompanyPhoneNumber", "CompanyFaxNumber", "CompanyEMail",
        "CompanyWWW",         "DIBpath"};

    void SetUp() override
    {
        QuotationTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path shipped = ZR_SHIPPED_HOME;
        fs::create_directories(dir() / "home/dravik/res/main/popup");
        // Copying fails if the target exists, so the folder must be new for each test.
        for (const char* file : {"info.res", "customerdb.res"})
            fs::copy_file(shipped / "dravik/res/main/popup" / file,
                          dir() / "home/dravik/res/main/popup" / file);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}}));
        // Both are dropped after the key is written, so that paths kept from an earlier test are
        // not used by GetUserDataDir below.
        ZrFreeEnv();
        FreeHomeDirs();
        fs::create_directories(GetUserDataDir());
        ZrInitControls();
        LoadResFile((shipped / "dravik/res/main/zr.res").string().c_str(), 0);
        SetRsLanguage("default");
        SetAutoTestRunning(1);
        // Cleared here as well as in TearDown, since a run that was stopped may have left values
        // behind.
        for (const char* name : kPrefs) RemovePref("DravikMain", name);
        DravikClearQuotationHead();
        PutStrProp(main_, &cCurPkgSym::language, "swedish");
    }
    void TearDown() override
    {
        SetPlatformDialogs(nullptr);
        // A dialog the test never opened is not found and is passed over.
        for (const char* popup : {"CustomerDB", "QuotationInfo"})
            if (ZrWidget window = ZrGetWidgetExact("DravikMain", popup, "Window"))
                DestroyWindow(reinterpret_cast<HWND>(window));
        FreeReloadPopups();
        for (const char* name : kPrefs) RemovePref("DravikMain", name);
        // These two belong to other packages, so the loop over kPrefs, which removes from
        // DravikMain, does not reach them.
        RemovePref("Std", "SurfaceTextureFilterInx");
        RemovePref("ZR", "texturepath");
        DravikClearQuotationHead();
        SetAutoTestRunning(0);
        SetRsLanguage("default");
        FreeHomeDirs();
        // The key goes before the environment is freed, so a later read cannot pick up this test's
        // folders again.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        QuotationTest::TearDown();
    }

    static ZrWidget Info(const char* name)
    {
        return ZrGetWidgetExact("DravikMain", "QuotationInfo", name);
    }
    static ZrWidget Customers(const char* name)
    {
        return ZrGetWidgetExact("DravikMain", "CustomerDB", name);
    }
    // A missing widget counts as disabled, so a check for false also passes on a misspelt name.
    static bool Enabled(ZrWidget w) { return w && ZrIsWidgetEnabled(w); }
    // A missing field and an empty one both give an empty string.
    static std::string Text(ZrWidget field)
    {
        const char* text = field ? ZrTextFieldInput(field) : nullptr;
        return text ? text : "";
    }
    // Unlike Text, this passes the field on unchecked, so look it up successfully first.
    static void Type(ZrWidget field, const char* text) { ZrSetTextFieldInput(field, text); }
    // Returns a copy, so a value taken before a dialog changes the language can be compared
    // afterwards.
    std::string Language() const
    {
        const auto* text =
            reinterpret_cast<const char*>(GetPropOrNil(main_, &cCurPkgSym::language));
        return text ? text : "";
    }
};
