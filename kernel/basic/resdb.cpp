// The resource translation database: reading resource files raw into it, its records and
// lookups, editing, writing files back, differences and import.
#include "kernel/basic/resdb.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/resmacro.h"
#include "kernel/basic/scan.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/basic/resdb");

namespace {

strseq* resFileList = nullptr;

// Ids are the smallest positive integers not yet used.
template <class Map> int32_t SmallestFreeId(const Map& used)
{
    // Ids are handed out from 1 without gaps until one is given back: then the next follows the
    // last, without a walk over all of them.
    if (used.empty() || used.rbegin()->first == static_cast<int32_t>(used.size()))
        return static_cast<int32_t>(used.size()) + 1;
    int32_t id = 1;
    for (const auto& entry : used) {
        if (entry.first > id) break;
        if (entry.first == id) ++id;
    }
    return id;
}

const char* Str(const char* text) { return text ? text : ""; }

// A text of a language in a definition: a new language gets it, a non-empty text (or any with
// replace) replaces all of the language's texts, an empty one leaves them (0).
bool AddLanguageText(ResInfo* info, int32_t languageId, const char* text, int32_t langLineNo,
                     int32_t replace)
{
    auto it = info->langs.find(languageId);
    if (it == info->langs.end())
        it = info->langs.emplace(languageId, ResStringHash()).first;
    else if (*Str(text) || replace)
        it->second.clear();
    else
        return false;
    it->second[langLineNo] = Str(text);
    return true;
}

std::string PositionKey(int32_t fileId, int32_t idLineNo)
{
    return std::to_string(fileId) + ":" + std::to_string(idLineNo);
}

std::string NormalArch(const char* arch)
{
    if (arch && (strcmp(arch, "imperial") == 0 || strcmp(arch, "metrics") == 0)) return arch;
    return std::string();
}

std::string LanguageKey(const char* language, const std::string& arch)
{
    return std::string(language ? language : "") + "_" + arch;
}

// The key of a definition without its package.
const char* ShortKeyOf(const std::string& key, const ResData* data)
{
    size_t n = data ? data->pkg.size() : 0;
    return key.c_str() + (key.compare(0, n, data ? data->pkg : std::string()) == 0 ? n : 0);
}

int32_t LoadInto(ResDb* db, const char* path, const char* fileName, const char* takeLanguage,
                 const char* storeLanguage, int32_t checkExisting)
{
    if (!db || !path) return 0;
    ScanBegin(path);
    FILE* file = FOpenStd(path, "r");
    if (!file) return 0;
    const std::string name = fileName ? fileName : path;
    int32_t idLineNo = 0, langLineNo = 0;
    bool keyAdded = false;
    ResInfo* keyInfo = nullptr;  // the definition the key's first text made
    std::map<std::pair<std::string, std::string>, int32_t> languageIds;  // the languages met
    ResRawHooks hooks;
    hooks.entry = [&](const ResRawEntry& e) {
        if (e.firstOfKey) {
            ++idLineNo;
            langLineNo = 1;
            keyAdded = false;
        } else {
            langLineNo += 2;
        }
        // A malformed language token names no language to keep the text under.
        if (e.kind < 0) return;
        if (takeLanguage && strcmp(e.language, takeLanguage) != 0) return;
        const char* language = storeLanguage ? storeLanguage : e.language;
        // The key's further texts go straight into the definition its first one made.
        if (keyAdded && keyInfo && !checkExisting) {
            auto seen = languageIds.try_emplace({language, e.arch}, 0).first;
            if (!seen->second) seen->second = GetOrAddLangArch(db, language, e.arch)->id;
            AddLanguageText(keyInfo, seen->second, e.text, langLineNo, 0);
            return;
        }
        // The first text a key gets here opens it, also when the one-language form skipped the
        // key's earlier entries.
        keyInfo = ResAddResourceInfo(db, e.key, e.prefix, language, e.arch, e.text, name.c_str(),
                                     idLineNo, langLineNo, keyAdded ? 0 : 1, checkExisting, 0);
        keyAdded = true;
    };
    hooks.translation = [&](uint8_t from, uint8_t to) {
        ResAddTranslationInfo(db, name.c_str(), from, to);
    };
    hooks.fault = [&](int32_t line, const char* message) {
        const int32_t fileId = InternResFileName(db, name.c_str(), 1);
        if (!db->readFaults.count(fileId))
            db->readFaults[fileId] = ResReadFault {line, message ? message : ""};
    };
    try {
        ParseResFileRaw(file, hooks);
    } catch (...) {
        FClose(file);  // a report that unwinds leaves no file open
        throw;
    }
    FClose(file);
    return 1;
}

// Writes a line to the file, or to the debug console for the standard streams.
void WriteOut(FILE* out, const std::string& text)
{
    if (out == stdout || out == stderr)
        zprintf("%s", text.c_str());
    else
        fwrite(text.data(), 1, text.size(), out);
}

// A text as the file's reader takes it back: a double quote or a final backslash that an edit
// left unescaped would end the string early.
std::string QuotedRaw(const std::string& text)
{
    std::string out;
    bool escaped = false;
    for (char c : text) {
        if (c == '"' && !escaped) out += '\\';
        out += c;
        escaped = c == '\\' && !escaped;
    }
    if (escaped) out += '\\';
    return out;
}

std::string ByteLiteral(uint8_t c)
{
    if (c == '\\' || c == '\'') return std::string("\\") + char(c);
    return std::string(1, char(c));
}

const char* const kLangOrder[] = {
    "default",    "default(imperial)",
    "english",    "swedish",
    "finnish",    "german",
    "norweg",     "danish",
    "french",     "estonian",
    "polish",     "spanish",
    "italian",    "hungarian",
    "czech",      "dutch",
    "portuguese", "russian",
    "slovene",    "greek",
};

// 1 when following the inheritance from `from` reaches `target`.
bool ReachesLang(const std::map<int32_t, int32_t>& inherit, int32_t from, int32_t target)
{
    int32_t id = from;
    for (size_t steps = 0; steps <= inherit.size(); ++steps) {
        if (id == target) return true;
        auto it = inherit.find(id);
        if (it == inherit.end() || it->second == id) return false;
        id = it->second;
    }
    return false;
}

}  // namespace

