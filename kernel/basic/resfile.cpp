// Resource files: the ".res" text parser with its per-language entry choice, and the compiled
// ".rso" copies.
#include "kernel/basic/resfile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/scan.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"

ZR_SOURCE_NAME("kernel/basic/resfile");

namespace {

int32_t resCompile = 0;

// The parser reads through the scanner with one byte of its own push-back, so that a line feed
// read twice is counted once.
class ResReader {
public:
    explicit ResReader(FILE* file) : file_(file) { }
    int Get()
    {
        if (pushed_ != kNone) {
            int c = pushed_;
            pushed_ = kNone;
            return c;
        }
        int c = ScanGetc(file_);
        if (c == '\n') ScanNewLine();
        return c;
    }
    void Unget(int c) { pushed_ = c; }
    FILE* File() const { return file_; }

private:
    static constexpr int kNone = -2;
    FILE* file_;
    int pushed_ = kNone;
};

bool IsBlank(int c) { return c == ' ' || c == 0xA0 || c == '\t' || c == '\r' || c == '\n'; }
bool IsIdentChar(int c) { return c >= 0 && c < 256 && (isalnum(c) || c == '_'); }

// The raw walk whose caller takes the format errors itself, or null.
const ResRawHooks* gFaultHooks = nullptr;

void Report(const char* message)
{
    if (gFaultHooks) {
        gFaultHooks->fault(ScanLine(), message);
        return;
    }
    // A damaged text file is the installation's fault, not the program's: the user is told
    // which file and line, and goes on.
    ReportFileFault(message, ScanFileName(), ScanLine());
}

void ReportExpected(const char* item)
{
    char message[100];
    snprintf(message, sizeof message, "%s %s", item, "expected");
    Report(message);
}

// Skips blanks and "#" comments; answers the next byte, consumed.
int SkipBlanksAndComments(ResReader& r)
{
    for (;;) {
        int c = r.Get();
        if (c == '#') {
            while (c != '\n' && c != kScanEof) c = r.Get();
            continue;
        }
        if (c == kScanEof || !IsBlank(c)) return c;
    }
}

// One entry of a key as read.
struct Entry {
    std::string language;
    std::string arch;
    int kind = 0;  // 0 end of file, 1 plain, 2 qualified, -1 malformed
    std::string text;
    int expanded = 0;
};

// The entry chosen for the language asked for.
struct Choice {
    enum Origin {
        kNothing,
        kOwn,
        kInherited,
        kDefault
    };
    Origin origin = kNothing;
    int inheritPos = 0;
    Entry entry;
    int isDefault = 0;
};

struct ParseState {
    const char* language;  // null: deliver every entry as read
    const strseq* inherit;
    ResEntryFn deliver;
    std::string prefix;
    const char* measuringSystem;
    const ResRawHooks* raw = nullptr;  // set: texts as typed, every entry to the hooks
};

bool IsForThisSystem(const Entry& e, const char* measuringSystem)
{
    if (e.kind == 1) return true;
    if (e.kind != 2) return false;
    return e.arch == "win32" || (measuringSystem && e.arch == measuringSystem);
}

int InheritPosition(const strseq* inherit, const std::string& language)
{
    if (!inherit) return -1;
    for (int i = inherit->first; i <= inherit->last; ++i) {
        const char* name = inherit->cells[i];
        if (name && language == name) return i - inherit->first;
    }
    return -1;
}

void Consider(Choice& choice, const Entry& e, const ParseState& st)
{
    const std::string language = st.language;
    if (language != "default" && e.language == language) {
        choice.origin = Choice::kOwn;
        choice.entry = e;
        choice.isDefault = 0;
        return;
    }
    int pos = InheritPosition(st.inherit, e.language);
    if (pos >= 0) {
        if (choice.origin == Choice::kOwn) return;
        if (choice.origin == Choice::kInherited && choice.inheritPos <= pos) return;
        choice.origin = Choice::kInherited;
        choice.inheritPos = pos;
        choice.entry = e;
        choice.isDefault = 0;
        return;
    }
    if (e.language == "default") {
        if (e.arch == "imperial" && st.measuringSystem &&
            strcmp(st.measuringSystem, "metrics") == 0)
            return;
        choice.origin = Choice::kDefault;
        choice.entry = e;
        choice.isDefault = 1;
    }
}

// The language token after ":": language, optional "(qualifier)".
void ReadLanguage(ResReader& r, Entry& e)
{
    int c = SkipBlanksAndComments(r);
    if (c == kScanEof) {
        e.kind = 0;
        return;
    }
    bool open = false, closed = false, bad = false;
    for (; c != kScanEof && c >= 0x21 && c <= 0x7F; c = r.Get()) {
        if (c == '(') {
            if (open) bad = true;
            open = true;
            continue;
        }
        if (c == ')') {
            if (!open) bad = true;
            closed = true;
            break;
        }
        std::string& part = open ? e.arch : e.language;
        if (part.size() < size_t(open ? kResArchMax : kResWordMax)) part += char(c);
    }
    if (bad || open != closed)
        e.kind = -1;
    else
        e.kind = open ? 2 : 1;
}

// "#" outside quotes: a number of metres, written in the current unit.
void ReadLength(ResReader& r, std::string& text)
{
    std::string raw;  // what was read, kept when no number follows
    int c = r.Get();
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        raw += char(c);
        c = r.Get();
    }
    std::string number;
    if (c == '+' || c == '-') {
        number += char(c);
        c = r.Get();
    }
    bool digits = false;
    while (c >= '0' && c <= '9') {
        number += char(c);
        digits = true;
        c = r.Get();
    }
    if (c == '.') {
        number += char(c);
        c = r.Get();
        while (c >= '0' && c <= '9') {
            number += char(c);
            digits = true;
            c = r.Get();
        }
    }
    // An exponent counts only with digits; a bare "e" stays a character of the text.
    std::string rest;
    if (digits && (c == 'e' || c == 'E')) {
        std::string exponent(1, char(c));
        c = r.Get();
        if (c == '+' || c == '-') {
            exponent += char(c);
            c = r.Get();
        }
        bool expDigits = false;
        while (c >= '0' && c <= '9') {
            exponent += char(c);
            expDigits = true;
            c = r.Get();
        }
        (expDigits ? number : rest) += exponent;
    }
    r.Unget(c);
    if (!digits) {
        zprintf("\"%s\", line %d: Warning, # found in non metric context\n", ScanFileName(),
                ScanLine());
        text += '#';
        text += raw;
        text += number;
        return;
    }
    char formatted[200];
    FormatDist(formatted, sizeof formatted, strtod(number.c_str(), nullptr));
    text += formatted;
    text += rest;
}

