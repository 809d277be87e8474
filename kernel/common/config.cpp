// The reader of config.dat: three sections in fixed order, $VelkArgs, $Pkgs and $Groups.
// Every report names the file and line through the scanner and reading goes on after it.
#include "kernel/common/config.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/scan.h"
#include "kernel/common/cfgtables.h"

// Looks for config.dat in three folders, reads the first one that opens and fills the package and
// group tables of cfgtables.h; without a file it shows a notice and ends the program. ParseConfig
// looks for the section keywords and hands each body to its own parser. The $VelkArgs and $Pkgs
// parsers push the '$' that ends them back to the scanner, so ParseConfig finds the next keyword
// there. Both share one grammar and one table. The $Groups parser reads to the end of the file and
// therefore has to come last.
ZR_SOURCE_NAME("kernel/common/config");

namespace {

enum {
    kWordSize = 1024,
    kPkgNameSize = 200
};

ConfigExitFn configExit = nullptr;

void Report(const char* message)
{
    ZrDoErrorUnlessIgnored(message, "ERROR", ScanFileName(), ScanLine());
}

// Expects the int of a getc, where the no-break space 0xA0 is 160; a signed char would hold it as
// a negative number and miss the test.
bool IsBlank(int c) { return c == ' ' || c == 0xA0 || c == '\t' || c == '\n' || c == '\r'; }

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int GetCounted(FILE* file)
{
    int c = ScanGetc(file);
    // Counted while reading. What this file pushes back later came through SkipBlanks and is no
    // newline, so no line is counted twice.
    if (c == '\n') ScanNewLine();
    return c;
}

int SkipBlanks(FILE* file)
{
    int c;
    do c = GetCounted(file);
    while (c != kScanEof && IsBlank(c));
    // The character is already consumed. A caller that needs it as the first letter of a name has
    // to push it back before reading the name.
    return c;
}

void SkipComment(FILE* file)
{
    int c;
    // The newline that ends the comment is consumed and counted as well.
    do c = GetCounted(file);
    while (c != kScanEof && c != '\n');
}

std::string ReadName(FILE* file)
{
    char name[kWordSize];
    ReadIdent(file, name, sizeof name);
    return name;
}

std::string ReadWord(FILE* file)
{
    char word[kWordSize];
    if (ReadToken(file, word, sizeof word) != 1) return "";
    return word;
}

struct SectionTexts {
    const char* nameExpected;
    const char* syntaxError;
};

// $VelkArgs and $Pkgs: names, each followed by ':' words.
void ParseNames(FILE* file, const SectionTexts& texts)
{
    int c = SkipBlanks(file);
    for (;;) {
        if (c == kScanEof) {
            Report("unexpected end of file");
            break;
        }
        if (c == '#') {
            SkipComment(file);
            c = SkipBlanks(file);
            continue;
        }
        if (c == '$') {
            // A '$' before the first name means an empty section: nothing is entered and the
            // keyword stays for ParseConfig.
            ScanUngetc(c, file);
            return;
        }
        break;
    }
    for (;;) {
        ScanUngetc(c, file);
        std::string name = ReadName(file);
        if (name.empty()) Report(texts.nameExpected);
        // Enters the name even when no ':' word follows: "abc :x :y" gives abc the words pkg, x
        // and y, and a bare "abc" gives it pkg.
        AddConfigEntry(name.c_str(), "pkg");
        for (;;) {
            c = SkipBlanks(file);
            if (c == kScanEof) {
                // The '$' of the next section has to close this one, so the end of the file is
                // reported here, while ParseConfigGroups takes it as the normal end.
                Report("unexpected end of file");
                return;
            }
            if (c == '$') {
                ScanUngetc(c, file);
                return;
            }
            // A letter begins the next name. The outer loop pushes it back first, so ReadName gets
            // the whole name.
            if (IsLetter(c)) break;
            if (c == '#')
                SkipComment(file);
            else if (c == ':')
                AddConfigEntry(name.c_str(), ReadWord(file).c_str());
            else
                Report(texts.syntaxError);
        }
    }
}

}  // namespace

void AddConfigEntry(const char* name, const char* word)
{
    if (name == nullptr || word == nullptr) return;
    StrHash2* table = GetConfigPkgTable();
    // Made by the first entry; $VelkArgs and $Pkgs then add to the same table.
    if (table == nullptr) {
        table = NewStrHash2(4, 4);
        SetConfigPkgTable(table);
    }
    PutStrHash2(table, name, word, 1);
}

void ParseConfigArgs(FILE* file)
{
    ParseNames(file, {"Velk arg expected", "$VelkArgs syntax error"});
}

void ParseConfigPkgs(FILE* file) { ParseNames(file, {"Pkg name expected", "$Pkgs syntax error"}); }

