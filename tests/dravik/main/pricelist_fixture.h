// The price-list tests run with ZR_BASE and ZR_HOME in their own folder: zrdat/ for the
// price-list database, home/dravik/res/main/ for the catalogue's price.db and main.db.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "dravik/main/listrow.h"
#include "dravik/main/pricelist.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/seq.h"
#include "kernel/dbms/tabledb.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"

struct SeqFree {
    void operator()(strseq* s) const { DeleteStrSeq(s); }
};
using SeqPtr = std::unique_ptr<strseq, SeqFree>;

class PriceListTest : public ReportCapture {
protected:
    PriceListTest() : ReportCapture("pricelist") { }
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_dravik.exe";

    void SetUp() override
    {
        ReportCapture::SetUp();
        std::filesystem::create_directories(dir() / "zrdat");
        std::filesystem::create_directories(ResFolder());
        ASSERT_TRUE(WriteAppPaths(
            kAppPaths, {{"ZR_BASE", dirText()}, {"ZR_HOME", (dir() / "home").string()}}));
        ZrFreeEnv();
        FreeHomeDirs();
    }
    void TearDown() override
    {
        DravikSetZeroPrice(0);
        // Applying a list builds the article rows: the next test starts without them.
        DravikFreeListRows();
        FreeAllDbs();
        FreeDbBinding();
        FreeHomeDirs();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        ZrFreeEnv();
        ReportCapture::TearDown();
    }

    std::filesystem::path ResFolder() const { return dir() / "home" / "dravik" / "res" / "main"; }
    std::filesystem::path ListsFile() const { return dir() / "zrdat" / "pricelists.db"; }

    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};
