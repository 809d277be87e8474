// Language settings: the search for a language's settings files, and the collation of
// "sort.res" with the comparison and case mappings built on it.
#include "kernel/basic/lang.h"

#include <cctype>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/folder.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/scan.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timefmt.h"
#include "kernel/basic/units.h"

ZR_SOURCE_NAME("kernel/basic/lang");

const uint8_t* LangLetterTable = nullptr;

namespace {

void FreeSortRecord(SortSettings* record) { delete record; }

LangSettingsCache<SortSettings, FreeSortRecord> sortCache;

SortSettings* NewSortSettings()
{
    auto* s = new SortSettings {};
    s->nextWeight = 1;
    for (int c = 0; c < 256; ++c) s->weights[c] = uint8_t(c);
    return s;
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0; }

void Report(const char* message)
{
    ZrDoErrorUnlessIgnored(message, "ERROR", ScanFileName(), ScanLine());
}

// Skips blanks (counting lines); answers the next byte, consumed.
int SkipBlanks(FILE* file)
{
    for (;;) {
        int c = ScanGetc(file);
        if (c == '\n') ScanNewLine();
        if (c == kScanEof || !IsBlank(c)) return c;
    }
}

// A class word after ":"; sets the letter flags of the entry's characters.
void ReadClass(FILE* file, SortSettings* s, uint8_t a, uint8_t b, bool pair)
{
    int c = SkipBlanks(file);
    if (c == kScanEof) {
        Report("unexpected end of file");
        return;
    }
    std::string word;
    for (; c != kScanEof && !IsBlank(c); c = ScanGetc(file))
        if (word.size() < 511) word += char(c);
    if (c == '\n') ScanNewLine();
    if (word != "alpha") {
        Report("bad class name");
        return;
    }
    s->letters[a] = 1;
    if (pair) s->letters[b] = 1;
}

void ReadSortSettings(SortSettings* s, FILE* file)
{
    for (;;) {
        int c = SkipBlanks(file);
        if (c == kScanEof) return;
        if (c == '#') {
            SkipTo(file, '\n');
            ScanNewLine();
            continue;
        }
        if (c != '\'') {
            zprintf("(%c) %d\n", c, c);
            Report("quote (') expected");
            continue;
        }
        uint8_t a = uint8_t(ScanCharLit(file, '\''));
        c = SkipBlanks(file);
        if (c == ',') {
            c = SkipBlanks(file);
            if (c == kScanEof) {
                Report("unexpected end of file");
                return;
            }
            if (c != '\'') {
                char message[100];
                snprintf(message, sizeof message, "%s %s", "char", "expected");
                Report(message);
            }
            uint8_t b = uint8_t(ScanCharLit(file, '\''));
            s->weights[a] = uint8_t(s->nextWeight);
            s->weights[b] = uint8_t(s->nextWeight);
            s->nextWeight++;
            s->lower[a] = b;
            s->upper[b] = a;
            c = SkipBlanks(file);
            if (c == ':')
                ReadClass(file, s, a, b, true);
            else if (c != kScanEof)
                ScanUngetc(c, file);
        } else if (c == ':') {
            ReadClass(file, s, a, a, false);
        } else {
            if (c != kScanEof) ScanUngetc(c, file);
            s->weights[a] = uint8_t(s->nextWeight);
            s->nextWeight++;
        }
    }
}

int32_t TrySortFile(const char* path, const char* cacheKey)
{
    int32_t ok = TryLangSettings(sortCache, path, cacheKey, NewSortSettings, ReadSortSettings);
    if (ok) LangLetterTable = sortCache.current->letters;
    return ok;
}

}  // namespace

FILE* OpenLangSettingsFile(const char* path)
{
    ScanBegin(path);
    return FOpenStd(path, "r");
}

void CloseLangSettingsFile(FILE* file) { FClose(file); }

char* LangKeyOfPath(char* buffer, const char* path)
{
    buffer[0] = 0;
    if (!path) return buffer;
    const char* end = path + strlen(path);
    const char* fileStart = end;
    while (fileStart > path && fileStart[-1] != '/' && fileStart[-1] != '\\') --fileStart;
    if (fileStart == path) return buffer;
    const char* folderEnd = fileStart - 1;
    const char* folderStart = folderEnd;
    while (folderStart > path && folderStart[-1] != '/' && folderStart[-1] != '\\') --folderStart;
    size_t n = size_t(folderEnd - folderStart);
    if (n >= kLangPathSize) n = kLangPathSize - 1;
    memcpy(buffer, folderStart, n);
    buffer[n] = 0;
    return buffer;
}

char* MakeLangName(char* buffer, const char* language)
{
    mSafeStrCpyN(buffer, kLangPathSize, language && language[0] ? language : GetRsLanguage());
    return buffer;
}

LanguageNameFault CheckLanguageName(const char* name)
{
    if (!name || !*name) return kLanguageNameBad;
    size_t n = 0;
    for (const char* p = name; *p; ++p, ++n) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80 || (!std::isalnum(c) && c != '_' && c != '-')) return kLanguageNameBad;
    }
    if (n > kLanguageNameMax) return kLanguageNameTooLong;
    return ZrIsDeviceName(name) ? kLanguageNameDevice : kLanguageNameOk;
}

