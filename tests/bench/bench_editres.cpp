// The resource editor on a generated installation of 50 resource files of 2,000 keys with texts
// in 8 languages (one text in twenty refers to another key): the database, file list, first fill
// and first screen of cells; a sort of the 16,000 rows of a file by their own texts; a search that
// finds nothing in any file; replacing in 1,000 rows; saving 10 modified files; importing a
// file of 2,000 keys with 500 differing texts; the export of missing translations; one key in
// thousands of languages read into a database.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resdoc.h"
#include "kernel/basic/rs.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/docrs.h"
#include "kernel/ui/popup/editres/importdiff.h"
#include "kernel/ui/popup/editres/ressheet.h"
#include "kernel/ui/popup/editres/sheetsearch.h"
#include "tests/bench/bench.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 50, kKeys = 2000;
// The order is that of the texts on a key's line. "default" gets no language folder in main, and
// "norweg" is the one language with gaps.
const char* const kLanguages[] = {"default", "english", "german", "swedish",
                                  "french",  "finnish", "danish", "norweg"};
constexpr const char* kAppPaths =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\bench_editres.exe";

// Stands in for the sheet's selected row, which the three functions below read and write for the
// search popup; -1 means no row.
int32_t gSelected = -1;
int32_t Selected() { return gSelected; }
void SetSelected(int32_t, int32_t row) { gSelected = row; }
void Select(ZrWidget, int, int row) { gSelected = row; }
void NoReturn(void*, PopupCallArgs*) { }
// Answers a notice with its first button, so that a run never waits for a click.
const char* Quiet(const char*, const char*, const char*, int32_t, int32_t, const char* label1,
                  const char*, const char*)
{
    return label1;
}

// Builds one resource file: a section line, then one line a key. The german texts of the first
// `changed` keys differ from those of a call with 0, so two calls for the same file differ in
// exactly that many texts.
std::string FileText(int file, int changed)
{
    std::string text = "/Bench" + std::to_string(file) + "\n";
    for (int k = 0; k < kKeys; ++k) {
        text += "Key" + std::to_string(k);
        for (const char* language : kLanguages) {
            // Every other key still lacks its Norwegian text.
            if (k % 2 && std::string(language) == "norweg") continue;
            // Key 1 of file 1 with 500 changed keys gets the german text "german text 1 of 1 with
            // $Key0 (new)".
            std::string words = std::string(language) + " text " + std::to_string(k) + " of " +
                                std::to_string(file);
            // Holds for keys 1, 21, 41 and so on to 1981: 100 of the 2,000.
            if (k % 20 == 1) words += " with $Key0";
            // Only the even keys of file 0, in one language, carry the marker: the 1,000 rows that
            // the replacing must find.
            if (file == 0 && k % 2 == 0 && std::string(language) == "default") words += " marker";
            if (k < changed && std::string(language) == "german") words += " (new)";
            text += " :" + std::string(language) + " \"" + words + "\"";
        }
        text += "\n";
    }
    return text;
}

}  // namespace

