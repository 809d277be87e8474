// The print settings.
#include "std/common/print/settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "std/common/binstr.h"
#include "std/common/popup/quotation.h"
#include "std/common/stdsyms.h"

// Keeps the print settings as properties on the StdCommon package object, which is the state
// shared by the functions here. Small helpers do the reading and writing, so a missing package
// makes writes do nothing and reads give 0 or an empty text. Values come in as start values, from
// the preferences or from a drawing's block, and go out to the preferences or to a drawing's
// block. The block has no field names, so the save and load functions must keep the same field
// order. PrintLanguage stands apart: it switches the resource language for its own lifetime.
ZR_SOURCE_NAME("std/common/print/settings");

namespace {

PkgObject* StdPkg() { return GetPkg("StdCommon"); }

// Any value other than 0 is stored as 1, so a preference or file byte holding 5 still reads back
// as a plain flag.
void PutFlag(property* symbol, int32_t value)
{
    if (PkgObject* pkg = StdPkg()) PutProp(pkg, symbol, value ? 1 : 0);
}

void PutInt(property* symbol, int32_t value)
{
    if (PkgObject* pkg = StdPkg()) PutProp(pkg, symbol, value);
}

void PutText(property* symbol, const std::string& text)
{
    if (PkgObject* pkg = StdPkg()) PutStrProp(pkg, symbol, text.c_str());
}

int32_t Int(property* symbol)
{
    PkgObject* pkg = StdPkg();
    return pkg ? static_cast<int32_t>(GetPropOrNil(pkg, symbol)) : 0;
}

// The pointer is the property's own value, not a copy made here, so use it before the property is
// written again. The result is never null.
const char* Text(property* symbol)
{
    PkgObject* pkg = StdPkg();
    const char* text = pkg ? reinterpret_cast<const char*>(GetPropOrNil(pkg, symbol)) : nullptr;
    return text ? text : "";
}

// A preference-backed setting: its property, preference and the value when the preference is
// absent (the default logo for the two files).
struct PrefSetting {
    property* symbol;
    const char* pref;
    int32_t flag;  // for flags; -1 marks a text
};
// The sign of the third column decides how a row is read: 0 or 1 is a flag with that default, -1 a
// text. PutPrintSettingsPrefs writes the same preferences by name without using this table, so a
// new row needs a line there too.
const PrefSetting kPrefSettings[] = {
    {&cCurPkgSym::drawing, "DrawingSel", 1},
    {&cCurPkgSym::materialList, "MaterialListSel", 1},
    {&cCurPkgSym::putTogetherBy, "PutTogetherBy", -1},
    {&cCurPkgSym::drawnBy, "DrawnBy", -1},
    {&StdCommonProp::quotationInfo, "QuotationSel", 1},
    {&StdCommonProp::browseLogotype, "BrowseLogoType", 1},
    {&StdCommonProp::totalPrice, "QuotationTotPrice", 1},
    {&StdCommonProp::drwBrowseLogotype, "DrwBrowseLogoType", 1},
    {&StdCommonProp::logotypeFile, "LogoTypeFile", -1},
    {&StdCommonProp::drwLogotypeFile, "DrwLogoTypeFile", -1},
};

// A logo of the installation is stored by its place there ("$ZR_HOME/..."), so that a drawing
// made on one machine (the shipped arrangements among them) finds the logo of the installation
// that opens it rather than a folder of the machine that made it.
constexpr char kHomeVar[] = "$ZR_HOME";
// The terminating zero is left out, which gives 8 characters.
constexpr size_t kHomeVarLength = sizeof kHomeVar - 1;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// With the home folder "C:\ZR", the path "c:/zr/res/a.bmp" becomes "$ZR_HOME/res/a.bmp", while a
// path outside the folder comes back as it was.
std::string StoredLogoPath(const std::string& path)
{
    const std::string home = GetHomeDir() ? GetHomeDir() : "";
    // The length is tested first so that the index is in range. The separator test keeps
    // "C:\ZR2\a.bmp" from passing as a file inside "C:\ZR".
    if (home.empty() || path.size() <= home.size() || !IsSeparator(path[home.size()])) return path;
    for (size_t i = 0; i < home.size(); ++i) {
        const char a = home[i], b = path[i];
        // Either slash matches either slash, and letter case is ignored. The casts matter because
        // tolower is undefined for a negative char, which an accented letter can be.
        const bool same = IsSeparator(a) ? IsSeparator(b)
                                         : std::tolower(static_cast<unsigned char>(a)) ==
                                               std::tolower(static_cast<unsigned char>(b));
        if (!same) return path;
    }
    return kHomeVar + path.substr(home.size());
}

// The reverse of StoredLogoPath. The variable must be followed by a separator, so
// "$ZR_HOMES/a.bmp" and a bare "$ZR_HOME" are returned as they stand, as is any ordinary path.
std::string LoadedLogoPath(const std::string& stored)
{
    if (stored.compare(0, kHomeVarLength, kHomeVar) != 0 || stored.size() <= kHomeVarLength ||
        !IsSeparator(stored[kHomeVarLength]))
        return stored;
    return std::string(GetHomeDir() ? GetHomeDir() : "") + stored.substr(kHomeVarLength);
}

// Symbols are told apart by address, so this works only with the property objects themselves.
bool IsLogoFile(const property* symbol)
{
    return symbol == &StdCommonProp::logotypeFile || symbol == &StdCommonProp::drwLogotypeFile;
}

}  // namespace

