// The resource translation database of the translation editor: every key of the resource files
// with its one definition (file and key ordinal) and its texts per language exactly as written,
// each file's character translations, the languages with their display order and inheritance,
// and the differences of a file being imported against the main database. Files are written
// back in the text format. Also the list of the resource files the loader has read, from which
// the editor builds its main database.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct strseq;
struct seq;

using ResStringHash = std::map<int32_t, std::string>;  // entry ordinal -> text as written
using ResLangs = std::map<int32_t, ResStringHash>;     // language id -> its texts

// One definition of a key.
struct ResInfo {
    ResLangs langs;
    int32_t fileId = -1;
    int32_t idLineNo = -1;  // key ordinal in its file, from 1
};

// Where a referring text is defined; a position rather than a pointer, so that a definition
// dropped later leaves nothing dangling.
struct ResRef {
    int32_t fileId;
    int32_t idLineNo;
};

// One composed key. A key may be defined in several files (the later file's definition is in
// force, as the loader's later file wins): each file keeps its own, so that writing a file back
// loses none of its keys.
struct ResData {
    std::map<std::string, std::unique_ptr<ResInfo>> infoSymTab;  // "%d:%d" -> a definition
    std::string current;  // the position of the definition in force: the last one made
    std::unique_ptr<std::map<std::string, ResRef>> refBy;  // keys whose texts use this one
    std::string pkg;
};

struct LangArch {
    int32_t id = -1;
    std::string language;
    std::string arch;  // "", "imperial" or "metrics"
};

struct LineRef {
    std::string key;  // composed
    ResData* data;
};

struct FileInfo {
    std::map<uint8_t, uint8_t> charTrans;
    std::map<int32_t, LineRef> lines;  // key ordinal -> key
};

struct ResDiff {
    int32_t langId;  // the main database's language whose text differs
    int32_t enabled;
};

// The first format error of a file that did not read cleanly.
struct ResReadFault {
    int32_t line;
    std::string message;
};

struct ResDb {
    std::map<std::string, std::unique_ptr<ResData>> allResData;
    std::map<int32_t, FileInfo> fileInfo;
    std::map<std::string, int32_t> fileIds;
    std::map<int32_t, std::string> fileNames;
    std::map<std::string, LangArch> langArchs;  // language key "%s_%s" -> language
    std::map<int32_t, std::string> langArchKeys;
    std::unique_ptr<std::map<int32_t, int32_t>> langInherit;  // id -> id it falls back to
    std::map<int32_t, int32_t> langOrder;                     // display position -> id
    std::unique_ptr<std::vector<int32_t>> langOrderList;      // positions present, ascending
    std::unique_ptr<std::map<std::string, std::map<int32_t, ResDiff>>> diffs;
    int32_t diffsComputed = 0;
    // Files whose reading met format errors (file id -> the first): what the reader skipped is
    // not in the database, so writing such a file back would lose it.
    std::map<int32_t, ResReadFault> readFaults;
};

enum {
    kResDbKeyMax = 1999,  // a composed key of the database
};

// ---- The list of resource files ----

void RecordResFilePath(const char* path);
void FreeResFileList();
const strseq* GetResFileList();  // null until a file is recorded

// ---- Building and freeing ----

ResDb* NewResDb();
void FreeResDb(ResDb* db);
// Reading a file into a database reports no format error: the first one is kept in readFaults
// under the file's id, for the editor to tell once.
ResDb* NewResDbFromLoadedFiles();
int32_t LoadResFileIntoDb(ResDb* db, const char* path, const char* fileName, int32_t checkExisting);
int32_t LoadResFileLanguageIntoDb(ResDb* db, const char* path, const char* fileName,
                                  const char* takeLanguage, const char* storeLanguage,
                                  int32_t checkExisting);
void InitResDb(ResDb* db);
void InitLangSort(ResDb* db);
void InitLangInherit(ResDb* db);

// ---- Records and lookups ----

ResInfo* ResAddResourceInfo(ResDb* db, const char* shortKey, const char* pkg, const char* language,
                            const char* arch, const char* text, const char* fileName,
                            int32_t idLineNo, int32_t langLineNo, int32_t newKey,
                            int32_t checkExisting, int32_t replace);