// A "$" or backquote macro; the marker is already read.
void ReadMacro(ResReader& r, const ParseState& st, int marker, bool quoted, std::string& text,
               int& expanded)
{
    std::string ident;
    int c = r.Get();
    while (IsIdentChar(c) && ident.size() < size_t(kResKeyMax)) {
        ident += char(c);
        c = r.Get();
    }
    r.Unget(c);
    if (ident.empty()) {
        ReportExpected("identifier");
        text += char(marker);
        return;
    }
    const char* found = GetRs(st.prefix.c_str(), ident.c_str());
    if (found == ident.c_str()) {
        text += char(marker);
        text += ident;
        return;
    }
    expanded = 1;
    std::string value = found;
    if (marker == '`' && !value.empty()) value[0] = LangToLower(value[0]);
    for (char v : value) {
        if (quoted && v == '\'') text += '\\';
        text += v;
    }
}

// An escape after a backslash.
void ReadEscape(ResReader& r, std::string& text)
{
    int c = r.Get();
    switch (c) {
    case kScanEof:
        Report("unexpected end of file");
        return;
    case 'b':
        text += '\b';
        return;
    case 'n':
        text += '\n';
        return;
    case 'r':
        text += '\r';
        return;
    case 't':
        text += '\t';
        return;
    case '\\':
        text += char(TranslateIn('\\'));
        return;
    default:
        break;
    }
    if (c >= '0' && c <= '9') {
        int value = c - '0';
        bool bad = c > '7';
        for (int i = 0; i < 2 && !bad; ++i) {
            int d = r.Get();
            if (i == 0 && c == '0' && d == '\'') {
                r.Unget(d);
                text += '\0';
                return;
            }
            if (d < '0' || d > '7') {
                r.Unget(d);
                bad = true;
                break;
            }
            value = value * 8 + (d - '0');
        }
        if (bad) {
            Report("bad octal format (\\xxx where x in [0..7])");
            return;
        }
        // Only the short form before a quote ends a text on purpose; "\\000" would cut the
        // rest of it silently.
        if ((value & 0xFF) == 0) {
            Report("zero byte in string");
            return;
        }
        text += char(value & 0xFF);
        return;
    }
    text += char(c);
}