std::string GetDefaultLogoFile()
{
    char path[260];
    mSafeSPrintf(path, "%s/res/logos/velklogo_cmyk.bmp", GetHomeDir());
    return path;
}

void InitPrintSettings()
{
    PkgObject* pkg = StdPkg();
    if (!pkg) return;
    const View* view = GetCurView();
    PutFlag(&cCurPkgSym::drawing, 1);
    // Rounded: a view at 1:50 may hold 49.99999999999999, which is 1:50 all the same.
    PutInt(&cCurPkgSym::scale, view ? static_cast<int32_t>(std::lround(GetViewScale(view))) : 0);
    PutInt(&StdCommonProp::drwCopies, 1);
    PutText(&StdCommonProp::printArea, "DrawArea");
    PutFlag(&cCurPkgSym::materialList, 1);
    PutInt(&StdCommonProp::listCopies, 1);
    PutText(&cCurPkgSym::putTogetherBy, "");
    PutText(&cCurPkgSym::drawnBy, "");
    PutText(&cCurPkgSym::language, GetRsLanguage() ? GetRsLanguage() : "");
    PutFlag(&StdCommonProp::saveList, 0);
    PutFlag(&StdCommonProp::quotationInfo, 1);
    PutFlag(&StdCommonProp::browseLogotype, 0);
    PutFlag(&StdCommonProp::totalPrice, 1);
    PutFlag(&StdCommonProp::drwBrowseLogotype, 0);
    PutText(&StdCommonProp::logotypeFile, GetDefaultLogoFile());
    PutText(&StdCommonProp::drwLogotypeFile, GetDefaultLogoFile());
    QuotationInfo* info = NewQuotationInfo();
    PutStructProp(pkg, &StdCommonProp::StdQuotationInfo, reinterpret_cast<intptr_t>(info));
    DeleteQuotationInfo(info);
}

// Only the settings in the table are touched; the scale, copies, print area, language and
// save-list flag keep what they had.
void GetPrintSettingsPrefs()
{
    for (const PrefSetting& s : kPrefSettings) {
        const bool stored = HasPref("StdCommon", s.pref);
        if (s.flag >= 0)
            PutFlag(s.symbol, stored ? GetPrefINT("StdCommon", s.pref) : s.flag);
        else if (stored)
            PutText(s.symbol, GetPrefSTR("StdCommon", s.pref));
        else
            PutText(s.symbol, IsLogoFile(s.symbol) ? GetDefaultLogoFile() : "");
    }
}

int32_t PutPrintSettingsPrefs()
{
    PutPrefINT("StdCommon", "DrawingSel", Int(&cCurPkgSym::drawing));
    PutPrefSTR("StdCommon", "DrawnBy", Text(&cCurPkgSym::drawnBy));
    PutPrefINT("StdCommon", "MaterialListSel", Int(&cCurPkgSym::materialList));
    PutPrefINT("StdCommon", "QuotationSel", Int(&StdCommonProp::quotationInfo));
    PutPrefINT("StdCommon", "QuotationTotPrice", Int(&StdCommonProp::totalPrice));
    PutPrefINT("StdCommon", "BrowseLogoType", Int(&StdCommonProp::browseLogotype));
    PutPrefINT("StdCommon", "DrwBrowseLogoType", Int(&StdCommonProp::drwBrowseLogotype));
    PutPrefSTR("StdCommon", "LogoTypeFile", Text(&StdCommonProp::logotypeFile));
    PutPrefSTR("StdCommon", "DrwLogoTypeFile", Text(&StdCommonProp::drwLogotypeFile));
    PutPrefSTR("StdCommon", "PutTogetherBy", Text(&cCurPkgSym::putTogetherBy));
    // The values are set first and the preference file is saved once, after the last of them.
    return SavePrefs();
}

