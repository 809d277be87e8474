// Resource dumps: the developer report of the running tables and the editor's export.
#include "kernel/basic/resdoc.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/resmacro.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/scan.h"
#include "kernel/basic/seq.h"

// Lists resource texts that still lack a translation, in two separate ways. The developer report
// parses the loaded resource files once for "default" and once for the missing language, gathers
// their texts through a callback into a shared run record, and prints the keys left without that
// language. The editor's export instead walks the database it gets through registered hooks and
// writes the untranslated keys, with their texts in chosen languages, to a file. In the report the
// default pass must come first, because the second pass adds its texts just to keys already
// gathered.
ZR_SOURCE_NAME("kernel/basic/resdoc");

namespace {

DocRsEditorHooks editorHooks {};

// The language the report checks for gaps; the export takes its languages from its caller instead.
const char* const kMissing = "german";
// A key containing this anywhere in its name is left out of both the report and the export.
const char* const kRetranslate = "OLDRETRANSLATE";
enum {
    // Exclusive limit for the report: a default text of 16000 characters or more is not printed,
    // though its key and the empty line to fill in still are.
    kDocRsTextMax = 16000,
};

// Compared with the whole text, blanks included, so the padded OK needs its own entry.
std::set<std::string> ExclusionSet(bool editor)
{
    std::set<std::string> set {"mm", "cm",         "dm",        "Bg",
                               "OK", "    OK    ", "Ostravend", "Ostravend:"};
    if (editor) set.insert("m");
    return set;
}

bool IsLetter(uint8_t c)
{
    if (LangLetterTable) return LangLetterTable[c] != 0;
    return isalpha(c) != 0;
}

// Judges by length and first byte alone: "Open" passes, "12 mm" and "x" do not. 0xDF, the sharp s
// of Latin-1, passes whatever the letter table says. The editor also admits a leading '$', leaving
// texts that begin with a macro to IsChieflyMacros.
bool IsTranslatable(const std::string& text, bool editor)
{
    if (text.size() < 2) return false;
    uint8_t c = uint8_t(text[0]);
    return IsLetter(c) || c == ' ' || c == 0xDF || c == '&' || (editor && c == '$');
}

bool IsLayoutText(const std::string& text)
{
    for (const char* mark : {".w", ".h", ".right", ".left", ".down", ".up", ".x", ".y", "(<'"})
        if (text.find(mark) != std::string::npos) return true;
    return false;
}

// Texts made chiefly of macros and numbers: fewer word gaps than macros and digits.
bool IsChieflyMacros(const std::string& text)
{
    // For example "Width $a 12" has 2 gaps against 1 macro and 2 digits, so it is chiefly macros;
    // "Open the file $x" has 3 gaps against 1 macro and is not. A single plain word gives 0
    // against 0 and is not either.
    int gaps = 0, macros = 0, digits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char before = i > 0 ? text[i - 1] : 0;
        if (c == ' ' && i > 0 && before != ' ') ++gaps;
        if ((c == '$' || c == '`') && before != '\\') ++macros;
        // A number counts digit by digit, and just where it starts the text or follows a blank or
        // '(': "(100" adds 3, "A4" adds nothing.
        if (isdigit(uint8_t(c)) && (i == 0 || before == ' ' || before == '(')) {
            while (i < text.size() && isdigit(uint8_t(text[i]))) {
                ++digits;
                ++i;
            }
            // The inner loop stops one past the number; stepping back lets the for loop's
            // increment land on that character instead of skipping it.
            --i;
        }
    }
    // A trailing blank separates no words, so the gap counted for it is taken back.
    if (!text.empty() && text.back() == ' ' && gaps > 0) --gaps;
    return gaps < macros + digits;
}

// ---- The developer report ----

struct KeyTexts {
    // A language occurs at most once in texts, because Put overwrites an existing entry. Pointers
    // returned by Find do not outlive a change to the vector.
    std::string key;
    std::vector<std::pair<std::string, std::string>> texts;  // language -> text, in arrival order
    const std::string* Find(const std::string& language) const
    {
        for (const auto& [l, t] : texts)
            if (l == language) return &t;
        return nullptr;
    }
    void Put(const std::string& language, const std::string& text)
    {
        for (auto& [l, t] : texts)
            if (l == language) {
                t = text;
                return;
            }
        texts.emplace_back(language, text);
    }
    void Drop(const std::string& language)
    {
        for (auto it = texts.begin(); it != texts.end(); ++it)
            if (it->first == language) {
                texts.erase(it);
                return;
            }
    }
};