// "#" in a raw text: it and the number after it stay as typed; a missing number is warned about.
void ReadRawLength(ResReader& r, std::string& text)
{
    const bool first = text.empty();
    text += '#';
    int c = r.Get();
    while (c == ' ' || c == '\t') {
        text += char(c);
        c = r.Get();
    }
    if (c == '+' || c == '-') {
        text += char(c);
        c = r.Get();
    }
    bool digits = false;
    while ((c >= '0' && c <= '9') || c == '.') {
        digits = digits || c != '.';
        text += char(c);
        c = r.Get();
    }
    r.Unget(c);
    if (!digits)
        zprintf("\"%s\", line %d: ResInfo(%d):Warning, # found in non metric context\n",
                ScanFileName(), ScanLine(), first ? 2 : 1);
}

// One character of a raw text: nothing is translated, expanded or looked up.
void ReadRawChar(ResReader& r, int c, bool& quoted, std::string& text)
{
    switch (c) {
    case '\'':
        quoted = !quoted;
        text += char(c);
        return;
    case '\\':
        text += char(c);
        c = r.Get();
        if (c == kScanEof) {
            r.Unget(c);  // the text's reader reports it
        } else if (c == 0) {
            Report("zero byte in string");
        } else {
            text += char(c);
        }
        return;
    case '#':
        if (quoted)
            text += char(c);
        else
            ReadRawLength(r, text);
        return;
    case 0:
        Report("zero byte in string");
        return;
    default:
        text += char(c);
        return;
    }
}

// The double-quoted text of an entry.
void ReadText(ResReader& r, const ParseState& st, Entry& e)
{
    int c = SkipBlanksAndComments(r);
    if (c != '"') {
        ReportExpected("string");
        r.Unget(c);
    }
    bool quoted = false;
    std::string& text = e.text;
    for (;;) {
        if (text.size() >= size_t(kResTextMax)) {
            text.resize(kResTextMax);
            Report("string too long");
            return;
        }
        c = r.Get();
        if (c == kScanEof) {
            Report("unexpected end of file");
            return;
        }
        if (c == '"') return;
        if (st.raw) {
            ReadRawChar(r, c, quoted, text);
            continue;
        }
        switch (c) {
        case '\'':
            quoted = !quoted;
            text += char(TranslateIn(uint8_t(c)));
            break;
        case '\\':
            ReadEscape(r, text);
            break;
        case '$':
        case '`':
            ReadMacro(r, st, c, quoted, text, e.expanded);
            break;
        case '#':
            if (quoted)
                text += char(TranslateIn('#'));
            else
                ReadLength(r, text);
            break;
        default:
            if (TranslateIn(uint8_t(c)) == 0)
                Report("zero byte in string");
            else
                text += char(TranslateIn(uint8_t(c)));
            break;
        }
    }
}

void Deliver(const ParseState& st, const std::string& fullKey, const std::string& shortKey,
             const Entry& e, const char* language, int isDefault)
{
    // A zero byte escape ends the stored text there.
    std::string text(e.text.c_str());
    st.deliver(fullKey.c_str(), language, text.c_str(), shortKey.c_str(), e.language.c_str(),
               isDefault, e.expanded);
}