// ---- The list of resource files ----

void RecordResFilePath(const char* path)
{
    if (!path) return;
    if (!resFileList) resFileList = NewStrSeq(16);
    if (!IsInStrSeq(resFileList, path)) AppendStrSeq(resFileList, path);
}

void FreeResFileList()
{
    if (resFileList) DeleteStrSeq(resFileList);
    resFileList = nullptr;
}

const strseq* GetResFileList() { return resFileList; }

// ---- Building and freeing ----

ResDb* NewResDb() { return new ResDb(); }

void FreeResDb(ResDb* db) { delete db; }

ResDb* NewResDbFromLoadedFiles()
{
    ResDb* db = NewResDb();
    // Copies: a load can record further files.
    std::vector<std::string> paths;
    if (resFileList)
        for (int i = resFileList->first; i <= resFileList->last; ++i)
            paths.emplace_back(Str(resFileList->cells[i]));
    for (const std::string& path : paths) LoadResFileIntoDb(db, path.c_str(), path.c_str(), 0);
    InitResDb(db);
    return db;
}

int32_t LoadResFileIntoDb(ResDb* db, const char* path, const char* fileName, int32_t checkExisting)
{
    return LoadInto(db, path, fileName, nullptr, nullptr, checkExisting);
}

int32_t LoadResFileLanguageIntoDb(ResDb* db, const char* path, const char* fileName,
                                  const char* takeLanguage, const char* storeLanguage,
                                  int32_t checkExisting)
{
    if (!takeLanguage || !storeLanguage) return 0;
    return LoadInto(db, path, fileName, takeLanguage, storeLanguage, checkExisting);
}

void InitResDb(ResDb* db)
{
    if (!db) return;
    zprintf("before InitLangSort\n");
    InitLangSort(db);
    zprintf("before InitLangInherit\n");
    InitLangInherit(db);
    zprintf("before InitRefBy\n");
    double start = GetTimeMs();
    InitRefBy(db);
    zprintf("Time to initialize reference table: %g\n", (GetTimeMs() - start) / 1000.0);
}

