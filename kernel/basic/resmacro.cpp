// Macro expansion against the translation database, expanded values and the reference table.
#include "kernel/basic/resmacro.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/scan.h"
#include "kernel/basic/units.h"

// Expands "$" and backquote macros, escapes and a leading "#" length in the translation database's
// raw texts, and resolves keys along package parents and language fall-backs. Scan is the core: it
// walks one text and calls ExpandMacro, which finds the referenced text through FindText and
// LookupResText and runs Scan on it one level deeper. All levels share one Expansion, so an error
// or a loop found deep down reaches the outermost caller. Every key found on the way goes into an
// optional table, and InitRefBy runs expansions only to collect it and build the reverse
// references.
ZR_SOURCE_NAME("kernel/basic/resmacro");

namespace {

// One expansion: the keys being expanded (innermost last) and how it ended.
struct Expansion {
    ResDb* db = nullptr;
    int32_t langId = -1;
    StrHash* used = nullptr;
    size_t limit = 0;  // characters the output may hold
    std::vector<std::string> chain;
    int32_t error = kResMacroOk;  // 5 or 6 end every level; 7 is the outermost output full
    // loop and deep do not stop the scan: the macro concerned stays in the output as typed and the
    // rest of the text is still expanded. EndCode reports them at the end, and only when no error
    // was recorded.
    bool loop = false;
    bool deep = false;
};

bool IsIdentChar(int c) { return isalnum(c) || c == '_'; }
bool IsLengthChar(int c) { return isalnum(c) || c == '.' || c == '+' || c == '-'; }

// The output of one level: it stops taking characters once it holds the limit.
struct Output {
    std::string& text;
    Expansion& x;
    bool outermost;
    bool full = false;
    void Put(char c)
    {
        if (full) return;
        text += c;
        // The character that reaches the limit is still stored. With a buffer of 10 bytes the
        // limit is 9: the ninth character sets full, a tenth is dropped, and index 9 is left for
        // the terminating zero. An inner level that fills up records no error itself, but
        // inserting its text fills the levels above in turn, so the outermost one reports it.
        if (text.size() >= x.limit) {
            full = true;
            if (outermost) x.error = kResMacroFull;
        }
    }
    void Put(const char* s)
    {
        for (; *s && !full; ++s) Put(*s);
    }
    bool Stopped() const { return full || (x.error != kResMacroOk && x.error != kResMacroFull); }
};

// The number at the start of a length: sign, digits, fraction and exponent only (no "inf",
// "nan" or hexadecimal forms).
double LeadingNumber(const std::string& s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isdigit(uint8_t(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isdigit(uint8_t(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isdigit(uint8_t(s[j]))) {
            while (j < s.size() && isdigit(uint8_t(s[j]))) ++j;
            i = j;
        }
    }
    double value = strtod(s.substr(0, i).c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

// Finds the text of an identifier along the package chain; keys for which skip answers true are
// passed over (and noted in skipped).
template <class Skip>
const char* FindText(ResDb* db, const char* pkg, const char* ident, int32_t langId, Skip skip,
                     std::string& foundKey, bool& skipped)
{
    std::string package = pkg ? pkg : "";
    // The package tree comes from the program's declarations; a bound keeps a circle of
    // parents from going round forever.
    for (int steps = 0; steps < 256; ++steps) {
        char key[kRsKeyMax + 1];
        mSafeSPrintf(key, "%s%s", package.c_str(), ident);
        if (skip(key)) {
            skipped = true;
        } else if (const char* text = LookupResText(db, key, langId)) {
            foundKey = key;
            return text;
        }
        const char* parent = GetRSPkgParent(package.c_str());
        if (!parent) break;
        package = parent;
    }
    return nullptr;
}

// A found text's own macros are looked up from the package it was stored under, not from that of
// the text that refers to it. Otherwise one shared text could resolve differently for each user.
const char* PackageOf(ResDb* db, const std::string& key)
{
    auto it = db->allResData.find(key);
    return it == db->allResData.end() ? "" : it->second->pkg.c_str();
}

bool Scan(Expansion& x, const char* text, const char* pkg, std::string& result, int depth);

// On entry i is just past the marker, and on return just past the identifier.
void ExpandMacro(Expansion& x, Output& out, const char* text, size_t& i, char marker, bool quoted,
                 const char* pkg, int depth, bool& expanded)
{
    std::string ident;
    while (text[i] && IsIdentChar(uint8_t(text[i]))) ident += text[i++];
    if (ident.empty()) {
        x.error = kResMacroNoIdent;
        return;
    }
    // A key already being expanded is passed over, not refused at once, so a text may refer to the
    // same identifier in a parent package. Only when no parent has one either is it a loop.
    auto inChain = [&x](const char* key) {
        for (const std::string& k : x.chain)
            if (k == key) return true;
        return false;
    };
    std::string key;
    bool skipped = false;
    const char* found = FindText(x.db, pkg, ident.c_str(), x.langId, inChain, key, skipped);
    if (!found || depth >= kResMacroDepthMax) {
        if (!found && skipped) x.loop = true;
        if (found) x.deep = true;
        // The unresolved macro is written back with its marker. If key A holds "a$A" and no parent
        // package has an A, expanding "a$A" inserts A once, finds A in the chain the second time,
        // and ends as "aa$A" with loop set.
        out.Put(marker);
        out.Put(ident.c_str());
        return;
    }
    // Noted before the nested scan, which adds its own finds to the same table: the table ends up
    // with indirect references as well as direct ones.
    if (x.used) PutStrHash(x.used, key.c_str(), 0);
    x.chain.push_back(key);
    std::string inserted;
    Scan(x, found, PackageOf(x.db, key), inserted, depth + 1);
    x.chain.pop_back();
    if (marker == '`' && !inserted.empty()) inserted[0] = LangToLower(inserted[0]);
    for (char c : inserted) {
        // Inside quotes an inserted apostrophe gets a backslash, so that it does not read as the
        // closing quote.
        if (quoted && c == '\'') out.Put('\\');
        out.Put(c);
    }
    expanded = true;
}

// An escape after a backslash.
void ExpandEscape(Expansion& x, Output& out, const char* text, size_t& i)
{
    char c = text[i];
    // A backslash at the very end stands for itself; returning before the increment keeps i on the
    // terminating zero, where Scan stops.
    if (!c) {
        out.Put(char(TranslateIn('\\')));
        return;
    }
    ++i;
    switch (c) {
    case 'b':
        return out.Put('\b');
    case 'n':
        return out.Put('\n');
    case 'r':
        return out.Put('\r');
    case 't':
        return out.Put('\t');
    case '\\':
        return out.Put(char(TranslateIn('\\')));
    default:
        break;
    }
    if (!isdigit(uint8_t(c))) return out.Put(c);
    // The quote is left unread, so Scan still sees it and toggles its quoted state.
    if (c == '0' && text[i] == '\'') return out.Put('\0');
    auto octal = [](char d) { return d >= '0' && d <= '7'; };
    // The tests run left to right and stop at the first failure, so text[i + 1] is not read when
    // text[i] is already the terminating zero. Exactly three octal digits are needed: "\101" gives
    // 1 * 64 + 0 * 8 + 1 = 65, the letter A.
    if (!octal(c) || !octal(text[i]) || !octal(text[i + 1])) {
        x.error = kResMacroBadOctal;
        return;
    }
    out.Put(char(((c - '0') * 64 + (text[i] - '0') * 8 + (text[i + 1] - '0')) & 0xFF));
    i += 2;
}

// A "#" that starts a text outside quotes: a length in metres, written in the current unit.
void ExpandLength(Output& out, const char* text, size_t& i)
{
    std::string number;
    while (text[i] && IsLengthChar(uint8_t(text[i])) && number.size() < 100) number += text[i++];
    std::string after;
    // The one character after the number is copied here, out of Scan's sight: it is not
    // translated, and a quote or macro marker in this place has no effect.
    if (text[i]) after = text[i++];
    double metres = LeadingNumber(number);
    // A missing number and a zero length both come out as typed: "#0" stays "#0".
    if (std::fabs(metres) >= 1e-10) {
        char formatted[200];
        FormatDist(formatted, sizeof formatted, metres);
        out.Put(formatted);
    } else {
        out.Put('#');
        out.Put(number.c_str());
    }
    out.Put(after.c_str());
}

// Expands one text into result; answers whether a macro was expanded.
bool Scan(Expansion& x, const char* text, const char* pkg, std::string& result, int depth)
{
    Output out {result, x, depth == 0};
    bool quoted = false, hashInQuotes = false, expanded = false;
    size_t i = 0;
    while (text[i] && !out.Stopped()) {
        const char c = text[i++];
        switch (c) {
        case '\'':
            quoted = !quoted;
            hashInQuotes = false;
            out.Put(char(TranslateIn(uint8_t(c))));
            break;
        case '\\':
            ExpandEscape(x, out, text, i);
            break;
        case '#':
            if (quoted) {
                // From here to the next apostrophe macros are off: in '#$X' the "$X" stays as
                // typed, while in '$X#' it is expanded because it comes first.
                hashInQuotes = true;
                out.Put(char(TranslateIn('#')));
            } else if (i == 1) {
                ExpandLength(out, text, i);
            } else {
                out.Put(char(TranslateIn('#')));
                while (text[i] && IsLengthChar(uint8_t(text[i])) && !out.Stopped())
                    out.Put(text[i++]);
            }
            break;
        case '$':
        case '`':
            if (!hashInQuotes) {
                ExpandMacro(x, out, text, i, c, quoted, pkg, depth, expanded);
                break;
            }
            out.Put(char(TranslateIn(uint8_t(c))));
            break;
        default:
            out.Put(char(TranslateIn(uint8_t(c))));
            break;
        }
    }
    return expanded;
}

int32_t EndCode(const Expansion& x)
{
    // A hard error hides a loop, and a loop hides excessive depth.
    if (x.error != kResMacroOk) return x.error;
    if (x.loop) return kResMacroLoop;
    if (x.deep) return kResMacroTooDeep;
    return kResMacroOk;
}

}  // namespace

int32_t ExpandMacroScanStrFile(ResDb* db, char* out, int32_t size, const char* text,
                               const char* pkg, int32_t langId, StrHash* used, int32_t* error)
{
    if (error) *error = kResMacroOk;
    if (!out || size <= 0) return 0;
    // out is emptied before text is read, so text must not point into out.
    out[0] = 0;
    if (!db || !text || size == 1) return 0;
    Expansion x;
    x.db = db;
    x.langId = langId;
    x.used = used;
    x.limit = size_t(size - 1);
    std::string result;
    // After an error result still holds what was produced up to that point, and the caller gets it
    // along with the code.
    bool expanded = Scan(x, text, pkg ? pkg : "", result, 0);
    // A zero byte from an escape ends the text, as it ends a loaded one.
    memcpy(out, result.data(), result.size());
    out[result.size()] = 0;
    if (error) *error = EndCode(x);
    if (x.loop) zprintf("Reference loop in \"%s\"\n", text);
    return expanded ? 1 : 0;
}

int32_t ExpandResMacros(ResDb* db, const char* pkg, const char* text, int32_t langId, char* out,
                        int32_t size, StrHash* used, int32_t* error)
{
    if (error) *error = kResMacroOk;
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!text) return 0;
    // The text passes through a buffer of the output's size, so size bounds the typed text as well
    // as the expanded one.
    std::string work(size_t(size), '\0');
    mSafeStrCpyN(work.data(), size_t(size), text);
    int32_t code = kResMacroOk;
    // One scan does it all: referenced texts are expanded before they are inserted.
    int32_t expanded =
        ExpandMacroScanStrFile(db, out, size, work.c_str(), pkg, langId, used, &code);
    if (error) *error = code;
    return expanded;
}

const char* ResourceStr2FromResData(ResDb* db, const char* pkg, const char* ident, int32_t langId,
                                    StrHash* used)
{
    if (!db || !ident) return ident;
    std::string key;
    bool skipped = false;
    // With a table, each call passes over the keys earlier calls returned. Repeating a call with
    // the same table therefore moves on to the parent packages' texts, and finally answers ident
    // itself, the same pointer, which marks that nothing was found. The text is returned
    // unexpanded.
    auto isUsed = [used](const char* k) { return used && IsStrHashKey(used, k); };
    const char* found = FindText(db, pkg, ident, langId, isUsed, key, skipped);
    if (!found) return ident;
    if (used) PutStrHash(used, key.c_str(), 0);
    return found;
}

const char* LookupResText(ResDb* db, const char* key, int32_t langId)
{
    if (!db || !key) return nullptr;
    auto it = db->allResData.find(key);
    if (it == db->allResData.end()) return nullptr;
    ResInfo* info = GetSomeResInfo(it->second.get());
    if (!info) return nullptr;
    int32_t id = langId;
    // Every language is visited at most once, so a circle of fall-backs ends.
    for (size_t steps = 0; steps <= db->langArchKeys.size(); ++steps) {
        auto texts = info->langs.find(id);
        if (texts != info->langs.end() && !texts->second.empty()) {
            if (texts->second.size() > 1) zprintf("More than one language on the key!: %s\n", key);
            // With several texts for one language the last in the map's order wins;
            // GetResValueExpanded chooses the same way.
            return texts->second.rbegin()->second.c_str();
        }
        if (!FollowLangInherit(db, id, &id)) return nullptr;
    }
    return nullptr;
}

int32_t GetResValueExpanded(ResDb* db, ResData* data, const ResLangs* langs, int32_t langId,
                            int32_t* langLineNo, const char** raw, char* out, int32_t size,
                            int32_t* expanded, StrHash* used)
{
    if (expanded) *expanded = 0;
    if (langLineNo) *langLineNo = 0;
    if (raw) *raw = "";
    if (out && size > 0) out[0] = 0;
    if (!db || !langs) return 0;
    // lastWithout trails id by one step. If languages 1, 2 and 3 fall back in that order and only
    // 3 has a text, the loop ends with id 3 and lastWithout 2.
    int32_t id = langId, lastWithout = langId, steps = 0;
    const ResStringHash* texts = nullptr;
    for (;;) {
        auto it = langs->find(id);
        if (it != langs->end() && !it->second.empty()) {
            texts = &it->second;
            break;
        }
        lastWithout = id;
        // When the chain runs out without a text, the outputs stay empty, and the answer is 0 only
        // if the first language had no fall-back to follow.
        if (size_t(steps) > db->langArchKeys.size() || !FollowLangInherit(db, id, &id))
            return steps > 0 ? 1 : 0;
        ++steps;
    }
    const auto& [entry, text] = *texts->rbegin();
    if (langLineNo) *langLineNo = entry;
    // raw is filled only from the language asked for, so an empty raw beside a filled out shows an
    // inherited text.
    if (steps == 0 && raw) *raw = text.c_str();
    const char* pkg = data ? data->pkg.c_str() : "";
    int32_t did = 0;
    // An inherited text takes the macros of the language that lacked it.
    if (steps > 0) did = ExpandResMacros(db, pkg, text.c_str(), lastWithout, out, size, used);
    // Reached for the language's own text, and also when expanding an inherited one left nothing;
    // the macros then come from the language that holds the text.
    if (out && size > 0 && out[0] == 0)
        did |= ExpandResMacros(db, pkg, text.c_str(), id, out, size, used);
    if (expanded) *expanded = did;
    return 1;
}

void InitRefBy(ResDb* db)
{
    if (!db) return;
    // All old references are cleared in a pass of their own, because the second pass adds to
    // targets in any file and clearing along the way would lose entries just made.
    for (auto& [fileId, file] : db->fileInfo)
        for (auto& [ordinal, line] : file.lines)
            if (ResGetResInfoFromResData(db, fileId, ordinal, line.data, 0))
                line.data->refBy.reset();
    zprintf("2. InitRefBy\n");
    StrHash* used = NewHash(64);
    std::vector<char> buffer(kResMacroBufferSize);
    for (auto& [fileId, file] : db->fileInfo) {
        for (auto& [ordinal, line] : file.lines) {
            ResInfo* info = ResGetResInfoFromResData(db, fileId, ordinal, line.data, 0);
            if (!info) continue;
            for (const auto& [langId, texts] : info->langs) {
                for (const auto& [entry, text] : texts) {
                    // Only a "$" or backquote refers to another key.
                    if (text.find_first_of("$`") == std::string::npos) continue;
                    ClearStrHash(used);
                    // The expanded text itself is not used here; the call serves to fill the table
                    // of keys, which is cleared for each text.
                    if (!ExpandResMacros(db, line.data->pkg.c_str(), text.c_str(), langId,
                                         buffer.data(), kResMacroBufferSize, used))
                        continue;
                    for (int b = 0; b <= used->mask; ++b) {
                        for (auto* e = static_cast<StrHashEntry*>(used->buckets[b]); e;
                             e = e->next) {
                            auto target = db->allResData.find(e->key);
                            if (target == db->allResData.end()) {
                                zprintf("**** resData for %s does not exists!\n", e->key);
                                continue;
                            }
                            auto& refBy = target->second->refBy;
                            if (!refBy) refBy = std::make_unique<std::map<std::string, ResRef>>();
                            // emplace keeps an existing entry, so a key that refers to the target
                            // in several languages is listed once, with the place met first.
                            refBy->emplace(line.key, ResRef {fileId, ordinal});
                        }
                    }
                }
            }
        }
    }
    DeleteStrHash(used);
}