// A key and its entries; the key's first byte is already read.
void ReadKey(ResReader& r, ParseState& st, int first)
{
    std::string key;
    for (int c = first; c != kScanEof && !IsBlank(c); c = r.Get())
        if (key.size() + st.prefix.size() < size_t(kResKeyMax)) key += char(c);
    std::string fullKey = st.prefix + key;
    int c = SkipBlanksAndComments(r);
    if (c == kScanEof) return;
    if (c != ':') Report(":language expected");
    Choice choice;
    bool firstEntry = true;
    // One record for all the key's entries: its buffers are kept from one to the next.
    Entry e;
    for (;;) {
        e.language.clear();
        e.arch.clear();
        e.text.clear();
        e.kind = 0;
        e.expanded = 0;
        ReadLanguage(r, e);
        if (e.kind == 0) break;
        ReadText(r, st, e);
        c = r.Get();
        if (c != kScanEof && !IsBlank(c) && c != '#') ReportExpected("char is not");
        r.Unget(c);
        if (st.raw) {
            if (e.kind != 0 && st.raw->entry)
                st.raw->entry({st.prefix.c_str(), key.c_str(), e.language.c_str(), e.arch.c_str(),
                               e.kind, e.text.c_str(), firstEntry ? 1 : 0});
            firstEntry = false;
        } else if (!st.language) {
            if (IsForThisSystem(e, st.measuringSystem))
                Deliver(st, fullKey, key, e, e.language.c_str(), e.language == "default");
        } else {
            Consider(choice, e, st);
        }
        c = SkipBlanksAndComments(r);
        if (c != ':') {
            r.Unget(c);
            break;
        }
    }
    if (st.language && choice.origin != Choice::kNothing &&
        IsForThisSystem(choice.entry, st.measuringSystem))
        Deliver(st, fullKey, key, choice.entry, st.language, choice.isDefault);
}

// A character translation pair: the first quote is read.
void ReadTranslation(ResReader& r, const ParseState& st)
{
    char a = 0, b = 0;
    if (ReadCharLit(r.File(), '\'', &a) != 1) {
        ReportExpected("char");
        return;
    }
    int c = SkipBlanksAndComments(r);
    if (c != '\'') {
        ReportExpected("char");
        r.Unget(c);
        return;
    }
    if (ReadCharLit(r.File(), '\'', &b) != 1) {
        ReportExpected("char");
        return;
    }
    PutTranslation(uint8_t(a), uint8_t(b));
    if (st.raw && st.raw->translation) st.raw->translation(uint8_t(a), uint8_t(b));
}

// ---- Compiled copies ----

// What the compiled texts depend on besides the text file: "#" lengths are written in the unit
// kind, with the separators and the unit suffix of the time of compiling.
struct CopyDependencies {
    int32_t unitKind;
    int32_t decimalChar;
    int32_t groupChar;
    int32_t withSuffix;
};

CopyDependencies CurrentDependencies()
{
    CopyDependencies d {};
    d.unitKind = GetDistUnit();
    if (HasDecimalSettings()) {
        d.decimalChar = uint8_t(GetDecimalChar());
        d.groupChar = uint8_t(GetGroupChar());
    }
    d.withSuffix = ShowsUnitSuffix();
    return d;
}

bool IsCopyStale(const char* rsoPath, const char* resPath)
{
    SetBinFileMode(1);
    if (!BinOpen(rsoPath, "rb")) return true;
    bool stale = true;
    if (BinFileLength() >= 8 * 4 && BinGetInt() == kRsoMagic && BinGetInt() == kRsoVersion) {
        int32_t mtime = BinGetInt();
        int32_t size = BinGetInt();
        CopyDependencies now = CurrentDependencies();
        CopyDependencies then {};
        then.unitKind = BinGetInt();
        then.decimalChar = BinGetInt();
        then.groupChar = BinGetInt();
        then.withSuffix = BinGetInt();
        stale = mtime != int32_t(GetFileMTime(resPath)) || size != int32_t(GetFileSize(resPath)) ||
                then.unitKind != now.unitKind || then.decimalChar != now.decimalChar ||
                then.groupChar != now.groupChar || then.withSuffix != now.withSuffix;
    }
    BinClose();
    return stale;
}

// The copy one compile writes. Compiles nest (a "$" macro can make another package load its
// files), so each keeps its own; the binary stream suspends the outer copy meanwhile. The copy
// goes to a temporary file beside it and replaces the old one only when it is complete, so a
// copy cut short is never taken for a good one.
class CopyWriter {
public:
    CopyWriter(const char* rsoPath) : outer_(current)
    {
        char expanded[kPathBufSize];
        ExpandPathVars(expanded, rsoPath);
        target_ = MakeAbsolutePath(expanded);
        temp_ = target_ + ".new";
        SetBinFileMode(1);
        // A copy that cannot be written (read-only installation) only costs the next start
        // its time.
        open_ = BinOpen(temp_.c_str(), "wb") != 0;
        current = this;
    }
    ~CopyWriter()
    {
        current = outer_;
        if (!open_) return;
        // Left on an unwind: what was written is incomplete.
        BinClose();
        RemoveFile(temp_.c_str());
    }
    CopyWriter(const CopyWriter&) = delete;
    CopyWriter& operator=(const CopyWriter&) = delete;