void InitLangSort(ResDb* db)
{
    if (!db) return;
    std::vector<std::string> order(std::begin(kLangOrder), std::end(kLangOrder));
    for (const auto& [id, key] : db->langArchKeys) {
        const LangArch& la = db->langArchs[key];
        if (std::find(order.begin(), order.end(), la.language) == order.end())
            order.push_back(la.language);
    }
    db->langOrder.clear();
    auto positions = std::make_unique<std::vector<int32_t>>();
    for (const auto& [id, key] : db->langArchKeys) {
        char name[400];
        LangArchDisplayName(db, id, name, sizeof name);
        auto at = std::find(order.begin(), order.end(), std::string(name));
        if (at == order.end()) continue;
        int32_t position = int32_t(at - order.begin());
        if (db->langOrder.count(position)) continue;
        db->langOrder[position] = id;
        positions->push_back(position);
    }
    std::sort(positions->begin(), positions->end());
    db->langOrderList = std::move(positions);
}

void InitLangInherit(ResDb* db)
{
    if (!db) return;
    auto table = std::make_unique<std::map<int32_t, int32_t>>();
    for (const auto& [id, key] : db->langArchKeys) {
        const std::string language = db->langArchs[key].language;
        LangArch* plain = GetLangArch(db, language.c_str(), "");
        if (!plain) {
            ZR_ERROR("ERROR", "unknown language: %s\n", language.c_str());
            continue;
        }
        LangArch* fallback = GetLangArch(db, "default", "");
        if (!fallback) continue;
        strseq* list = NewStrSeq(4);
        ReadInheritLang(language.c_str(), list);
        if (CountSeq(list) == 0) {
            (*table)[plain->id] = fallback->id;
        } else if (LangArch* first = GetLangArch(db, GetFirstStrSeq(list), "")) {
            // A fall-back that leads back to the language would make every lookup go round.
            if (first->id != plain->id && ReachesLang(*table, first->id, plain->id))
                ZR_ERROR("ERROR", "language inheritance loop: %s -> %s", language.c_str(),
                         first->language.c_str());
            else
                (*table)[plain->id] = first->id;
        } else {
            zprintf("*** unknown language: %s\n", language.c_str());
        }
        DeleteStrSeq(list);
    }
    if (!table->empty()) db->langInherit = std::move(table);
}

// ---- Records and lookups ----

ResInfo* ResAddResourceInfo(ResDb* db, const char* shortKey, const char* pkg, const char* language,
                            const char* arch, const char* text, const char* fileName,
                            int32_t idLineNo, int32_t langLineNo, int32_t newKey,
                            int32_t checkExisting, int32_t replace)
{
    if (!db || !shortKey || !language || !fileName) return nullptr;
    char key[kResDbKeyMax + 1];
    mSafeSPrintf(key, "%s%s", Str(pkg), shortKey);
    const std::string normalArch = NormalArch(arch);
    const int32_t fileId = InternResFileName(db, fileName, 1);
    ResData* data = nullptr;
    if (!checkExisting) {
        data = GetResDataFromAllResData(db, key, Str(pkg), 1);
    } else {
        data = GetResDataFromAllResData(db, key, Str(pkg), 0);
        ResInfo* own = data ? GetFileResInfo(data, fileId) : nullptr;
        ResInfo* old = own ? own : data ? GetSomeResInfo(data) : nullptr;
        if (!data) data = GetResDataFromAllResData(db, key, Str(pkg), 1);
        if (old && old->fileId == fileId)
            idLineNo = old->idLineNo;
        else if (old || newKey)
            // A key new to this file goes after its last key; the ordinal it had in another
            // file could be one that a key of this file holds.
            idLineNo = NextIdLineNo(db, fileId);
        else
            idLineNo = std::max(1, NextIdLineNo(db, fileId) - 1);
    }
    ResInfo* info = ResGetResInfoFromResData(db, fileId, idLineNo, data, 1);
    if (!AddLanguageText(info, GetOrAddLangArch(db, language, normalArch.c_str())->id, text,
                         langLineNo, replace))
        return info;
    FileInfo& file = db->fileInfo[fileId];
    if (!file.lines.count(idLineNo)) file.lines[idLineNo] = LineRef {key, data};
    return info;
}

