// The resource editor's model on a temporary installation of the test's own: its resource files
// written by the test and listed as the loader lists what it read, the shipped kernel texts
// (common.res) read for the labels, language folders, notices recorded and answered from a
// script, and the window's selection functions played by the fixture. Everything goes at the end.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/editres/ressheet.h"
#include "tests/support/app_paths.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"

namespace editres_test {

namespace fs = std::filesystem;

struct Notice {
    std::string caption, text;
};

inline std::vector<Notice>& Notices()
{
    static std::vector<Notice> notices;
    return notices;
}
// The buttons the next notices answer with (their keys); the first button when empty.
inline std::deque<std::string>& Answers()
{
    static std::deque<std::string> answers;
    return answers;
}

inline const char* RecordNotice(const char*, const char* caption, const char* text, int32_t,
                                int32_t, const char* label1, const char*, const char*)
{
    Notices().push_back(Notice {caption ? caption : "", text ? text : ""});
    if (Answers().empty()) return label1;
    static std::string answer;
    answer = Answers().front();
    Answers().pop_front();
    return answer.c_str();
}

// The window's selection as the model asks for it and sets it.
inline int32_t& Selected()
{
    static int32_t row = -1;
    return row;
}
inline int32_t SelectedRowOfTest() { return Selected(); }
inline void SetSelectedOfTest(int32_t, int32_t row) { Selected() = row; }
inline void SelectCellOfTest(ZrWidget, int, int row) { Selected() = row; }
inline void NoReturn(void*, PopupCallArgs*) { }

inline std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file under the folder with its bytes.
inline std::map<std::string, std::string> Tree(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = Slurp(entry.path());
    return files;
}

class EditResTest : public ReportCapture {
protected:
    static constexpr const char* kAppPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_ui.exe";

    EditResTest() : ReportCapture("editres") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        home_ = dir() / "home";
        fs::create_directories(home_ / "res/draw");
        ASSERT_TRUE(
            WriteAppPaths(kAppPaths, {{"ZR_HOME", home_.string()}, {"ZR_BASE", home_.string()}}));
        ZrFreeEnv();
        FreeHomeDirs();
        ZrInitControls();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // The kernel's texts give the labels and notices their words.
        fs::copy_file(fs::path(ZR_SHIPPED_HOME) / "res/draw/common.res",
                      home_ / "res/draw/common.res");
        LoadResFile((home_ / "res/draw/common.res").string().c_str(), 0);
        FreeResFileList();
        Spit(home_ / "zrdat/language/default/decimal.res", "',' \" \"\n");
        Spit(home_ / "zrdat/language/german/inheritlang.res", "default\n");
        Notices().clear();
        Answers().clear();
        Selected() = -1;
        NoticeFunctions notices {};
        notices.caption = &RecordNotice;
        SetNoticeFunctions(notices);
        PopupCallArgs* search = NewPopupCallArgs(nullptr);
        PutPopupArg(search, "selectedY", reinterpret_cast<void*>(&SelectedRowOfTest));
        PutPopupArg(search, "setSheetSelected", reinterpret_cast<void*>(&SetSelectedOfTest));
        PutPopupArg(search, "resourceDataSelect", reinterpret_cast<void*>(&SelectCellOfTest));
        PutPopupCaller("ZR", "EditResSearch", &NoReturn, search);
        ResetResSheet();
    }
    void TearDown() override
    {
        ResetResSheet();
        FreeResFileList();
        for (const char* popup : {"EditResSearch", "EditRes", "ImportDiff"})
            if (IsPopupCalled("ZR", popup)) CancelPopup("ZR", popup);
        SetNoticeFunctions(NoticeFunctions {});
        FreeReloadPopups();
        FreeRsTables();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        FreeHomeDirs();
        ReportCapture::TearDown();
    }

    const fs::path& home() const { return home_; }

    // A resource file of the installation, listed as read.
    std::string Res(const std::string& name, const std::string& text)
    {
        const fs::path path = home_ / name;
        Spit(path, text);
        RecordResFilePath(path.string().c_str());
        return path.string();
    }
    // The editor's database of the listed files, with the file current and the languages shown.
    void Open(const std::string& path, const std::vector<std::string>& languages)
    {
        ReloadResSheetData();
        SetResSheetFirstFill();
        FillResFileDropDown(nullptr);
        SetResSheetFile(FileId(path));
        SetResSheetLanguages(languages);
    }
    static int32_t FileId(const std::string& path)
    {
        return InternResFileName(GetResSheetData(), path.c_str(), 0);
    }
    // Column 4 (own text) of every data row, in row order.
    static std::vector<std::string> Column(int32_t column)
    {
        std::vector<std::string> texts;
        for (int32_t row = 1; row < CountResSheetRows(); ++row)
            texts.push_back(GetResSheetCell(column, row).text);
        return texts;
    }
    // The row of a resource id and language index, or -1.
    static int32_t RowOf(const std::string& id, int32_t languageIndex)
    {
        for (int32_t row = 1; row < CountResSheetRows(); ++row) {
            int32_t line = 0, index = 0, ordinal = 0;
            GetResSheetRow(row, &line, &index, &ordinal);
            const char* shown = ResSheetLineId(GetResSheetFile(), line);
            if (index == languageIndex && shown && id == shown) return row;
        }
        return -1;
    }
    static bool NoticeSaid(const std::string& part)
    {
        for (const Notice& n : Notices())
            if (n.text.find(part) != std::string::npos) return true;
        return false;
    }
    // Files written by the editor are kept for the python reader of resource files.
    static void KeepForReader(const fs::path& file, const std::string& name)
    {
        const fs::path kept = fs::path(ZR_UI_ARTIFACTS) / "editres";
        fs::create_directories(kept);
        fs::copy_file(file, kept / name, fs::copy_options::overwrite_existing);
    }

private:
    fs::path home_;
};

}  // namespace editres_test
