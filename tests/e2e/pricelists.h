// The shipped price lists of an installed edition, and the one a new user chooses at the first
// start (Company > Calculation..., Price list...), as a user chooses it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/printing.h"
#include "tests/e2e/quotation.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

namespace shipped {

// The shipped price lists as tools/make-pricelists.py reads the installation's file: label by
// code, and the price of each article by list.
struct PriceLists {
    std::map<std::string, std::string> label;
    std::map<std::string, std::map<std::string, double>> price;
};

// The lists of the installation's pricelists.db; the tool's output kept in the file.
inline PriceLists ReadPriceLists(const std::string& db, const std::filesystem::path& dump)
{
    const std::string tools = std::string(ZR_E2E_SOURCE) + "/../../tools";
    const std::string text =
        unixrun::Run("python3 " + unixrun::UnixPath(tools + "/make-pricelists.py") + " dump " +
                         unixrun::UnixPath(db),
                     dump);
    PriceLists lists;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
        if (f.size() == 3) lists.label[f[0]] = f[1];
        if (f.size() == 5) lists.price[f[1]][f[2]] = std::atof(f[4].c_str());
    }
    return lists;
}

// The texts of a drop-down list, wide as the program writes them.
inline std::vector<std::string> ListTexts(HWND combo)
{
    std::vector<std::string> texts;
    for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        wchar_t wide[256] = L"";
        if (SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) < 256)
            SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(wide));
        texts.emplace_back(wide, wide + wcslen(wide));
    }
    return texts;
}

// The item of the list chosen with the arrow keys, as a user does.
inline void ChooseByKeys(HWND combo, LRESULT item)
{
    for (int i = 0; i < 40 && SendMessageA(combo, CB_GETCURSEL, 0, 0) != item; ++i) {
        const LRESULT before = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        harness::PostKey(combo, before < item ? VK_DOWN : VK_UP);
        WaitUntil([&] { return SendMessageA(combo, CB_GETCURSEL, 0, 0) != before; }, 1000);
    }
}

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

// The list of the code chosen in the price-list dialog of the calculation, which offers "No
// prices" and every shipped list; the dialog's picture kept in the file. Fails the test when the
// dialog offers other lists or does not take the choice.
inline void ChoosePriceList(Run& run, const PriceLists& lists, const std::string& code,
                            const std::filesystem::path& shot)
{
    ASSERT_EQ(lists.label.count(code), 1u) << "the installed pricelists.db holds no " << code;
    ASSERT_TRUE(run.Menu('C', {"Calculation..."}));
    HWND calc = WaitForShownPopup(run.Process().pid, "Calculation", quotation::kSlowMs);
    ASSERT_NE(calc, nullptr) << "Company > Calculation... opened nothing";
    PressButton(calc, "Price list...");
    HWND dialog = WaitForShownPopup(run.Process().pid, "Price list");
    ASSERT_NE(dialog, nullptr) << "the price-list dialog did not open";
    std::vector<HWND> combos;
    std::vector<std::string> offered;
    WaitUntil([&] {
        combos = harness::VisibleDescendants(dialog, "ComboBox");
        offered = combos.empty() ? std::vector<std::string> {} : ListTexts(combos[0]);
        return offered.size() > lists.label.size();
    });
    ASSERT_FALSE(combos.empty());
    std::vector<std::string> wanted {"No prices"};
    for (const auto& [listCode, label] : lists.label) wanted.push_back(label);
    std::vector<std::string> sorted = offered;
    ASSERT_FALSE(sorted.empty());
    std::sort(sorted.begin() + 1, sorted.end());
    std::sort(wanted.begin() + 1, wanted.end());
    ASSERT_EQ(sorted, wanted) << "the first start does not offer the shipped price lists";
    const auto at = std::find(offered.begin(), offered.end(), lists.label.at(code));
    ChooseByKeys(combos[0], LRESULT(at - offered.begin()));
    ASSERT_EQ(SendMessageA(combos[0], CB_GETCURSEL, 0, 0), LRESULT(at - offered.begin()));
    Run::Keep(dialog, shot);
    ASSERT_TRUE(CloseWith(dialog, "OK")) << "the price-list dialog stayed";
    ASSERT_TRUE(CloseWith(calc, "Close")) << "the calculation stayed";
}

}  // namespace shipped