void ResAddTranslationInfo(ResDb* db, const char* fileName, uint8_t from, uint8_t to)
{
    if (!db || !fileName) return;
    std::map<uint8_t, uint8_t>* table = GetFileCharTrans(db, InternResFileName(db, fileName, 1));
    auto it = table->find(from);
    if (it != table->end() && it->second != to)
        zprintf("ResAddTranslationInfo: Duplicate character translation found for character: "
                "'%c', old was: '%c'. Replacing old translation with new translation '%c'.\n",
                from, it->second, to);
    (*table)[from] = to;
}

ResData* GetResDataFromAllResData(ResDb* db, const char* key, const char* pkg, int32_t create)
{
    if (!db || !key) return nullptr;
    auto it = db->allResData.find(key);
    if (it != db->allResData.end()) return it->second.get();
    if (!create) return nullptr;
    auto data = std::make_unique<ResData>();
    data->pkg = Str(pkg);
    return db->allResData.emplace(key, std::move(data)).first->second.get();
}

ResInfo* ResGetResInfoFromResData(ResDb* db, int32_t fileId, int32_t idLineNo, ResData* data,
                                  int32_t create)
{
    if (!db || !data) return nullptr;
    const std::string position = PositionKey(fileId, idLineNo);
    auto it = data->infoSymTab.find(position);
    if (it != data->infoSymTab.end()) return it->second.get();
    if (!create) return nullptr;
    // A key defined again in the same file loses its earlier definition there, as the loader
    // reads only the later one; another file's definition stays that file's.
    for (auto old = data->infoSymTab.begin(); old != data->infoSymTab.end();) {
        if (old->second->fileId != fileId) {
            ++old;
            continue;
        }
        auto file = db->fileInfo.find(fileId);
        if (file != db->fileInfo.end()) {
            auto line = file->second.lines.find(old->second->idLineNo);
            if (line != file->second.lines.end() && line->second.data == data)
                file->second.lines.erase(line);
        }
        old = data->infoSymTab.erase(old);
    }
    auto info = std::make_unique<ResInfo>();
    info->fileId = fileId;
    info->idLineNo = idLineNo;
    data->current = position;
    return data->infoSymTab.emplace(position, std::move(info)).first->second.get();
}

int32_t InternResFileName(ResDb* db, const char* fileName, int32_t create)
{
    if (!db || !fileName) return 0;
    auto it = db->fileIds.find(fileName);
    if (it != db->fileIds.end()) return it->second;
    if (!create) return 0;
    int32_t id = SmallestFreeId(db->fileNames);
    db->fileIds[fileName] = id;
    db->fileNames[id] = fileName;
    return id;
}

const char* GetResFileName(const ResDb* db, int32_t fileId)
{
    if (!db) return nullptr;
    auto it = db->fileNames.find(fileId);
    return it == db->fileNames.end() ? nullptr : it->second.c_str();
}

LangArch* GetLangArch(ResDb* db, const char* language, const char* arch)
{
    if (!db || !language) return nullptr;
    auto it = db->langArchs.find(LanguageKey(language, NormalArch(arch)));
    return it == db->langArchs.end() ? nullptr : &it->second;
}

LangArch* GetOrAddLangArch(ResDb* db, const char* language, const char* arch)
{
    if (!db || !language) return nullptr;
    const std::string normal = NormalArch(arch);
    const std::string key = LanguageKey(language, normal);
    auto it = db->langArchs.find(key);
    if (it != db->langArchs.end()) return &it->second;
    LangArch la;
    la.id = SmallestFreeId(db->langArchKeys);
    la.language = language;
    la.arch = normal;
    db->langArchKeys[la.id] = key;
    return &db->langArchs.emplace(key, la).first->second;
}