struct FileTexts {
    std::string path;
    std::vector<KeyTexts> keys;  // in gathering order
    KeyTexts* Find(const char* key)
    {
        for (KeyTexts& k : keys)
            if (k.key == key) return &k;
        return nullptr;
    }
};

struct Gathering {
    std::vector<FileTexts> files;
    // Points into files and is set anew for each file parsed; GatherText ignores calls while it is
    // null.
    FileTexts* file = nullptr;
    std::string language;
    std::set<std::string> excluded;
};
Gathering* gathering = nullptr;

// Callback of ParseResFile. Default texts decide which keys are kept, and a later one replaces an
// earlier one; for another language the first text stays, and a key not yet gathered is ignored.
void GatherText(const char*, const char* language, const char* text, const char* shortKey,
                const char*, int32_t isDefault, int32_t expanded)
{
    if (!gathering || !gathering->file) return;
    FileTexts& file = *gathering->file;
    if (isDefault) {
        const std::string t = text;
        const bool wanted = !expanded && IsTranslatable(t, false) &&
                            !gathering->excluded.count(t) && !IsLayoutText(t);
        KeyTexts* keyTexts = file.Find(shortKey);
        if (wanted) {
            if (!keyTexts) {
                file.keys.push_back(KeyTexts {shortKey, {}});
                keyTexts = &file.keys.back();
            }
            keyTexts->Put("default", t);
        } else if (gathering->language != "default" && keyTexts) {
            // Reached through the language's fall-back and not worth translating after all.
            keyTexts->Drop("default");
            // A key without texts is removed entirely, or the report would list it with nothing to
            // translate. The pointer difference gives its index in the vector.
            if (keyTexts->texts.empty())
                file.keys.erase(file.keys.begin() + (keyTexts - file.keys.data()));
        }
        return;
    }
    KeyTexts* keyTexts = file.Find(shortKey);
    if (keyTexts && !keyTexts->Find(language)) keyTexts->Put(language, text);
}

void GatherLanguage(const char* language)
{
    SetRsLanguage(language);
    const int32_t count = CountRsLoadedFiles();
    for (int32_t i = 0; i < count; ++i)
        if (GetRsLoadedFile(i)->onDemand)
            LoadResFileInLanguage(std::string(GetRsLoadedFilePath(i)).c_str(), language);
    // Set before parsing, since GatherText uses it to tell the default pass from a later one.
    gathering->language = language;
    strseq* inherit = NewStrSeq(4);
    ReadInheritLang(language, inherit);
    for (int32_t i = 0; i < count; ++i) {
        const std::string path = GetRsLoadedFilePath(i);
        FileTexts* file = nullptr;
        // A second pass finds the entry of the first by path, so both languages meet in the same
        // keys.
        for (FileTexts& f : gathering->files)
            if (f.path == path) file = &f;
        if (!file) {
            gathering->files.push_back(FileTexts {path, {}});
            // Taken after the push_back, which may move the elements and invalidate earlier
            // pointers.
            file = &gathering->files.back();
        }
        gathering->file = file;
        ScanBegin(path.c_str());
        FILE* stream = FOpenStd(path.c_str(), "r");
        if (!stream) continue;
        try {
            ParseResFile(stream, language, inherit, GatherText);
        } catch (...) {
            FClose(stream);
            DeleteStrSeq(inherit);
            throw;
        }
        FClose(stream);
    }
    gathering->file = nullptr;
    DeleteStrSeq(inherit);
    // Undoes the loading done above for the on-demand files, once the parsing no longer needs
    // their strings.
    for (int32_t i = 0; i < count; ++i)
        if (GetRsLoadedFile(i)->onDemand)
            DropResFileStrings(std::string(GetRsLoadedFilePath(i)).c_str());
}

// ---- The editor's export ----

bool OwnTextEmpty(const ResInfo* info, int32_t id)
{
    if (id < 0) return true;
    auto it = info->langs.find(id);
    // The entry with the highest ordinal decides: texts {0: "Open", 1: ""} count as empty.
    return it == info->langs.end() || it->second.empty() || it->second.rbegin()->second.empty();
}

bool SomeOtherText(const ResInfo* info, int32_t exceptId)
{
    for (const auto& [id, texts] : info->langs)
        if (id != exceptId && !OwnTextEmpty(info, id)) return true;
    return false;
}

