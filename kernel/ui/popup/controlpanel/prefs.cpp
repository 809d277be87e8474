// Reading, applying and writing the common control-panel preferences.
#include "kernel/ui/popup/controlpanel/prefs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"

// Keeps the common control-panel preferences in step with the running program: ApplyCommonPrefs
// pushes stored values into the settings, and SaveCommonPrefs reads the settings back and stores
// them. Snap size, price and drawing compression go through gHooks, whose members may each be
// unset, so each call tests its pointer first. The second half maintains gLanguages, the list the
// panels offer. That list has to be filled before RefillLanguageLists can show anything, and
// gRefilling is raised while the drop-downs are being set.
ZR_SOURCE_NAME("kernel/ui/popup/controlpanel/prefs");

namespace {

constexpr const char* kPkg = "ZR";

CommonPrefHooks gHooks {};
// Null until the first AddControlPanelLanguage and again after FreeLanguagesAtExit, so readers
// have to test it. The value of each pair is a strdup copy that this list frees.
strpseq* gLanguages = nullptr;
int32_t gRefilling = 0;
// Every size passed to SetCommonSnapSize is remembered here, even when a hook takes it too; it is
// returned only while no GetSnapSize hook is set.
double gSnapSize = 1.0;

// Indexed by kind minus 1, so kind 5 is "cm". Kinds are stored as numbers in the preferences, so
// reordering the names would change the meaning of saved settings. The bound 9 in DistUnitName and
// DistUnitKind has to follow the length of this table.
const char* const kUnitNames[] = {"m",
                                  "mm",
                                  "FeetAndInches",
                                  "MAndFeetAndInches",
                                  "cm",
                                  "FeetAndFracInches",
                                  "Inches",
                                  "InchesAndFracInches",
                                  "um"};

// Tries the named language, then logs the miss and falls back to "default". Only when that fails
// as well is the startup error raised.
void LoadConventions(const char* language)
{
    if (LoadLanguageSettings(language)) return;
    if (FILE* log = OpenErrorLog(kZrSourceName, __LINE__)) {
        ErrorLogPrintf(log, "Can't find language resources zrdat/language for (%s)\n", language);
        fclose(log);
    }
    if (!LoadLanguageSettings("default"))
        ZR_ERROR("ERROR", "Program startup failed, no resource files found!");
}

// Does nothing unless the window is visible and a language list exists, so RefillLanguageLists can
// call it for both panels. Either drop-down may be missing without stopping the other from being
// set.
void FillLists(const char* window, const char* languageList, const char* unitList)
{
    if (!ZrIsPopupVisible(ZrGetWidgetExact(kPkg, window, "Window")) || !gLanguages) return;
    ZrWidget languages = ZrGetWidgetExact(kPkg, window, languageList);
    ZrWidget units = ZrGetWidgetExact(kPkg, window, unitList);
    if (languages) {
        ZrClearDropDownListBox(languages);
        for (int i = 0; i < CountSeq(gLanguages); ++i) {
            const StrPair* pair = GetStrPSeq(gLanguages, i);
            const char* language = static_cast<const char*>(pair->value);
            // A language without texts of its own would silently show another's.
            if (!IsLanguageInstalled(language) && strcmp(language, GetRsLanguage()) != 0) continue;
            // The translated label is what the entry shows, while the language name goes along as
            // its second string. The selection below is made by that second string, so it works
            // whatever language the labels are in.
            ZrAppendDropDownListBox(languages, GetRs(kPkg, pair->key), language);
        }
        ZrSelectDropDownListBoxStr2(languages, GetRsLanguage());
        ZrFitDropDownListBoxHeight(languages);
    }
    if (units) ZrSelectDropDownListBoxStr2(units, DistUnitName(GetDistUnit()));
}

void FreeLanguagesAtExit()
{
    // The copied names have to be freed before the sequence that holds their pointers is deleted.
    ClearControlPanelLanguages();
    DeleteStrPSeq(gLanguages);
    gLanguages = nullptr;
}

}  // namespace

void SetCommonPrefHooks(const CommonPrefHooks& hooks) { gHooks = hooks; }
const CommonPrefHooks& GetCommonPrefHooks() { return gHooks; }

double GetCommonSnapSize() { return gHooks.GetSnapSize ? gHooks.GetSnapSize() : gSnapSize; }