void ParseConfigGroups(FILE* file)
{
    // Package of the sub-menu titles. A '!' word replaces it for the '>' entries that follow, also
    // those of later groups.
    char pkg[kPkgNameSize] = "ZR";
    ConfigGroupEntry* latest = nullptr;
    int c = SkipBlanks(file);
    for (;;) {
        if (c == kScanEof) {
            Report("unexpected end of file");
            break;
        }
        if (c != '#') break;
        SkipComment(file);
        c = SkipBlanks(file);
    }
    for (;;) {
        ScanUngetc(c, file);
        std::string group = ReadName(file);
        if (group.empty()) Report("Group name expected");
        AddConfigGroup(group.c_str());
        for (;;) {
            c = SkipBlanks(file);
            if (c == kScanEof) return;
            if (IsLetter(c)) break;
            // For ":a >T ;b ;c :d", a is a top entry, T a sub-menu without parent, b and c hang
            // under T, and d is a top entry again that closes T. A second '>' directly after T
            // would make a sub-menu inside T.
            switch (c) {
            case '!':
                mSafeStrCpy(pkg, ReadWord(file).c_str());
                break;
            case '#':
                SkipComment(file);
                break;
            case ':':
                AddConfigGroupEntry(nullptr, group.c_str(), ReadWord(file).c_str(),
                                    kConfigPackageEntry, nullptr);
                latest = nullptr;
                break;
            case ';':
                AddConfigGroupEntry(nullptr, group.c_str(), ReadWord(file).c_str(),
                                    kConfigPackageEntry, latest);
                break;
            case '>':
                latest = AddConfigGroupEntry(pkg, group.c_str(), ReadWord(file).c_str(),
                                             kConfigSubmenuEntry, latest);
                break;
            default:
                Report("':' expected");
                break;
            }
        }
    }
}

void ParseConfig(FILE* file)
{
    static const struct {
        const char* keyword;
        const char* expected;
        void (*body)(FILE*);
    } sections[3] = {{"VelkArgs", "VelkArgs expected", ParseConfigArgs},
                     {"Pkgs", "Pkgs expected", ParseConfigPkgs},
                     {"Groups", "Groups expected", ParseConfigGroups}};
    // The keyword is compared with the one section whose turn it is; another word runs no body.
    for (const auto& section : sections) {
        int c = SkipBlanks(file);
        if (c == kScanEof) {
            Report("unexpected end of file");
            continue;
        }
        if (c != '$') continue;
        std::string word = ReadWord(file);
        if (word.empty())
            Report(section.expected);
        else if (word == section.keyword)
            section.body(file);
    }
}

int ReadConfigAt(const char* path)
{
    FILE* file = FOpenStd(path, "r");
    if (file == nullptr) return 0;
    // Has to come before parsing, since Report takes the file name and line from the scanner.
    ScanBegin(path);
    try {
        ParseConfig(file);
    } catch (...) {
        FClose(file);  // a report that unwinds leaves no file open
        throw;
    }
    FClose(file);
    return 1;
}

void LoadConfig(const char* fileName)
{
    if (fileName == nullptr) fileName = "config.dat";
    char folders[3][kPathBufSize];
    mSafeSPrintf(folders[0], "%s", GetUserDataDir());
    mSafeSPrintf(folders[1], "%s/zrdat", GetBaseDir());
    mSafeSPrintf(folders[2], "%s/zrdat", GetHomeDir());
    // The first file that opens is the one used: the user's folder goes before the two zrdat
    // folders, and files are not merged.
    for (const char* folder : folders) {
        char path[kPathBufSize];
        mSafeSPrintf(path, "%s/%s", folder, fileName);
        if (ReadConfigAt(path)) return;
    }
    char list[780] = "";
    for (int i = 0; i < 3; i++) {
        char expanded[kPathBufSize], line[kPathBufSize + 8];
        ExpandPathVars(expanded, folders[i]);
        const char* absolute = MakeAbsolutePath(expanded);
        // The last folder gets no line end, so the message does not close with an empty line.
        if (i < 2)
            mSafeSPrintf(line, " - %s\n", absolute);
        else
            mSafeSPrintf(line, " - %s", absolute);
        mSafeStrCat(list, line);
    }
    char message[1040];
    mSafeSPrintf(message,
                 "The required configuration file \"%s\" cannot be found in any of the following "
                 "locations:\n%s",
                 fileName, list);
    DoNoticeCaption("ZR", "Program startup failed", message, kNoticeIconStop, 1, "OK", "_nil",
                    "_nil");
    if (configExit) configExit(1);
    // Reached without a hook or when the hook returns, so LoadConfig does not come back without a
    // file.
    exit(1);
}

void SetConfigExitHook(ConfigExitFn quit) { configExit = quit; }

void FreeConfig() { FreeConfigTables(); }
