// Price-list benchmarks (not tests): an article number's price in PriceList, found and missed, in
// the shipped catalogue and in one of 50,000 rows; a list of 3,000 rows applied to a catalogue of
// 5,000, price.db rewritten. The files are made in a folder of the benchmark's own, which ZR_BASE
// and ZR_HOME name; prints each time with its target.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dravik/main/price.h"
#include "dravik/main/pricelist.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "tests/bench/apppaths.h"
#include "tests/bench/bench.h"

namespace {

constexpr const char kAppPaths[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_dravik.exe";

std::string Article(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "%03d.%03d.%02d", 400 + i / 1000, i % 1000, i % 97);
    return text;
}

void WriteCatalogue(const std::filesystem::path& path, int rows)
{
    std::ofstream out(path, std::ios::binary);
    out << "/DravikMain\n\n((TABLE PriceList)\n (SCHEMA ((STR article)\n (STR comment)\n"
           " (FLOAT price)))\n (SIZE "
        << rows << ")\n (TUPLES";
    for (int i = 0; i < rows; ++i)
        out << "\n  (\"" << Article(i) << "\" \"Article " << i << "\" " << 10 + i % 900 << ")";
    out << "))\n";
}

// Nanoseconds per lookup of the article, the median of five runs of many calls.
double LookupNs(const std::string& article)
{
    constexpr int kCalls = 200000;
    volatile double sink = 0;
    double ms = bench::Median(5, [&](int) {
        for (int i = 0; i < kCalls; ++i)
            sink = sink + DravikGetArticlePrice(article.c_str(), "System");
    });
    return ms * 1e6 / kCalls;
}

void ReportNs(const char* name, double ns)
{
    std::printf("%-60s %9.1f ns  (target 1000 ns) %s\n", name, ns, ns < 1000 ? "ok" : "SLOW");
}

// The benchmark's own App Paths entry, where the program finds ZR_BASE and ZR_HOME.
}  // namespace

int main()
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zr-bench-dravik-" + std::to_string(GetCurrentProcessId()));
    const std::filesystem::path res = dir / "home" / "dravik" / "res" / "main";
    std::filesystem::create_directories(res);
    std::filesystem::create_directories(dir / "zrdat");
    WriteBenchAppPaths(kAppPaths, dir.string(), (dir / "home").string());
    ZrFreeEnv();
    FreeHomeDirs();

    // The shipped catalogue, then one of 50,000 rows.
    std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "dravik/res/main/price.db",
                               res / "price.db");
    OpenDataBase((res / "price.db").string().c_str());
    ReportNs("price of an article, shipped list", LookupNs("401.200.15"));
    ReportNs("price of a missing article, shipped list", LookupNs("999.999.99"));
    FreeAllDbs();
    WriteCatalogue(res / "price.db", 50000);
    OpenDataBase((res / "price.db").string().c_str());
    ReportNs("price of an article, 50,000 rows", LookupNs(Article(31337)));
    ReportNs("price of a missing article, 50,000 rows", LookupNs("999.999.99"));
    FreeAllDbs();

    // 3,000 rows of list "B" (every other one new to the catalogue) on 5,000 catalogue rows;
    // each run rewrites the catalogue first, only the apply is timed.
    const std::string lists = DravikPriceListDbPath();
    DravikCreatePriceListDb(lists.c_str());
    DBMSDatabase* database = DBMSOpenDb(lists.c_str());
    DBMSTable* table = DBMSFindTable(database, "DrvPricelists");
    for (int i = 0; i < 3000; ++i)
        DravikAddPriceListRow(table, i, Article(i % 2 ? i : 6000 + i).c_str(), "B", "18", "12.5");
    DBMSWriteDb(database);
    DBMSDeleteDb(database);
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        WriteCatalogue(res / "price.db", 5000);
        auto start = bench::Clock::now();
        DravikApplyPriceList("B");
        times.push_back(bench::Ms(start));
    }
    std::sort(times.begin(), times.end());
    bench::Report("3,000-row list applied to 5,000 articles, price.db written", times[2], 100);

    FreeAllDbs();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    std::filesystem::remove_all(dir);
    return 0;
}
