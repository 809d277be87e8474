// The steps declared in tests/e2e/pricelists.h, compiled once for all scenarios.
#include "tests/e2e/pricelists.h"

namespace pricelists {

// Runs the make-pricelists script in its dump mode on db and sorts the tab-separated lines it
// prints by their number of cells alone: three cells give a label, five give a price, and other
// lines are passed over. A key that comes twice keeps its last value.
PriceLists Read(const std::string& db, const std::filesystem::path& dump)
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

std::vector<std::string> ListTexts(HWND combo)
{
    std::vector<std::string> texts;
    for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        wchar_t wide[256] = L"";
        // The buffer needs room for the closing zero, so a text of 256 characters or more is left
        // out. It still adds an empty string, which keeps each index equal to the item's index in
        // the combo.
        if (SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) < 256)
            SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(wide));
        texts.emplace_back(wide, wide + wcslen(wide));
    }
    return texts;
}

void ChooseByKeys(HWND combo, LRESULT item)
{
    for (int i = 0; i < 40 && SendMessageA(combo, CB_GETCURSEL, 0, 0) != item; ++i) {
        const LRESULT before = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        harness::PostKey(combo, before < item ? VK_DOWN : VK_UP);
        // Posted keys are handled later. Without this wait the next pass would read the old
        // selection and post one key too many.
        mainwin::WaitUntil([&] { return SendMessageA(combo, CB_GETCURSEL, 0, 0) != before; }, 1000);
    }
}

}  // namespace pricelists