int32_t LangArchId(ResDb* db, const char* language, const char* arch)
{
    LangArch* la = GetLangArch(db, language, arch);
    return la ? la->id : -1;
}

int32_t LangArchIdByKey(const ResDb* db, const char* languageKey)
{
    if (!db || !languageKey) return -1;
    auto it = db->langArchs.find(languageKey);
    return it == db->langArchs.end() ? -1 : it->second.id;
}

seq* LangArchIds(const ResDb* db, const strseq* languageKeys)
{
    seq* ids = NewSeq(languageKeys ? CountSeq(languageKeys) + 1 : 1);
    if (languageKeys)
        for (int i = languageKeys->first; i <= languageKeys->last; ++i)
            AppendSeq(ids, LangArchIdByKey(db, languageKeys->cells[i]));
    return ids;
}

char* LangArchDisplayName(const ResDb* db, int32_t id, char* buffer, size_t size)
{
    if (!buffer || size == 0) return buffer;
    buffer[0] = 0;
    const char* key = GetLangKey(db, id);
    if (!key) return buffer;
    const LangArch& la = db->langArchs.at(key);
    if (la.arch.empty())
        snprintf(buffer, size, "%s", la.language.c_str());
    else
        snprintf(buffer, size, "%s(%s)", la.language.c_str(), la.arch.c_str());
    return buffer;
}

const char* GetLangKey(const ResDb* db, int32_t id)
{
    if (!db) return nullptr;
    auto it = db->langArchKeys.find(id);
    return it == db->langArchKeys.end() ? nullptr : it->second.c_str();
}

int32_t FollowLangInherit(const ResDb* db, int32_t id, int32_t* out)
{
    int32_t next = id;
    if (db && db->langInherit) {
        auto it = db->langInherit->find(id);
        if (it != db->langInherit->end()) next = it->second;
    }
    if (out) *out = next;
    return next != id ? 1 : 0;
}

std::string ResTextLetters(const ResDb* db, int32_t fileId, const std::string& raw)
{
    const std::map<uint8_t, uint8_t>* table = nullptr;
    if (db) {
        auto file = db->fileInfo.find(fileId);
        if (file != db->fileInfo.end()) table = &file->second.charTrans;
    }
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const uint8_t c = uint8_t(raw[i]);
        if (c == '\\' && i + 1 < raw.size()) {
            const bool threeDigits =
                i + 3 < raw.size() && octal(raw[i + 1]) && octal(raw[i + 2]) && octal(raw[i + 3]);
            const int value =
                threeDigits ? (raw[i + 1] - '0') * 64 + (raw[i + 2] - '0') * 8 + (raw[i + 3] - '0')
                            : 0;
            // A zero byte would end the shown text; other escapes are shown as typed.
            if ((value & 0xFF) != 0) {
                out += char(value & 0xFF);
                i += 3;
            } else {
                out += raw[i];
                out += raw[++i];
            }
            continue;
        }
        if (table) {
            auto to = table->find(c);
            if (to != table->end() && to->second != 0) {
                out += char(to->second);
                continue;
            }
        }
        out += char(c);
    }
    return out;
}

std::map<uint8_t, uint8_t>* GetFileCharTrans(ResDb* db, int32_t fileId)
{
    if (!db) return nullptr;
    return &db->fileInfo[fileId].charTrans;
}

std::map<int32_t, LineRef>* GetFileLines(ResDb* db, int32_t fileId)
{
    if (!db) return nullptr;
    auto it = db->fileInfo.find(fileId);
    return it == db->fileInfo.end() ? nullptr : &it->second.lines;
}

int32_t GetFileLineCount(const ResDb* db, int32_t fileId)
{
    if (!db) return 0;
    auto it = db->fileInfo.find(fileId);
    return it == db->fileInfo.end() ? 0 : int32_t(it->second.lines.size());
}

ResData* GetLineResData(const std::map<int32_t, LineRef>* lines, int32_t idLineNo)
{
    if (!lines) return nullptr;
    auto it = lines->find(idLineNo);
    return it == lines->end() ? nullptr : it->second.data;
}