    bool IsOpen() const { return open_; }
    // Ends the copy and puts it in place; a failed write leaves the old copy as it was.
    void Finish()
    {
        if (!open_) return;
        BinPutByte(2);
        open_ = false;
        bool written = BinClose() == 0;
        if (!written || !ZrReplaceCopyFile(temp_.c_str(), target_.c_str()))
            RemoveFile(temp_.c_str());
    }

    static CopyWriter* current;

private:
    CopyWriter* outer_;
    std::string target_, temp_;
    bool open_ = false;
};

CopyWriter* CopyWriter::current = nullptr;

void StoreCompiled(const char* fullKey, const char* language, const char* text, const char*,
                   const char*, int32_t, int32_t)
{
    PutRs(fullKey, language, strdup(text));
    if (CopyWriter::current && CopyWriter::current->IsOpen()) {
        BinPutStr(fullKey);
        BinPutStr(text);
    }
}

int32_t Compile(const char* resPath, const char* rsoPath, const char* language)
{
    ScanBegin(resPath);
    FILE* file = FOpenStd(resPath, "r");
    if (!file) return 0;
    CopyWriter copy(rsoPath);
    if (copy.IsOpen()) {
        CopyDependencies d = CurrentDependencies();
        BinPutInt(kRsoMagic);
        BinPutInt(kRsoVersion);
        BinPutInt(int32_t(GetFileMTime(resPath)));
        BinPutInt(int32_t(GetFileSize(resPath)));
        BinPutInt(d.unitKind);
        BinPutInt(d.decimalChar);
        BinPutInt(d.groupChar);
        BinPutInt(d.withSuffix);
        BinPutStr(language);
    }
    strseq* inherit = NewStrSeq(8);
    ReadInheritLang(language, inherit);
    ScanBegin(resPath);  // the inheritance file was scanned in between
    try {
        ParseResFile(file, language, inherit, StoreCompiled);
    } catch (...) {
        DeleteStrSeq(inherit);
        FClose(file);
        throw;
    }
    DeleteStrSeq(inherit);
    copy.Finish();
    FClose(file);
    return 1;
}

// Deletes the new[] buffer of BinGetStr on every way out.
struct BinText {
    int size = 200;
    char* text = new char[200];
    ~BinText() { delete[] text; }
    BinText() { text[0] = 0; }
    BinText(const BinText&) = delete;
    BinText& operator=(const BinText&) = delete;
};

const char* const kSourceName = "kernel/basic/res/resfile";

}  // namespace

int32_t ReadResCopy(const char* rsoPath)
{
    SetBinFileMode(1);
    if (!BinOpen(rsoPath, "rb")) return 0;
    if (BinPeekInt() == kRsoMagic) {
        BinGetInt();
        int32_t version = BinGetInt();
        int header = version == kRsoVersion ? 6 : 2;
        for (int i = 0; i < header; ++i) BinGetInt();
    }
    BinText language, key, text;
    int32_t ok = 1;
    if (!BinGetStr(&language.text, &language.size)) {
        IOSignalException("Language expected", kSourceName, __LINE__);
        ok = 0;
    }
    while (ok && BinPeekByte() != 2) {
        if (!BinGetStr(&key.text, &key.size)) {
            IOSignalException("Id expected", kSourceName, __LINE__);
            ok = 0;
        } else if (!BinGetStr(&text.text, &text.size)) {
            IOSignalException("Value expected", kSourceName, __LINE__);
            ok = 0;
        } else {
            PutRs(key.text, language.text, strdup(text.text));
        }
    }
    BinClose();
    return ok;
}

int32_t GetResCompile() { return resCompile; }
void SetResCompile(int32_t flag) { resCompile = flag; }

char* MakeRsoPath(char* out, const char* path, const char* language)
{
    char stem[kPathVarBufSize];
    mSafeStrCpy(stem, path);
    size_t n = strlen(stem);
    if (n >= 4 && strcmp(stem + n - 4, ".res") == 0) stem[n - 4] = 0;
    mSafeSPrintfN(out, kPathBufSize, "%s%s.rso", stem, language);
    return out;
}