// Settings of one export run. db stays null when no database hook is set, and then no key is
// written.
struct Export {
    ResDb* db;
    std::vector<std::string> show, missing;
    std::set<std::string> excluded;
    bool parsed, showRef;
};

// A target language wants a text where it has a parent (a root language has nothing to take the
// text from) and no non-empty text of its own.
bool WantsText(const Export& ex, const ResInfo* info, const std::string& language)
{
    const int32_t id = LangArchId(ex.db, language.c_str(), "");
    int32_t parent = id;
    return id >= 0 && FollowLangInherit(ex.db, id, &parent) && OwnTextEmpty(info, id);
}

// A key is exported when a missing language wants it, some language in the display order has a
// text, and its default text is worth translating. Without a langOrderList no key qualifies. Where
// "default" is unknown or yields no value, the key is exported without judging its text.
bool IsDocumented(Export& ex, const std::string& key, ResData* data, ResInfo* info)
{
    if (key.find(kRetranslate) != std::string::npos) return false;
    bool needed = false;
    for (const std::string& language : ex.missing)
        if (WantsText(ex, info, language)) needed = true;
    if (!needed) return false;
    bool anyText = false;
    if (ex.db->langOrderList)
        for (int32_t position : *ex.db->langOrderList)
            if (!OwnTextEmpty(info, ex.db->langOrder[position])) anyText = true;
    if (!anyText) return false;
    const int32_t defaultId = LangArchId(ex.db, "default", "");
    if (defaultId < 0) return true;
    std::vector<char> buffer(kResMacroBufferSize);
    StrHash* used = NewHash(16);
    int32_t entry = 0, expanded = 0;
    const char* raw = "";
    int32_t found = GetResValueExpanded(ex.db, data, &info->langs, defaultId, &entry, &raw,
                                        buffer.data(), kResMacroBufferSize, &expanded, used);
    DeleteStrHash(used);
    if (!found) return true;
    // The text is judged as written, before macro expansion, so that IsChieflyMacros can still see
    // the macros.
    const std::string text = raw;
    if (ex.excluded.count(text) || !IsTranslatable(text, true)) return false;
    // With showRef set, texts made chiefly of macros are exported too.
    return ex.showRef || !IsChieflyMacros(text);
}

// An expanded text written so that a resource file's reader takes it back as it is.
std::string Literal(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\\' || *p == '"')
            out += '\\';
        else if (*p == '\n') {
            out += "\\n";
            // Skips the append below, which would put the real line break after its escaped form.
            continue;
        }
        out += *p;
    }
    return out;
}

void WriteKey(Export& ex, FILE* out, const char* shortKey, ResData* data, ResInfo* info)
{
    fprintf(out, "%s\n", shortKey);
    const int32_t defaultId = LangArchId(ex.db, "default", "");
    // An empty "default" text stored beside others: every language that answers shows its own.
    auto defaultTexts = defaultId >= 0 ? info->langs.find(defaultId) : info->langs.end();
    const bool defaultEmpty = defaultTexts != info->langs.end() && !defaultTexts->second.empty() &&
                              defaultTexts->second.rbegin()->second.empty();
    const bool othersHave = SomeOtherText(info, defaultId);
    std::vector<char> buffer(kResMacroBufferSize);
    for (const std::string& language : ex.show) {
        int32_t id = LangArchId(ex.db, language.c_str(), "");
        if (id < 0) continue;
        StrHash* used = NewHash(16);
        int32_t entry = 0, expanded = 0;
        const char* raw = "";
        int32_t found = GetResValueExpanded(ex.db, data, &info->langs, id, &entry, &raw,
                                            buffer.data(), kResMacroBufferSize, &expanded, used);
        DeleteStrHash(used);
        // An empty text is normally left out; it is shown when the stored default is itself empty
        // and another language has a text, so the reader sees that the emptiness is stored.
        if (found && (*raw || (defaultEmpty && othersHave)))
            fprintf(out, " :%s \"%s\"\n", language.c_str(),
                    ex.parsed ? Literal(buffer.data()).c_str() : raw);
    }
    // These empty lines are the places for the translator to fill in.
    for (const std::string& language : ex.missing)
        if (WantsText(ex, info, language)) fprintf(out, " :%s \"\"\n", language.c_str());
    fprintf(out, "\n");
}

}  // namespace

void SetDocRsEditorHooks(const DocRsEditorHooks* hooks)
{
    // The hooks are copied, so the caller's structure need not live on; null clears them.
    editorHooks = hooks ? *hooks : DocRsEditorHooks {};
}

