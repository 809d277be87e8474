// The list text file of 1,000 rows with every column and total switched on, each row with its
// price data: written to a temporary file, and its size ladder (2,000 and 4,000 rows) with the
// growth exponent.
#include <cstdio>
#include <filesystem>
#include <string>

#include "std/common/calc/list.h"
#include "std/common/print/listtext.h"
#include "std/common/t3d/mtrlist.h"
#include "tests/bench/bench.h"

namespace {

// The calculation list of n rows, made afresh.
void MakeRows(int n)
{
    DeleteCalcList();
    DeleteCalcEdits();
    for (int i = 0; i < n; i++) {
        const std::string category = "Category " + std::to_string(i / 50);
        const std::string description = "Shelf (white) " + std::to_string(i);
        AddCalcRow(category.c_str(), description.c_str(), "80 cm", 1 + i % 7, "pcs");
        SetCalcRowPrice(i, 10 + i % 13);
        SetCalcRowDiscount(i, i % 20);
        SetCalcRowSupplier(i, "Dravik");
        SetCalcRowReference(i, "402.090.21");
    }
}

}  // namespace

int main()
{
    MaterialListSettings* settings = NewMaterialListSettings();
    for (int32_t& shown : settings->shown) shown = 1;
    const std::string path =
        (std::filesystem::temp_directory_path() / "zr-bench-listtext.txt").string();
    // The list of each rung is made after the rung before has run, untimed; a run that wrote
    // fewer rows than its rung holds would measure less than the rung's work. Nine runs of a few
    // milliseconds are over before a burst of the shared machine's load is: such a burst lifted
    // a whole rung above the next. Over 31 runs it lifts only a few.
    const int runs = 31;
    int done = 0;
    bool short_ = false;
    MakeRows(1000);
    bench::LadderPutBack(
        "list text file, 1,000 rows, every column", 1000, runs, 50,
        [&](int n) {
            FILE* file = std::fopen(path.c_str(), "wb");
            WriteListTextWith(file, settings);
            std::fclose(file);
            short_ = short_ || CountCalcRows() != n;
        },
        [&](int n) {
            if (++done % runs == 0 && n < 4000) MakeRows(2 * n);
        });
    if (short_) std::printf("bench_listtext: a rung held another number of rows\n");
    std::printf("(the file of 4,000 rows: %.0f kB)\n",
                double(std::filesystem::file_size(path)) / 1e3);
    std::filesystem::remove(path);
    DeleteMaterialListSettings(settings);
    DeleteCalcList();
    DeleteCalcEdits();
    return 0;
}