int main()
{
    const fs::path home =
        fs::temp_directory_path() / ("zr-bench-editres-" + std::to_string(GetCurrentProcessId()));
    // A process number can come round again, so a folder left by an earlier run is cleared first.
    fs::remove_all(home);
    for (const char* language : kLanguages)
        if (std::string(language) != "default") {
            fs::create_directories(home / "zrdat/language" / language);
            std::ofstream(home / "zrdat/language" / language / "inheritlang.res") << "default\n";
        }
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    // The size counts the terminating null, as REG_SZ data requires. The temporary string lives
    // until the call returns, so its pointer holds.
    RegSetValueExA(key, "ZR_HOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.string().c_str()),
                   DWORD(home.string().size() + 1));
    RegCloseKey(key);
    // Comes after ZR_HOME is written and before InitRs, so that no environment or home folder read
    // earlier is used in place of the generated one.
    ZrFreeEnv();
    FreeHomeDirs();
    InitRs();
    NoticeFunctions notices {};
    notices.caption = &Quiet;
    SetNoticeFunctions(notices);
    std::vector<std::string> paths;
    for (int f = 0; f < kFiles; ++f) {
        const fs::path path = home / "res" / ("file" + std::to_string(f) + ".res");
        fs::create_directories(path.parent_path());
        // Binary, so that a line ends in a single "\n". The temporary stream closes at the end of
        // the statement, and the file is complete before it is recorded.
        std::ofstream(path, std::ios::binary) << FileText(f, 0);
        paths.push_back(path.string());
        RecordResFilePath(paths.back().c_str());
    }
    const fs::path imported = home / "import.res";
    // The same keys as file 1, with the german texts of keys 0 to 499 changed; compared with
    // paths[1] below.
    std::ofstream(imported, std::ios::binary) << FileText(1, 500);
    // The callbacks travel as untyped pointers, so the compiler does not check their signatures
    // against the popup's use of them.
    PopupCallArgs* search = NewPopupCallArgs(nullptr);
    PutPopupArg(search, "selectedY", reinterpret_cast<void*>(&Selected));
    PutPopupArg(search, "setSheetSelected", reinterpret_cast<void*>(&SetSelected));
    PutPopupArg(search, "resourceDataSelect", reinterpret_cast<void*>(&Select));
    PutPopupCaller("ZR", "EditResSearch", &NoReturn, search);
    std::vector<std::string> shown;
    for (const char* language : kLanguages) shown.push_back(std::string(language) + "_");

    // The first show starts without a database: the one before goes untimed.
    auto open = [&] {
        // The data is loaded before a file name is interned in it. File 0 is the one shown, as it
        // holds the markers for the replacing.
        ReloadResSheetData();
        SetResSheetFirstFill();
        FillResFileDropDown(nullptr);
        SetResSheetFile(InternResFileName(GetResSheetData(), paths[0].c_str(), 0));
        SetResSheetLanguages(shown);
        size_t chars = 0;
        for (int row = 0; row < 13; ++row)
            for (int column = 0; column < kResSheetColumns; ++column)
                chars += GetResSheetCell(column, row).text.size();
        return chars;
    };
    // The sheet is reset after the first two runs only; the third leaves it open for the sort,
    // search and replacing that follow.
    const double first = bench::Median(
        3, [&](int) { open(); },
        [](int i) {
            if (i < 2) ResetResSheet();
        });
    bench::Report("editor: database, file list, first fill and screen (50 x 2,000 x 8)", first,
                  1500, 72);
    const double sort = bench::Median(5, [](int) { SortResSheet(4); });
    bench::Report("editor: sort 16,000 rows by their own texts", sort, 150, 72);
    // Untimed: the search and the replacing do not start from the order of the timed sort.
    SortResSheet(0);
    // No generated text contains these words, so the search cannot stop early. The selection is
    // reset for each run to start from the same place.
    const double miss = bench::Median(5, [](int) {
        gSelected = -1;
        SearchResSheet("nowhere at all", 1, 0, 1, 0, 0);
    });
    bench::Report("editor: a search that misses through all 50 files", miss, 300, 72);
    SetResSheetContextColumn(4);
    int32_t replaced = 0;
    // The runs go to and fro: "marker" to "mark", back, and to "mark" again. Each thus finds the
    // 1,000 rows that the one before left; a single direction would find nothing in the second
    // run.
    const double replace = bench::Median(
        3,
        [&](int i) {
            gSelected = -1;
            replaced =
                ReplaceAllInResSheet(i % 2 ? "mark" : "marker", i % 2 ? "marker" : "mark", 1, 0, 0);
        },
        [](int) {});
    bench::Report("editor: replace all in 1,000 rows", replace, 1000, 72);
    if (replaced != 1000) std::printf("  (%d rows replaced, not 1,000)\n", int(replaced));
    // Gives one german text in each of the first ten files a new value. The parity of i alternates
    // the two values, so that a store always differs from the one before.
    auto modifyTen = [&](int i) {
        for (int f = 0; f < 10; ++f)
            StoreResSheetText(InternResFileName(GetResSheetData(), paths[f].c_str(), 0), 1,
                              LangArchId(GetResSheetData(), "german", ""),
                              i % 2 ? "changed" : "changed again");
    };
    // Writes out what the replacing changed, so that the first timed save has only the ten files
    // modified on the next line.
    SaveAllResSheet();
    modifyTen(1);
    // The ten files are modified again after each save, outside the timing: "changed" is saved
    // first, then "changed again", then "changed".
    const double save = bench::Median(
        3, [](int) { SaveAllResSheet(); }, modifyTen);
    bench::Report("editor: save all of 10 modified files", save, 300, 72);

    size_t differences = 0, shownChars = 0;
    // Each run goes through the whole popup: the caller and its arguments are set before the rows
    // are made, nine rows of four cells are read as the first sheet, and the differences are
    // counted before ReturnPopup ends it.
    const double import = bench::Median(3, [&](int) {
        ResDb* db =
            NewResDbForDiff(GetResSheetData(), imported.string().c_str(), paths[1].c_str(), 1);
        PopupCallArgs* args = NewPopupCallArgs(nullptr);
        PutPopupArg(args, "newAr", db);
        PutPopupArg(args, "orgAr", GetResSheetData());
        PutPopupArgInt(args, "show", 1);
        PutPopupCaller("ZR", "ImportDiff", &ImportDiffReturned, args);
        ShowImportDiffRows();
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 4; ++column)
                shownChars += ImportDiffCellText(column, row).size();
        differences = GetImportDiffRows().size();
        ReturnPopup("ZR", "ImportDiff", 1);
    });
    bench::Report("import: a 2,000-key file with 500 differences, first sheet", import, 300, 72);
    // One difference for each of the 500 changed german texts; the characters show that the cells
    // had content.
    if (differences != 500 || shownChars == 0)
        std::printf("  (%d differences, not 500)\n", int(differences));
    const std::string list = (home / "missing.txt").string();
    // Static, as the hooks are handed over by address and must outlive the call that sets them.
    static const DocRsEditorHooks editor {&GetResSheetData, [] { return 0; }, [] { return 0; }};
    SetDocRsEditorHooks(&editor);
    // Every odd key lacks its norweg text, which makes 1,000 gaps a file and 50,000 in all.
    const double docrs =
        bench::Median(3, [&](int) { SaveDocRsTo(list.c_str(), {"default"}, {"norweg"}); });
    bench::Report("export of missing translations, 50 files", docrs, 2000, 72);

    // A line of a file of outside origin may name any number of languages: the database takes
    // each once, without a walk over those before it.
    const fs::path many = home / "many.res";
    bench::Ladder(
        "database: one key in 5,000 languages (a line of one file)", 5000, 3, 50, [&](int n) {
            // With n = 2 the key's line is: Key :lang0 "text 0" :lang1 "text 1". Building and
            // writing it is part of the time measured, as is freeing the database.
            std::string line = "/Many\nKey";
            for (int l = 0; l < n; ++l)
                line += " :lang" + std::to_string(l) + " \"text " + std::to_string(l) + "\"";
            std::ofstream(many, std::ios::binary) << line << "\n";
            ResDb* db = NewResDb();
            LoadResFileIntoDb(db, many.string().c_str(), "many.res", 0);
            FreeResDb(db);
        });

    ResetResSheet();
    FreeResFileList();
    // Takes back the caller registered before the first measurement, which no search popup has
    // returned to.
    CancelPopup("ZR", "EditResSearch");
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
    fs::remove_all(home);
    return 0;
}