void SetCommonSnapSize(double size)
{
    gSnapSize = size;
    if (gHooks.SetSnapSize) gHooks.SetSnapSize(size);
}

const char* DistUnitName(int32_t kind)
{
    return kind >= 1 && kind <= 9 ? kUnitNames[kind - 1] : "m";
}

// Inverse of DistUnitName: "cm" gives 5. A null or unknown name gives 1, the kind of "m".
int32_t DistUnitKind(const char* name)
{
    for (int32_t kind = 1; name && kind <= 9; ++kind)
        if (strcmp(kUnitNames[kind - 1], name) == 0) return kind;
    return 1;
}

const char* StoredDistUnitName(const char* language, const char* otherwise)
{
    const char* key = MakeDistUnitPrefName(language);
    return HasPref(kPkg, key) ? DistUnitName(GetPrefINT(kPkg, key)) : otherwise;
}

// Switching counting on invalidates the price, while switching it off blanks the status text
// instead of leaving an old figure there.
void SetCountPrice(int32_t flag)
{
    SetPriceCounted(flag);
    if (flag) {
        if (gHooks.InvalidatePrice) gHooks.InvalidatePrice();
    } else if (gHooks.SetPriceStatusText) {
        gHooks.SetPriceStatusText("");
    }
}

int32_t ApplyCommonPrefs()
{
    // A missing preference gives 300 ms. A stored one is held within 100 to 1000, so 50 becomes
    // 100 and 5000 becomes 1000.
    int32_t click = 300;
    if (HasPref(kPkg, "TimeClick2MS"))
        click = std::clamp(GetPrefINT(kPkg, "TimeClick2MS"), 100, 1000);
    PutTimeClick2(click);

    const double snap = HasPref(kPkg, "SnapSize") ? GetPrefREAL(kPkg, "SnapSize") : 1.0;
    SetCommonSnapSize(snap);

    if (HasPref(kPkg, "HelpTextSize")) ZrSetToolTipSize(GetPrefSTR(kPkg, "HelpTextSize"));
    if (HasPref(kPkg, "HelpTextSpeed")) ZrSetToolTipSpeed(GetPrefSTR(kPkg, "HelpTextSpeed"));

    // Holds 63 characters and the terminator; a longer name is cut. An empty preference becomes
    // "default", the same name LoadConventions falls back to.
    char language[64];
    snprintf(language, sizeof language, "%s", GetPrefSTR(kPkg, "Language"));
    if (!language[0]) snprintf(language, sizeof language, "default");
    SetRsLanguage(language);
    LoadConventions(language);

    // Comes after the language settings are loaded, so a stored unit has the last word. Zero or
    // less leaves the unit in force untouched.
    const int32_t unit = GetPrefINT(kPkg, GetDistUnitPrefName());
    if (unit > 0) SetDistUnit(unit);

    SetCountPrice(GetPrefINT(kPkg, "CountPrice"));
    PutCustomSaveOpen(GetPrefINT(kPkg, "CustomSaveOpen"));
    ApplyToolboxAutoHide(GetPrefINT(kPkg, "AutoHideToolbox"));
    // The preference is stored in the negative, so NoCompress 1 calls the hook with 0. Without a
    // stored value the hook's owner keeps its own state.
    if (HasPref(kPkg, "NoCompress") && gHooks.SetDrawingCompression)
        gHooks.SetDrawingCompression(!GetPrefINT(kPkg, "NoCompress"));
    const int32_t flat =
        HasPref(kPkg, "ToolboxFlatStyle") ? GetPrefINT(kPkg, "ToolboxFlatStyle") : 1;
    return SetToolboxFlatStyle(flat);
}

