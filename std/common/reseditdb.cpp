// The list of control-panel languages.
#include "std/common/reseditdb.h"

#include <cctype>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/notice.h"
#include "kernel/common/cfgtables.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/controlpanel/prefs.h"

// Adds languages to the control panel's language tables, in the file and in memory. The resource
// editor reaches AddControlPanelLanguage through a function pointer that InstallNewLanguageHook
// places in the popup's arguments. AppendTableLanguages works the other way, taking a package's
// running table and adding what the control panel's list lacks.
ZR_SOURCE_NAME("std/common/reseditdb");

namespace {

constexpr int kNameSize = 220;
constexpr const char* kTable = "ControlPanelLanguages";

// The package whose own table the new languages join: the main package's, else the standard
// package's.
std::string TablePackage()
{
    const char* mainPkg = GetMainPkgName();
    const char* owner = mainPkg ? FindTablePkg(mainPkg, kTable) : nullptr;
    return owner && *owner ? owner : "StdCommon";
}

// A language's name becomes a folder and file name.
bool IsLanguageName(const char* language) { return CheckLanguageName(language) == kLanguageNameOk; }

// The listed language of the name in any letter case: the folders of "Svenska" and "svenska"
// are one.
bool IsListed(const DBMSTable* table, const char* language)
{
    // Tuples marked as deleted are passed over, so a language removed earlier can be added again.
    for (const DBMSTuple* tuple : table->tuples) {
        const char* key = nullptr;
        if (!tuple->deleted && DBMSGetStr(table, tuple, "key", &key) && key &&
            SameLanguageName(key, language))
            return true;
    }
    return false;
}

void Notice(const char* key)
{
    DoNoticeRs("StdCommon", key, kNoticeIconWarning, 1, "Close", "_nil", "_nil");
}

// Does nothing: the popup's entry needs a function, but here it serves only to carry the
// arguments.
void NoReturn(void*, PopupCallArgs*) { }

}  // namespace

void LangInitialCase(const char* language, char* name, int size)
{
    // LangCapitalize is not told the buffer size, so a buffer under 220 characters is refused and
    // gets an empty name instead.
    if (!IsLanguageName(language) || size < kNameSize) {
        if (size > 0) name[0] = 0;
        return;
    }
    LangCapitalize(name, language);
}

// The file is written first and the running tables follow only on success, so memory never shows a
// language the file failed to take. Every way out after the database is opened must delete it.
int32_t AddControlPanelLanguage(const char* language)
{
    if (!IsLanguageName(language)) {
        Notice("LanguageNameInvalid");
        return 0;
    }
    const std::string package = TablePackage();
    char folder[260], path[260];
    GetPkgResDir(package.c_str(), folder);
    // The standard package's table has a fixed place under the installation, which also serves a
    // package without a resource folder.
    if (package == "StdCommon" || !*folder)
        mSafeSPrintf(path, "%s/std/res/common/languages.db", GetHomeDir());
    else
        mSafeSPrintf(path, "%s/languages.db", folder);
    DBMSDatabase* database = DBMSOpenDb(path);
    DBMSTable* table = database ? DBMSFindTable(database, kTable) : nullptr;
    if (!table) {
        if (database) DBMSDeleteDb(database);
        Notice("LanguageListNotRead");
        return 0;
    }
    if (IsListed(table, language)) {
        DBMSDeleteDb(database);
        Notice("LanguageListed");
        return 0;
    }
    char name[kNameSize];
    LangInitialCase(language, name, sizeof name);
    DBMSTuple* tuple = DBMSAppendTuple(table);
    // The key keeps the spelling given; only the display name is capitalized.
    DBMSPutStr(table, tuple, "key", language);
    DBMSPutStr(table, tuple, "name", name);
    const int32_t written = DBMSWriteDbFile(database, 1);
    // Freed before the result is tested, so the failure path needs no cleanup of its own.
    DBMSDeleteDb(database);
    if (!written) {
        Notice("LanguageListNotWritten");
        return 0;
    }
    // The running tables too: the control panel's next list comes from them.
    if (HasDbTable(package.c_str(), kTable) && !FindTuplePkg(package.c_str(), kTable, language)) {
        // Reached only when the package's table is loaded and lacks the key, so no second tuple is
        // made.
        NewDbTuple(package.c_str(), kTable, language, 2);
        PutTupleSTR(package.c_str(), kTable, language, "name", name);
    }
    return written;
}

int32_t AppendTableLanguages(const char* package)
{
    const char* owner = package ? FindTablePkg(package, kTable) : nullptr;
    if (!owner || std::strcmp(owner, package) != 0) return 0;
    const strpseq* offered = GetControlPanelLanguages();
    // Captures the list pointer by reference, so it searches the newer list once the loop below
    // has fetched it. Unlike IsListed, it compares letter case exactly.
    auto listed = [&](const char* language) {
        for (int i = 0; offered && i < CountSeq(offered); ++i)
            if (std::strcmp(static_cast<const char*>(GetStrPSeq(offered, i)->value), language) == 0)
                return true;
        return false;
    };
    int32_t added = 0;
    HashSet* keys = GetTupleKeys(package, kTable);
    NameList* sorted = GetSortedKeys(keys);
    for (int32_t i = 0; sorted && i < sorted->count; i++) {
        if (listed(sorted->names[i])) continue;
        AddControlPanelLanguage(GetTupleSTR(package, kTable, sorted->names[i], "name"),
                                sorted->names[i]);
        // The addition may have changed the list, so it is fetched again before the next name is
        // looked up.
        offered = GetControlPanelLanguages();
        ++added;
    }
    DeleteNameList(sorted);
    DeleteHashSetItems(keys);  // the set too
    return added;
}

void InstallNewLanguageHook()
{
    PopupCallArgs* known = FindPopupCallArgs("ZR", "EditResPopup");
    // A hook already in place is kept, which makes repeated calls harmless.
    if (known && GetPopupArg(known, "newLangFk")) return;
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    // The cast picks the one-argument overload, as a two-argument one is also in use above. The
    // pointer loses its type here, so whoever calls it must use exactly this signature.
    PutPopupArg(
        args, "newLangFk",
        reinterpret_cast<void*>(static_cast<int32_t (*)(const char*)>(&AddControlPanelLanguage)));
    PutPopupCaller("ZR", "EditResPopup", &NoReturn, args);
}