bool SameLanguageName(const char* a, const char* b)
{
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

char* GetLangUserFolderPath(char* buffer, const char* language)
{
    mSafeSPrintfN(buffer, kLangPathSize, "%s/language/%s", GetUserDataDir(), language);
    return buffer;
}

char* GetLangHomeFolderPath(char* buffer, const char* language, const char* homeFolder)
{
    mSafeSPrintfN(buffer, kLangPathSize, "%s/zrdat/language/%s", homeFolder, language);
    return buffer;
}

int32_t IsLanguageInstalled(const char* language)
{
    if (!language || !language[0]) return 0;
    char user[kLangPathSize], home[kLangPathSize];
    // The program's own texts need no more than their folder. Any other language the program
    // shows names where its missing texts come from; a folder of number, money and date
    // settings alone serves printouts in that language (the quotation's Swedish) and is no
    // language to show the program in.
    const bool own = std::strcmp(language, "default") == 0;
    for (char* folder : {GetLangUserFolderPath(user, language),
                         GetLangHomeFolderPath(home, language, GetHomeDir())}) {
        if (IsDirectory(folder) != 1) continue;
        if (own) return 1;
        mSafeStrCatN(folder, kLangPathSize, "/inheritlang.res");
        if (FileExists(folder)) return 1;
    }
    return 0;
}

int32_t LoadLangSettingsFile(const char* language, const char* fileName, LangFileTryFn tryFile,
                             const char* sourceFile)
{
    char name[kLangPathSize];
    char path[kLangPathSize];
    MakeLangName(name, language);
    // Every record is kept under the language asked for, wherever its file was found.
    auto tryIn = [&](char* folder) {
        mSafeStrCatAt(sourceFile, __LINE__, folder, kLangPathSize, "/");
        mSafeStrCatAt(sourceFile, __LINE__, folder, kLangPathSize, fileName);
        return tryFile(folder, name);
    };
    if (tryIn(GetLangUserFolderPath(path, name))) return 1;
    if (tryIn(GetLangHomeFolderPath(path, name, GetHomeDir()))) return 1;
    strseq* inherit = NewStrSeq(8);
    ReadInheritLang(name, inherit);
    if (!IsInStrSeq(inherit, "default")) AppendStrSeq(inherit, "default");
    int32_t ok = 0;
    for (int i = inherit->first; i <= inherit->last && !ok; ++i)
        if (inherit->cells[i])
            ok = tryIn(GetLangHomeFolderPath(path, inherit->cells[i], GetHomeDir()));
    DeleteStrSeq(inherit);
    return ok;
}

int32_t LoadLanguageSettings(const char* language)
{
    int32_t ok = 1;
    if (!LoadLangDecimalSettings(language)) ok = 0;
    if (!LoadLangMoneySettings(language)) ok = 0;
    if (!LoadLangSortSettings(language)) ok = 0;
    if (!LoadLangTimeSettings(language)) ok = 0;
    if (!LoadLangMetricsSettings(language)) ok = 0;
    return ok;
}

int32_t LoadLangSortSettings(const char* language)
{
    return LoadLangSettingsFile(language, "sort.res", TrySortFile, "kernel/basic/res/sort");
}

int32_t LoadSortSettings(const char* path)
{
    char key[kLangPathSize];
    return TrySortFile(path, LangKeyOfPath(key, path));
}

void FreeSortCache()
{
    sortCache.Clear();
    LangLetterTable = nullptr;
}

const SortSettings* GetSortSettings() { return sortCache.current; }

int CompareLangOrder(const char* a, const char* b)
{
    const auto* x = reinterpret_cast<const uint8_t*>(a ? a : "");
    const auto* y = reinterpret_cast<const uint8_t*>(b ? b : "");
    const SortSettings* s = sortCache.current;
    auto weight = [s](uint8_t c) { return s ? int(s->weights[c]) : int(c); };
    while (*x && *y && weight(*x) == weight(*y)) {
        ++x;
        ++y;
    }
    return weight(*x) - weight(*y);
}

char LangToLower(char c)
{
    const SortSettings* s = sortCache.current;
    uint8_t mapped = s ? s->lower[uint8_t(c)] : 0;
    return mapped ? char(mapped) : c;
}

namespace {
// Copies text mapping characters; an escaped character is copied unmapped. onlyFirst maps the
// first output character alone.
char* CopyMapped(char* destination, const char* text, const uint8_t* map, bool onlyFirst)
{
    char* out = destination;
    bool first = true;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\\') {
            *out++ = *p;
            if (!p[1]) break;
            *out++ = *++p;
        } else {
            uint8_t m = map && (!onlyFirst || first) ? map[uint8_t(*p)] : 0;
            *out++ = m ? char(m) : *p;
        }
        first = false;
    }
    *out = 0;
    return destination;
}
}  // namespace

char* LangStrToLower(char* destination, const char* text)
{
    const SortSettings* s = sortCache.current;
    return CopyMapped(destination, text, s ? s->lower : nullptr, false);
}

char* LangStrToUpper(char* destination, const char* text)
{
    const SortSettings* s = sortCache.current;
    return CopyMapped(destination, text, s ? s->upper : nullptr, false);
}

char* LangCapitalize(char* destination, const char* text)
{
    const SortSettings* s = sortCache.current;
    return CopyMapped(destination, text, s ? s->upper : nullptr, true);
}