const char* GetLineKey(const std::map<int32_t, LineRef>* lines, int32_t idLineNo, int32_t full)
{
    if (!lines) return nullptr;
    auto it = lines->find(idLineNo);
    if (it == lines->end()) return nullptr;
    return full ? it->second.key.c_str() : ShortKeyOf(it->second.key, it->second.data);
}

ResInfo* GetSomeResInfo(const ResData* data)
{
    if (!data || data->infoSymTab.empty()) return nullptr;
    auto it = data->infoSymTab.find(data->current);
    return it != data->infoSymTab.end() ? it->second.get()
                                        : data->infoSymTab.rbegin()->second.get();
}

ResInfo* GetFileResInfo(const ResData* data, int32_t fileId)
{
    if (!data) return nullptr;
    for (const auto& [where, info] : data->infoSymTab)
        if (info->fileId == fileId) return info.get();
    return nullptr;
}

int32_t GetResDefinition(const ResDb* db, const char* key, int32_t* fileId, int32_t* idLineNo)
{
    if (!db || !key) return 0;
    auto it = db->allResData.find(key);
    if (it == db->allResData.end()) return 0;
    ResInfo* info = GetSomeResInfo(it->second.get());
    if (!info) return 0;
    if (fileId) *fileId = info->fileId;
    if (idLineNo) *idLineNo = info->idLineNo;
    return 1;
}

const ResReadFault* GetResReadFault(const ResDb* db, int32_t fileId)
{
    if (!db) return nullptr;
    auto it = db->readFaults.find(fileId);
    return it == db->readFaults.end() ? nullptr : &it->second;
}

std::vector<int32_t> SortedIdLineNos(const ResDb* db, int32_t fileId)
{
    std::vector<int32_t> ordinals;
    if (!db) return ordinals;
    auto it = db->fileInfo.find(fileId);
    if (it == db->fileInfo.end()) return ordinals;
    for (const auto& [ordinal, line] : it->second.lines) ordinals.push_back(ordinal);
    return ordinals;  // the map keeps them ascending
}

int32_t NextIdLineNo(const ResDb* db, int32_t fileId)
{
    if (!db) return 1;
    auto it = db->fileInfo.find(fileId);
    if (it == db->fileInfo.end() || it->second.lines.empty()) return 1;
    return it->second.lines.rbegin()->first + 1;
}

// ---- Editing ----

int32_t SetResValue(ResLangs* langs, int32_t id, const char* text)
{
    if (!langs) return 0;
    if (!text) {
        langs->erase(id);
        return 1;
    }
    auto it = langs->find(id);
    if (it == langs->end()) {
        (*langs)[id][1] = text;
        return 1;
    }
    if (it->second.empty()) return 0;
    it->second.rbegin()->second = text;  // the text that lookups show
    return 1;
}

int32_t AddResLanguage(ResDb* db, const char* language, const char* arch, const char* baseLanguage,
                       const char* baseArch, int32_t isNew)
{
    if (!db || !language) return 3;
    LangArch* r = GetLangArch(db, language, arch);
    LangArch* s = GetLangArch(db, Str(baseLanguage), baseArch);
    // Another letter case of a language names the same folder and files: it is that language.
    if (isNew && !r)
        for (const auto& [key, known] : db->langArchs)
            if (known.arch == NormalArch(arch) &&
                SameLanguageName(known.language.c_str(), language))
                return 2;
    if ((isNew && !r) || (!isNew && r && s)) {
        if (isNew && !s && db->langInherit) return 4;
        if (isNew) r = GetOrAddLangArch(db, language, arch);
        if (!db->langInherit) return 1;
        // A fall-back that leads back to the language would make every lookup go round.
        if (s->id != r->id && ReachesLang(*db->langInherit, s->id, r->id)) return 4;
        (*db->langInherit)[r->id] = s->id;
        return 0;
    }
    if (r && isNew) return 2;
    if (!r && !isNew) return 3;
    return 4;
}

