// The shipped price lists as tools/make-pricelists.py reads an installation's file, and the
// drop-down list of the price-list dialog worked as a user works it.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/unixrun.h"

namespace pricelists {

// Label by code, and the price of each article by list.
struct PriceLists {
    std::map<std::string, std::string> label;
    std::map<std::string, std::map<std::string, double>> price;
};

// The file read by the tools' reader; its dump is kept in the file named.
PriceLists Read(const std::string& db, const std::filesystem::path& dump);

// The texts of a drop-down list, wide as the program writes them.
std::vector<std::string> ListTexts(HWND combo);

// The item of the list chosen with the arrow keys, as a user does.
void ChooseByKeys(HWND combo, LRESULT item);

}  // namespace pricelists
