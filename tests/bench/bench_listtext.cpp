// The list text file of 1,000 rows with every column and total switched on, each row with its
// price data: written to a temporary file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "std/common/calc/list.h"
#include "std/common/print/listtext.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/bench/bench.h"

int main()
{
    for (int i = 0; i < 1000; i++) {
        const std::string category = "Category " + std::to_string(i / 50);
        const std::string description = "Shelf (white) " + std::to_string(i);
        AddCalcRow(category.c_str(), description.c_str(), "80 cm", 1 + i % 7, "pcs");
        SetCalcRowPrice(i, 10 + i % 13);
        SetCalcRowDiscount(i, i % 20);
        SetCalcRowSupplier(i, "Dravik");
        SetCalcRowReference(i, "402.090.21");
    }
    MaterialListSettings* settings = NewMaterialListSettings();
    for (int32_t& shown : settings->shown) shown = 1;
    const std::string path =
        (std::filesystem::temp_directory_path() / "zr-bench-listtext.txt").string();
    const double ms = bench::Median(9, [&](int) {
        FILE* file = std::fopen(path.c_str(), "wb");
        WriteListTextWith(file, settings);
        std::fclose(file);
    });
    bench::Report("list text file, 1,000 rows, every column", ms, 50);
    std::filesystem::remove(path);
    DeleteMaterialListSettings(settings);
    DeleteCalcList();
    DeleteCalcEdits();
    return 0;
}