int32_t CopyResLanguage(ResDb* db, const char* fromLanguage, const char* fromArch,
                        const char* toLanguage, const char* toArch, int32_t fileId)
{
    LangArch* from = GetLangArch(db, fromLanguage, fromArch);
    LangArch* to = GetLangArch(db, toLanguage, toArch);
    if (!from || !to || from == to) return 3;
    const int32_t fromId = from->id;
    const std::string toName = to->language, toQualifier = to->arch;
    const char* fileName = GetResFileName(db, fileId);
    if (!fileName) return 0;
    const std::string name = fileName;
    for (int32_t ordinal : SortedIdLineNos(db, fileId)) {
        const LineRef line = db->fileInfo[fileId].lines[ordinal];
        ResInfo* info = ResGetResInfoFromResData(db, fileId, ordinal, line.data, 0);
        if (!info) continue;
        auto texts = info->langs.find(fromId);
        if (texts == info->langs.end()) continue;
        const ResStringHash copy = texts->second;
        for (const auto& [entry, text] : copy)
            ResAddResourceInfo(db, ShortKeyOf(line.key, line.data), line.data->pkg.c_str(),
                               toName.c_str(), toQualifier.c_str(), text.c_str(), name.c_str(), 0,
                               0, 1, 1, 0);
    }
    return 0;
}

int32_t WriteResFileFromDb(ResDb* db, int32_t fileId, FILE* out, const char* header)
{
    if (!db || !out) return 1;
    auto file = db->fileInfo.find(fileId);
    if (file == db->fileInfo.end() || file->second.lines.empty()) return 1;
    WriteOut(out, std::string(Str(header)) + "\n");
    if (!*Str(header)) {
        for (const auto& [from, to] : file->second.charTrans) {
            char line[40];
            snprintf(line, sizeof line, "' '\\%03o'\n", to);
            WriteOut(out, "'" + ByteLiteral(from) + line);
        }
        WriteOut(out, "\n");
    }
    std::string package;
    for (const auto& [ordinal, line] : file->second.lines) {
        ResInfo* info = ResGetResInfoFromResData(db, fileId, ordinal, line.data, 0);
        if (!info) continue;
        if (line.data->pkg != package) {
            // Keys of the empty package after others need the prefix ended, or they would be
            // read back under the previous package.
            WriteOut(out, "/" + line.data->pkg + "\n");
            package = line.data->pkg;
        }
        WriteOut(out, std::string("\n") + ShortKeyOf(line.key, line.data) + "\n");
        std::vector<int32_t> written;
        auto writeLanguage = [&](int32_t id) {
            auto texts = info->langs.find(id);
            if (texts == info->langs.end()) return;
            char name[400];
            LangArchDisplayName(db, id, name, sizeof name);
            for (const auto& [entry, text] : texts->second)
                WriteOut(out, std::string(" :") + name + " \"" + QuotedRaw(text) + "\"\n");
            written.push_back(id);
        };
        if (db->langOrderList)
            for (int32_t position : *db->langOrderList) writeLanguage(db->langOrder[position]);
        // Languages without a display position (qualified ones) are written after the others:
        // leaving them out would lose their texts.
        for (const auto& [id, texts] : info->langs)
            if (std::find(written.begin(), written.end(), id) == written.end()) writeLanguage(id);
    }
    return 1;
}

// ---- Differences and import ----

ResDb* NewResDbForDiff(ResDb* main, const char* path, const char* fileName, int32_t enabled)
{
    ResDb* db = NewResDb();
    if (LoadResFileIntoDb(db, path, fileName, 0)) ComputeResDiffs(db, main, enabled);
    return db;
}

ResDb* NewResDbForDiffInLanguage(ResDb* main, const char* path, const char* fileName,
                                 const char* takeLanguage, const char* storeLanguage,
                                 int32_t enabled)
{
    ResDb* db = NewResDb();
    if (LoadResFileLanguageIntoDb(db, path, fileName, takeLanguage, storeLanguage, 0))
        ComputeResDiffs(db, main, enabled);
    return db;
}

