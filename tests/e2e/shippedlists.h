// The calculation of a shipped edition as its user works it: opened from the Company menu, its
// rows copied from the sheet's context menu, and a price list chosen in its price-list dialog
// among the lists the installation's shared data folder holds (read back from pricelists.db by
// tools/make-pricelists.py).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/pricelists.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/q5e2e.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

namespace shipped {

// The shipped price lists and their drop-down, read and worked as tests/e2e/pricelists.h does.
using pricelists::PriceLists;
inline PriceLists ReadPriceLists(const std::string& db, const std::filesystem::path& dumpFile)
{
    return pricelists::Read(db, dumpFile);
}
using pricelists::ChooseByKeys;
using pricelists::ListTexts;

// A button of the dialog pressed until the dialog goes: a program busy with what came before
// may miss a click, and a dialog that another one closed over may have gone behind the main
// window.
inline bool CloseWith(HWND dialog, const std::string& button)
{
    for (int attempt = 0; attempt < 10 && IsWindowVisible(dialog); ++attempt) {
        SetForegroundWindow(dialog);
        WaitUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
        if (HWND b = harness::VisibleWithText(dialog, "Button", button))
            harness::MouseClickCentre(b);
        WaitUntil([&] { return !IsWindowVisible(dialog); }, 3000);
    }
    return !IsWindowVisible(dialog);
}

// Company > Calculation... (the menu's texts in the language): the dialog, or null.
inline HWND OpenCalculation(Run& run, const std::string& entry = "&Calculation...",
                            const std::string& title = "Calculation", char menu = 'C')
{
    if (!run.Menu(menu, {entry})) return nullptr;
    return mainwin::WaitForShownPopup(run.Process().pid, title, quotation::kSlowMs);
}

// The sheet's rows copied from its context menu.
inline std::string CopyRows(Run& run, HWND sheet, const std::string& copy = "Copy")
{
    quotation::EmptyClipboardNow();
    POINT p {quotation::kColumnX[2] + 20, quotation::RowY(1)};
    ClientToScreen(sheet, &p);
    planner::ClickAt(p, true);
    if (!WaitForPopupMenu(run.Process().pid, 5000)) return "";
    if (!harness::HighlightMenuEntry(run.Window(), copy)) return "";
    mainwin::Press(VK_RETURN);
    std::string text;
    WaitUntil([&] { return !(text = quotation::Clipboard()).empty(); }, 5000);
    return text;
}

// The calculation opened and its price-list dialog from it, with the dialog's lists once it
// offers more than the installation's lists; the failure says which step failed.
struct PriceListDialog {
    HWND calc = nullptr;
    HWND dialog = nullptr;
    std::vector<HWND> combos;
    std::vector<std::string> offered;
};

inline ::testing::AssertionResult OpenPriceListDialog(Run& run, const PriceLists& lists,
                                                      PriceListDialog* d)
{
    d->calc = OpenCalculation(run);
    if (!d->calc) return ::testing::AssertionFailure() << "Company > Calculation... opened nothing";
    PressButton(d->calc, "Price list...");
    d->dialog = mainwin::WaitForShownPopup(run.Process().pid, "Price list");
    if (!d->dialog) return ::testing::AssertionFailure() << "the price-list dialog did not open";
    WaitUntil([&] {
        d->combos = harness::VisibleDescendants(d->dialog, "ComboBox");
        d->offered = d->combos.empty() ? std::vector<std::string> {} : ListTexts(d->combos[0]);
        return d->offered.size() > lists.label.size();
    });
    return ::testing::AssertionSuccess();
}

// The list of the code chosen in the calculation's price-list dialog (English), both closed
// again. The dialog must offer "No prices" and every list of the installation, no other; the
// failure says which step failed. The dialog's picture goes to the file named, if any.
inline ::testing::AssertionResult ChoosePriceList(Run& run, const PriceLists& lists,
                                                  const std::string& code,
                                                  const std::filesystem::path& shot = {})
{
    if (!lists.label.count(code))
        return ::testing::AssertionFailure() << "the installed pricelists.db holds no " << code;
    PriceListDialog d;
    if (::testing::AssertionResult opened = OpenPriceListDialog(run, lists, &d); !opened)
        return opened;
    HWND calc = d.calc, dialog = d.dialog;
    const std::vector<HWND>& combos = d.combos;
    const std::vector<std::string>& offered = d.offered;
    if (combos.empty() || offered.empty())
        return ::testing::AssertionFailure() << "the price-list dialog shows no list";
    std::vector<std::string> wanted {"No prices"};
    for (const auto& entry : lists.label) wanted.push_back(entry.second);
    std::vector<std::string> sorted = offered;
    std::sort(sorted.begin() + 1, sorted.end());
    std::sort(wanted.begin() + 1, wanted.end());
    if (sorted != wanted) {
        auto failure = ::testing::AssertionFailure()
                       << "the first start does not offer the shipped price lists; offered:";
        for (const std::string& text : offered) failure << " \"" << text << "\"";
        return failure;
    }
    const auto at = std::find(offered.begin(), offered.end(), lists.label.at(code));
    ChooseByKeys(combos[0], LRESULT(at - offered.begin()));
    if (SendMessageA(combos[0], CB_GETCURSEL, 0, 0) != LRESULT(at - offered.begin()))
        return ::testing::AssertionFailure() << "the dialog did not take " << lists.label.at(code);
    if (!shot.empty()) Run::Keep(dialog, shot);
    if (!CloseWith(dialog, "OK"))
        return ::testing::AssertionFailure() << "the price-list dialog stayed";
    if (!CloseWith(calc, "Close")) return ::testing::AssertionFailure() << "the calculation stayed";
    return ::testing::AssertionSuccess();
}

// The quotation list alone printed to PDF from File > Print (<name>-quotation.pdf in the folder),
// every row of the calculation at the chosen list's price, none zero, written beside it
// (<name>-quotation-rows.txt) for the PDF's check (tests/e2e/q5road_pdf_check.sh).
inline void QuotationToPdf(Run& run, const std::map<std::string, q5e2e::Row>& rows,
                           const std::map<std::string, double>& prices,
                           const q5e2e::Catalogue& catalogue, const std::filesystem::path& folder,
                           const std::string& name)
{
    std::map<std::string, std::string> keyOf;
    for (const auto& [key, article] : catalogue.article) keyOf[article] = key;
    {
        std::ofstream out(folder / (name + "-quotation-rows.txt"), std::ios::binary);
        for (const auto& [article, r] : rows) {
            ASSERT_EQ(prices.count(article), 1u) << article << " is not in the chosen list";
            EXPECT_GT(r.unit, 0) << article;
            EXPECT_NEAR(r.unit, prices.at(article), 0.005) << article;
            char line[200];
            std::snprintf(line, sizeof line, "%s\t%d\t%.2f\t%s\n", article.c_str(), r.amount,
                          r.unit, keyOf[article].c_str());
            out << line;
        }
    }
    run.Focus();
    ASSERT_TRUE(ChooseMenuEntry(run.Process(), run.Window(), "&File", "&Print..."));
    HWND print = WaitForShownPopup(run.Process().pid, "Print");
    ASSERT_NE(print, nullptr) << "the quotation's print dialog did not open";
    SetBox(print, "Quotation list", true);
    SetBox(print, "Drawings", false);
    harness::SaveShot(harness::CaptureWindow(print), (folder / (name + "-print.bmp")).string());
    ASSERT_NO_FATAL_FAILURE(WritePdf(run.Process(), print, folder / (name + "-quotation.pdf")));
    EXPECT_TRUE(CloseWith(print, "Cancel")) << "the print dialog stayed open";
}

}  // namespace shipped