int32_t LoadResFileInLanguage(const char* path, const char* language)
{
    if (!path || !language) return 0;
    // A "$" macro can make another package load its files in the middle of this one's parse:
    // that parse goes on with its own file, line and translations.
    ScanStateKeeper keepOuterScan;
    char rsoPath[kPathBufSize];
    MakeRsoPath(rsoPath, path, language);
    if (IsCopyStale(rsoPath, path)) resCompile = 1;
    RecordResFilePath(path);
    if (resCompile) return Compile(path, rsoPath, language);
    if (ReadResCopy(rsoPath)) return 1;
    // A damaged copy behind a good header: the text file still holds every string.
    return Compile(path, rsoPath, language);
}

int32_t LoadResFile(const char* path, int32_t flags)
{
    if (!path) return 0;
    InitRs();
    if (!LoadResFileInLanguage(path, GetRsLanguage())) return 0;
    AddRsLoadedFile(path, 0, flags);
    return 1;
}

int32_t LoadResFileIn(const char* folder, const char* name, int32_t flags)
{
    char path[kPathVarBufSize];
    mSafeSPrintf(path, "%s%s", folder ? folder : "", name ? name : "");
    return LoadResFile(path, flags);
}

int32_t AddOnDemandResFile(const char* path, int32_t flags)
{
    if (!path || !FileReadable(path)) return 0;
    AddRsLoadedFile(path, 1, flags);
    return 1;
}

void ReadInheritLang(const char* language, strseq* list)
{
    if (!language || !list) return;
    char path[kPathBufSize];
    mSafeSPrintf(path, "%s/zrdat/language/%s/inheritlang.res", GetHomeDir(), language);
    FILE* file = FOpenStd(path, "r");
    if (!file) return;
    ScanBegin(path);
    ResReader r(file);
    for (int c = SkipBlanksAndComments(r); c != kScanEof; c = SkipBlanksAndComments(r)) {
        std::string word;
        for (; c != kScanEof && !IsBlank(c) && c != '#'; c = r.Get())
            if (word.size() < size_t(kResInheritWordMax)) word += char(c);
        r.Unget(c);
        AppendStrSeq(list, word.c_str());
    }
    FClose(file);
}

const char* GetMeasuringSystem()
{
    switch (GetDistUnit()) {
    case 3:
    case 6:
    case 7:
    case 8:
        return "imperial";
    case 1:
    case 2:
    case 4:
    case 5:
    case 9:
        return "metrics";
    default:
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
        return nullptr;
    }
}

namespace {
void WalkResFile(FILE* file, ParseState& st)
{
    ResReader r(file);
    for (;;) {
        int c = SkipBlanksAndComments(r);
        if (c == kScanEof) return;
        if (c == '\'') {
            ReadTranslation(r, st);
        } else if (c == '/') {
            st.prefix.clear();
            for (c = r.Get(); c != kScanEof && !IsBlank(c); c = r.Get())
                if (st.prefix.size() < size_t(kResWordMax)) st.prefix += char(c);
            r.Unget(c);
        } else {
            ReadKey(r, st, c);
        }
    }
}
}  // namespace

void ParseResFile(FILE* file, const char* language, const strseq* inherit, ResEntryFn entry)
{
    if (!file || !entry) return;
    ParseState st {language, inherit, entry, std::string(), GetMeasuringSystem()};
    WalkResFile(file, st);
}

void ParseResFileRaw(FILE* file, const ResRawHooks& hooks)
{
    if (!file) return;
    ParseState st {nullptr, nullptr, nullptr, std::string(), nullptr};
    st.raw = &hooks;
    struct FaultScope {
        const ResRawHooks* saved = gFaultHooks;
        ~FaultScope() { gFaultHooks = saved; }
    } scope;
    gFaultHooks = hooks.fault ? &hooks : nullptr;
    WalkResFile(file, st);
}

namespace {
void DropEntry(const char* fullKey, const char* language, const char*, const char*, const char*,
               int32_t, int32_t)
{
    RemoveRs(fullKey, language);
}
}  // namespace

void DropResFileStrings(const char* path)
{
    if (!path) return;
    ScanBegin(path);
    FILE* file = FOpenStd(path, "r");
    if (!file) return;
    try {
        ParseResFile(file, nullptr, nullptr, DropEntry);
    } catch (...) {
        FClose(file);  // a report that unwinds leaves no file open
        throw;
    }
    FClose(file);
}