int32_t SaveCommonPrefs()
{
    PutPrefINT(kPkg, "TimeClick2MS", GetTimeClick2());
    char text[32];
    // %g keeps six significant digits: 1.0 is stored as "1" and 0.1234567 as "0.123457".
    snprintf(text, sizeof text, "%g", GetCommonSnapSize());
    PutPrefSTR(kPkg, "SnapSize", text);
    const char* size = ZrToolTipSizeName();
    const char* speed = ZrToolTipSpeedName();
    PutPrefSTR(kPkg, "HelpTextSize", size ? size : "");
    PutPrefSTR(kPkg, "HelpTextSpeed", speed ? speed : "");
    PutPrefSTR(kPkg, "Language", GetRsLanguage());
    PutPrefINT(kPkg, GetDistUnitPrefName(), GetDistUnit());
    PutPrefINT(kPkg, "CountPrice", IsPriceCounted());
    PutPrefINT(kPkg, "CustomSaveOpen", GetCustomSaveOpen());
    PutPrefINT(kPkg, "AutoHideToolbox", GetAutoHideToolbox());
    // Drawings are always compressed; the setting only remembers a wish.
    const int32_t compressed = gHooks.IsDrawingCompressed ? gHooks.IsDrawingCompressed() : 1;
    PutPrefINT(kPkg, "NoCompress", compressed ? 0 : 1);
    PutPrefINT(kPkg, "ToolboxFlatStyle", GetToolboxFlatStyle());
    return SavePrefs();
}

void AddControlPanelLanguage(const char* labelKey, const char* language)
{
    if (!gLanguages) {
        gLanguages = NewStrPSeq(4);
        // Registered only when the sequence is created, so adding more languages does not add more
        // quit callbacks.
        PutQuitCallback(&FreeLanguagesAtExit);
    }
    AppendStrPSeq(gLanguages, labelKey ? labelKey : "", strdup(language ? language : ""));
}

// Frees the names but keeps the emptied sequence, so a pointer from GetControlPanelLanguages stays
// valid across a refill while the names read from it do not.
void ClearControlPanelLanguages()
{
    if (!gLanguages) return;
    for (int i = 0; i < CountSeq(gLanguages); ++i) free(GetStrPSeq(gLanguages, i)->value);
    ClearStrPSeq(gLanguages);
}

strpseq* GetControlPanelLanguages() { return gLanguages; }

void OfferStandardLanguages()
{
    static const char* const kLanguages[][2] = {
        {"AmericanEnglish", "default"},
        {"English", "english"},
        {"Swedish", "swedish"},
        {"Finnish", "finnish"},
        {"Danish", "danish"},
        {"Norwegian", "norweg"},
        {"German", "german"},
        {"French", "french"},
        {"Spanish", "spanish"},
        {"Estonian", "estonian"},
        {"Polish", "polish"},
        {"Portuguese", "portuguese"},
        {"Dutch", "dutch"},
        {"Hungarian", "hungarian"},
        {"Italian", "italian"},
        {"Russian", "russian"},
        {"Czech", "czech"},
    };
    ClearControlPanelLanguages();
    for (const auto& pair : kLanguages) AddControlPanelLanguage(pair[0], pair[1]);
    RefillLanguageLists();
}

void RefillLanguageLists()
{
    gRefilling = 1;
    FillLists("ControlPanel", "LanguageDropList", "DistUnitDropList");
    FillLists("TabbedControlPanel", "LanguageDropDownList", "DistUnitDropDownList");
    gRefilling = 0;
}

int32_t IsRefillingLanguageLists() { return gRefilling; }

void LoadControlPanelTexts()
{
    // A key that comes back unchanged is taken to mean that its text is not loaded, so once the
    // label resolves, further calls load nothing.
    if (strcmp(GetRs(kPkg, "ControlPanelLabel"), "ControlPanelLabel") == 0)
        LoadResFileIn(GetHomeDir(), "/res/draw/cpanel.res", 0);
}

void OfferMainPkgLanguages()
{
    // The package gets the first chance to fill the list. The check has to follow this call, since
    // it looks at what the package left there.
    SetPkgLanguages(GetMainPkgName());
    if (!gLanguages || CountSeq(gLanguages) == 0) OfferStandardLanguages();
}

void ReloadForChangedPrefs(int* reloadDue, int* languageChanged, int* unitChanged)
{
    // While no reload is due or a test runs, all three flags stay as they are, so a pending change
    // is not lost. Each flag is cleared before the call it triggers, so a nested call does not
    // repeat the same work.
    if (!*reloadDue || IsAutoTestRunning()) return;
    *reloadDue = 0;
    ReloadUserInterface();
    if (*languageChanged) {
        *languageChanged = 0;
        NotifyPkgsLanguage();
    }
    if (*unitChanged) {
        *unitChanged = 0;
        NotifyPkgsDistUnit();
    }
}