void DocRsReport()
{
    Gathering run;
    run.excluded = ExclusionSet(false);
    // The global points at a local variable, so both ways out of this function must reset it.
    gathering = &run;
    char previous[kRsLanguageSize];
    mSafeStrCpy(previous, GetRsLanguage());
    try {
        GatherLanguage("default");
        GatherLanguage(kMissing);
        // Must run while gathering is set; otherwise DocRs prints just its heading.
        DocRs();
    } catch (...) {
        gathering = nullptr;
        SetRsLanguage(previous);
        throw;
    }
    gathering = nullptr;
    SetRsLanguage(previous);
    MinimizeRsLangStrings();
}

void DocRs()
{
    zprintf("\n");
    zprintf("DocRs: Missing language: %s\n", kMissing);
    zprintf("\n");
    if (!gathering) return;
    for (const FileTexts& file : gathering->files) {
        if (file.keys.empty()) continue;
        zprintf("\n");
        zprintf("DocRs: File name= %s\n", file.path.c_str());
        zprintf("\n");
        for (const KeyTexts& key : file.keys) {
            if (key.Find(kMissing) || key.key.find(kRetranslate) != std::string::npos) continue;
            zprintf("%s\n", key.key.c_str());
            const std::string* text = key.Find("default");
            if (text && text->size() < kDocRsTextMax)
                zprintf(" :%s \"%s\"\n", "default", text->c_str());
            zprintf(" :%s \"\"\n", kMissing);
            zprintf("\n");
        }
    }
}

int32_t DocRsToFile(const char* outPath, const strseq* showLanguages,
                    const strseq* missingLanguages)
{
    if (!outPath) return 0;
    Export ex {};
    ex.excluded = ExclusionSet(true);
    if (showLanguages)
        for (int i = showLanguages->first; i <= showLanguages->last; ++i)
            if (showLanguages->cells[i]) ex.show.emplace_back(showLanguages->cells[i]);
    // "default" is put first when the caller did not name it; if named, it keeps the caller's
    // position.
    if (std::find(ex.show.begin(), ex.show.end(), "default") == ex.show.end())
        ex.show.insert(ex.show.begin(), "default");
    if (missingLanguages)
        for (int i = missingLanguages->first; i <= missingLanguages->last; ++i)
            if (missingLanguages->cells[i]) ex.missing.emplace_back(missingLanguages->cells[i]);

    // Written beside the old export and moved over it only when complete.
    const std::string temp = std::string(outPath) + ".new";
    // Binary mode keeps "\n" from becoming a two-character line end on Windows.
    FILE* out = FOpenStd(temp.c_str(), "wb");
    if (!out) return 0;
    fprintf(out, "\n");
    for (const std::string& language : ex.missing)
        fprintf(out, "DocRs: Missing language: %s\n", language.c_str());
    fprintf(out, "\n");
    ex.db = editorHooks.database ? editorHooks.database() : nullptr;
    ex.parsed = editorHooks.parsedChecked && editorHooks.parsedChecked();
    ex.showRef = editorHooks.showRefChecked && editorHooks.showRefChecked();
    try {
        if (ex.db) {
            for (const auto& [fileId, name] : ex.db->fileNames) {
                fprintf(out, "\nDocRs: File name= %s\n\n", name.c_str());
                std::map<int32_t, LineRef>* lines = GetFileLines(ex.db, fileId);
                if (!lines) continue;
                for (const auto& [ordinal, line] : *lines) {
                    // Looks up this file's own definition, not the one in force, and with create 0
                    // adds nothing to the database.
                    ResInfo* info = ResGetResInfoFromResData(ex.db, fileId, ordinal, line.data, 0);
                    if (info && IsDocumented(ex, line.key, line.data, info))
                        WriteKey(ex, out, GetLineKey(lines, ordinal, 0), line.data, info);
                }
            }
        }
    } catch (...) {
        FClose(out);
        RemoveFile(temp.c_str());
        throw;
    }
    // The error flag must be read before FClose ends the stream. FClose is tested first below, so
    // the file is closed before it is replaced or removed, and a failure while flushing the last
    // data also counts.
    const bool written = !ferror(out);
    if (FClose(out) != 0 || !written || !ZrReplaceFile(temp.c_str(), outPath)) {
        RemoveFile(temp.c_str());
        return 0;
    }
    // Success covers the file being in place, not its having keys: without a database it holds
    // just the heading.
    return 1;
}