void ResAddTranslationInfo(ResDb* db, const char* fileName, uint8_t from, uint8_t to);
ResData* GetResDataFromAllResData(ResDb* db, const char* key, const char* pkg, int32_t create);
ResInfo* ResGetResInfoFromResData(ResDb* db, int32_t fileId, int32_t idLineNo, ResData* data,
                                  int32_t create);
int32_t InternResFileName(ResDb* db, const char* fileName, int32_t create);
const char* GetResFileName(const ResDb* db, int32_t fileId);
LangArch* GetLangArch(ResDb* db, const char* language, const char* arch);
LangArch* GetOrAddLangArch(ResDb* db, const char* language, const char* arch);
int32_t LangArchId(ResDb* db, const char* language, const char* arch);
int32_t LangArchIdByKey(const ResDb* db, const char* languageKey);
seq* LangArchIds(const ResDb* db, const strseq* languageKeys);  // the caller deletes it
char* LangArchDisplayName(const ResDb* db, int32_t id, char* buffer, size_t size);
const char* GetLangKey(const ResDb* db, int32_t id);
int32_t FollowLangInherit(const ResDb* db, int32_t id, int32_t* out);
std::map<uint8_t, uint8_t>* GetFileCharTrans(ResDb* db, int32_t fileId);
// A raw text with the letters its reader takes from it, for showing: the file's character
// translations applied and octal escapes made the bytes they stand for (the files' letters are
// Latin-1, so "R\344ume" shows an a-umlaut). Other escapes, macros and lengths stay as typed,
// so that a text shows on one line.
std::string ResTextLetters(const ResDb* db, int32_t fileId, const std::string& raw);
std::map<int32_t, LineRef>* GetFileLines(ResDb* db, int32_t fileId);
int32_t GetFileLineCount(const ResDb* db, int32_t fileId);
ResData* GetLineResData(const std::map<int32_t, LineRef>* lines, int32_t idLineNo);
const char* GetLineKey(const std::map<int32_t, LineRef>* lines, int32_t idLineNo, int32_t full);
// The definition in force.
ResInfo* GetSomeResInfo(const ResData* data);
// The key's definition in that file, or null.
ResInfo* GetFileResInfo(const ResData* data, int32_t fileId);
int32_t GetResDefinition(const ResDb* db, const char* key, int32_t* fileId, int32_t* idLineNo);
// The first format error met reading the file, or null when it read cleanly.
const ResReadFault* GetResReadFault(const ResDb* db, int32_t fileId);
std::vector<int32_t> SortedIdLineNos(const ResDb* db, int32_t fileId);  // empty when unknown
int32_t NextIdLineNo(const ResDb* db, int32_t fileId);

// ---- Editing ----

int32_t SetResValue(ResLangs* langs, int32_t id, const char* text);
int32_t AddResLanguage(ResDb* db, const char* language, const char* arch, const char* baseLanguage,
                       const char* baseArch, int32_t isNew);
int32_t CopyResLanguage(ResDb* db, const char* fromLanguage, const char* fromArch,
                        const char* toLanguage, const char* toArch, int32_t fileId);
int32_t WriteResFileFromDb(ResDb* db, int32_t fileId, FILE* out, const char* header);

// ---- Differences and import ----

ResDb* NewResDbForDiff(ResDb* main, const char* path, const char* fileName, int32_t enabled);
ResDb* NewResDbForDiffInLanguage(ResDb* main, const char* path, const char* fileName,
                                 const char* takeLanguage, const char* storeLanguage,
                                 int32_t enabled);
void ComputeResDiffs(ResDb* fileDb, ResDb* main, int32_t enabled);
int32_t IsResDiffEnabled(const ResDb* db, const char* key, int32_t id);
void SetResDiffEnabled(ResDb* db, const char* key, int32_t id, int32_t enabled);
void ImportResDiffs(ResDb* fileDb, ResDb* main, const char* fileName);
void ImportAllResDiffs(ResDb* fileDb, ResDb* main);