// The order of these calls is the file format. A field added, dropped or moved here must be
// matched in LoadPrintSettings, with a version test there so that older drawings still read. The
// print area and the language are not part of the block.
void SavePrintSettings()
{
    BinPutBool(Int(&cCurPkgSym::drawing));
    BinPutInt(Int(&cCurPkgSym::scale));
    BinPutInt(Int(&StdCommonProp::drwCopies));
    BinPutBool(Int(&cCurPkgSym::materialList));
    BinPutInt(Int(&StdCommonProp::listCopies));
    BinPutStr(Text(&cCurPkgSym::putTogetherBy));
    BinPutStr(Text(&cCurPkgSym::drawnBy));
    BinPutBool(Int(&StdCommonProp::saveList));
    BinPutBool(Int(&StdCommonProp::quotationInfo));
    BinPutBool(Int(&StdCommonProp::browseLogotype));
    BinPutBool(Int(&StdCommonProp::totalPrice));
    BinPutBool(Int(&StdCommonProp::drwBrowseLogotype));
    BinPutStr(StoredLogoPath(Text(&StdCommonProp::logotypeFile)).c_str());
    BinPutStr(StoredLogoPath(Text(&StdCommonProp::drwLogotypeFile)).c_str());
}

// Everything is read into locals first and stored only after the last check, so a damaged block
// cannot leave the settings half changed.
int32_t LoadPrintSettings()
{
    const int32_t v = BinLoadVersion();
    // The count is taken at the start because errors from earlier parts of the drawing may already
    // be in it; only a rise during this block makes the load fail.
    const int errors = BinErrorCount();
    const int drawing = BinGetByte();
    const int32_t scale = BinGetInt();
    const int32_t drwCopies = BinGetInt();
    const int materialList = BinGetByte();
    const int32_t listCopies = BinGetInt();
    std::string putTogetherBy, drawnBy, logo, drwLogo;
    if (!StdGetStr(&putTogetherBy) || !StdGetStr(&drawnBy)) return 0;
    const int saveList = BinGetByte();
    // Fields are read only when the file's version has them, since reading an absent one would
    // consume bytes of whatever follows. A version 430 file has the quotation and browse flags but
    // no total price; version 440 has the total price but no logo files. The zeros only fill the
    // locals and are never stored.
    const int quotation = v > 428 ? BinGetByte() : 0;
    const int browse = v > 428 ? BinGetByte() : 0;
    const int total = v > 430 ? BinGetByte() : 0;
    const int drwBrowse = v >= 451 ? BinGetByte() : 0;
    if (v >= 451 && (!StdGetStr(&logo) || !StdGetStr(&drwLogo))) return 0;
    // The byte and integer reads give no result to test, so their failures show up here, before
    // the first property is written.
    if (BinErrorCount() != errors) return 0;
    PutFlag(&cCurPkgSym::drawing, drawing);
    PutInt(&cCurPkgSym::scale, std::max(scale, 0));
    // A stored 0 becomes 1 copy and a stored 80 becomes 50.
    PutInt(&StdCommonProp::drwCopies, std::clamp(drwCopies, 1, 50));
    PutFlag(&cCurPkgSym::materialList, materialList);
    PutInt(&StdCommonProp::listCopies, std::clamp(listCopies, 1, 50));
    PutText(&cCurPkgSym::putTogetherBy, putTogetherBy);
    PutText(&cCurPkgSym::drawnBy, drawnBy);
    PutFlag(&StdCommonProp::saveList, saveList);
    // These tests must stay the same as those around the reads, or a filler 0 or an empty path
    // would overwrite a current setting.
    if (v > 428) {
        PutFlag(&StdCommonProp::quotationInfo, quotation);
        PutFlag(&StdCommonProp::browseLogotype, browse);
    }
    if (v > 430) PutFlag(&StdCommonProp::totalPrice, total);
    if (v >= 451) {
        PutFlag(&StdCommonProp::drwBrowseLogotype, drwBrowse);
        PutText(&StdCommonProp::logotypeFile, LoadedLogoPath(logo));
        PutText(&StdCommonProp::drwLogotypeFile, LoadedLogoPath(drwLogo));
    }
    return 1;
}

PrintLanguage::PrintLanguage(const char* language)
{
    const char* now = GetRsLanguage();
    // Kept as a string of its own, so the way back does not depend on what the pointer from
    // GetRsLanguage shows after the switch.
    previous_ = now ? now : "";
    // A null, empty or identical language leaves everything alone, and the destructor then does
    // nothing. The comparison is exact, so a difference in letter case counts as a switch.
    switched_ = language && *language && previous_ != language;
    if (!switched_) return;
    SetRsLanguage(language);
    LoadLanguageSettings(language);
}

// Runs on early returns and exceptions too. Nested objects restore in reverse order, each to the
// language it found.
PrintLanguage::~PrintLanguage()
{
    if (!switched_) return;
    SetRsLanguage(previous_.c_str());
    LoadLanguageSettings(previous_.c_str());
}