void ComputeResDiffs(ResDb* fileDb, ResDb* main, int32_t enabled)
{
    if (!fileDb || !main) return;
    if (!fileDb->diffs) fileDb->diffs = std::make_unique<decltype(fileDb->diffs)::element_type>();
    for (const auto& [key, data] : fileDb->allResData) {
        auto other = main->allResData.find(key);
        if (other == main->allResData.end()) continue;
        ResInfo* mine = GetSomeResInfo(data.get());
        // The text the import would replace: the key's definition in the file of that name.
        const char* fileName = mine ? GetResFileName(fileDb, mine->fileId) : nullptr;
        ResInfo* theirs = GetFileResInfo(other->second.get(),
                                         fileName ? InternResFileName(main, fileName, 0) : 0);
        if (!theirs) theirs = GetSomeResInfo(other->second.get());
        if (!mine || !theirs) continue;
        for (const auto& [id, texts] : mine->langs) {
            const char* languageKey = GetLangKey(fileDb, id);
            for (const auto& [mainId, mainTexts] : theirs->langs) {
                const char* mainKey = GetLangKey(main, mainId);
                if (!languageKey || !mainKey || strcmp(languageKey, mainKey) != 0) continue;
                for (const auto& [entry, text] : texts)
                    for (const auto& [mainEntry, mainText] : mainTexts) {
                        if (text == mainText) continue;
                        auto& byLanguage = (*fileDb->diffs)[key];
                        if (byLanguage.count(id))
                            zprintf("already exists...\n");
                        else
                            byLanguage[id] = ResDiff {mainId, enabled};
                    }
            }
        }
    }
    fileDb->diffsComputed = 1;
}

int32_t IsResDiffEnabled(const ResDb* db, const char* key, int32_t id)
{
    if (!db || !db->diffs || !key) return 1;
    auto it = db->diffs->find(key);
    if (it == db->diffs->end()) return 1;
    auto diff = it->second.find(id);
    return diff == it->second.end() || diff->second.enabled ? 1 : 0;
}

void SetResDiffEnabled(ResDb* db, const char* key, int32_t id, int32_t enabled)
{
    if (!db || !db->diffs || !key) return;
    auto it = db->diffs->find(key);
    if (it == db->diffs->end()) return;
    auto diff = it->second.find(id);
    if (diff == it->second.end()) {
        zprintf("di does not exists! %s\n", key);
        return;
    }
    diff->second.enabled = enabled ? 1 : 0;
}

namespace {
void Import(ResDb* fileDb, ResDb* main, const char* fileName)
{
    if (!fileDb || !main || !fileDb->diffsComputed) return;
    std::map<int32_t, std::string> importedFiles;  // file id of F -> name used in M
    for (const auto& [key, data] : fileDb->allResData) {
        ResInfo* info = GetSomeResInfo(data.get());
        if (!info) continue;
        const char* name = fileName ? fileName : GetResFileName(fileDb, info->fileId);
        if (!name) continue;
        for (const auto& [id, texts] : info->langs) {
            if (!IsResDiffEnabled(fileDb, key.c_str(), id)) continue;
            const char* languageKey = GetLangKey(fileDb, id);
            if (!languageKey) continue;
            const LangArch& la = fileDb->langArchs.at(languageKey);
            for (const auto& [entry, text] : texts)
                ResAddResourceInfo(main, ShortKeyOf(key, data.get()), data->pkg.c_str(),
                                   la.language.c_str(), la.arch.c_str(), text.c_str(), name, 0, 0,
                                   1, 1, 1);
            importedFiles[info->fileId] = name;
        }
    }
    for (const auto& [id, name] : importedFiles) {
        auto file = fileDb->fileInfo.find(id);
        if (file == fileDb->fileInfo.end()) continue;
        for (const auto& [from, to] : file->second.charTrans)
            ResAddTranslationInfo(main, name.c_str(), from, to);
    }
}
}  // namespace

void ImportResDiffs(ResDb* fileDb, ResDb* main, const char* fileName)
{
    if (fileName) Import(fileDb, main, fileName);
}

void ImportAllResDiffs(ResDb* fileDb, ResDb* main) { Import(fileDb, main, nullptr); }
