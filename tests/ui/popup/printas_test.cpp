// The print-as popup lists the installation's packages that print, by their own titles, and runs
// the chosen one's print dialog; packages without printing, unregistered or without a class
// registry parent are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/lazy.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/popup/printas.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

std::vector<std::string> gPrinted;
int gPriceUpdates;

intptr_t PrintDialog(PkgObject* pkg)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        if (GetPkg(name) == pkg) gPrinted.push_back(name);
    return 0;
}

intptr_t Title(PkgObject* pkg)
{
    static std::string text;
    text = GetPkg("Alpha") == pkg ? "Alpha layout" : "Beta layout";
    return reinterpret_cast<intptr_t>(text.c_str());
}

class PrintAsTest : public PopupFixture {
protected:
    PrintAsTest() : PopupFixture("printas", {"PrintCompanys"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        gPrinted.clear();
        gPriceUpdates = 0;
        SetPkgPrintPriceUpdate([] { ++gPriceUpdates; });
        SetConfigPkgTable(NewStrHash2(4, 4));
    }
    void TearDown() override
    {
        DeleteStrHash2(GetConfigPkgTable());
        SetConfigPkgTable(nullptr);
        SetPkgPrintPriceUpdate(nullptr);
        FreePkgInfo();
        FreeClassTables();
        PopupFixture::TearDown();
    }
    // A package of the installation's list; printing, registered and with a parent as told.
    static void Listed(const char* name, bool prints, bool registered = true, bool parent = true)
    {
        PutStrHash2(GetConfigPkgTable(), name, "1", 1);
        if (!registered) return;
        PkgClass* klass = NewPkgClass(name, nullptr);
        SetPkgSlot(klass, kSlotPrintDialog, &PrintDialog);
        SetPkgSlot(klass, kSlotPrintListText, &Title);
        PkgObject* pkg = NewPkg(klass);
        PutPkg(name, pkg);
        if (prints) PutProp(pkg, &cCurPkgSym::hasPrint, 1);
        if (parent) PutLazyPkgParent(name, "ZR");
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        ZrWidget list = W("PrintCompanys", "CompanyList");
        for (int i = 0; i < ZrGetPanelListCount(list); ++i)
            names.push_back(ZrGetPanelList2(list, i));
        return names;
    }
};

TEST_F(PrintAsTest, ListsOnlyPackagesThatPrintAndRunsTheChosenOne)
{
    Listed("Alpha", true);
    Listed("Beta", true);
    Listed("Gamma", false);
    Listed("Delta", true, false);
    Listed("Epsilon", true, true, false);
    OpenPrintCompanysPopup();
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"Alpha", "Beta"}));
    ZrWidget list = W("PrintCompanys", "CompanyList");
    EXPECT_EQ(ZrGetPanelListSelectedIndex(list), 0);

    ZrSelectPanelListIfMember2(list, "Beta");
    EXPECT_EQ(PrintSelectedCompany(), 1);
    EXPECT_EQ(gPrinted, std::vector<std::string> {"Beta"});
    EXPECT_EQ(gPriceUpdates, 1);
}

TEST_F(PrintAsTest, WithoutPrintingPackagesExecuteDoesNothing)
{
    Listed("Gamma", false);
    OpenPrintCompanysPopup();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(PrintSelectedCompany(), 0);
    EXPECT_TRUE(gPrinted.empty());
    EXPECT_EQ(gPriceUpdates, 0);
}

TEST_F(PrintAsTest, ShowingAgainListsPackagesAddedSince)
{
    Listed("Alpha", true);
    OpenPrintCompanysPopup();
    EXPECT_EQ(Names().size(), 1u);
    ZrPopupHide(W("PrintCompanys", "Window"));
    Listed("Beta", true);
    OpenPrintCompanysPopup();
    EXPECT_EQ(Names().size(), 2u);
}

}  // namespace
