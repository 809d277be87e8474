// The common control-panel preferences of "ZR": language, length unit, snap size, tooltip size
// and delay, double-click time, price counting and the toolbox flags. ApplyCommonPrefs reads them
// all and puts them into effect; SaveCommonPrefs writes them back and saves pref.dat. Also the
// names of the length-unit kinds and the languages the panels offer.
#pragma once

#include <cstdint>

struct strpseq;

// What the object model, the drawing window and the status bar offer; registered by them.
// Unset: the snap size is kept here until its owner registers, drawings are compressed, the
// price is not touched.
struct CommonPrefHooks {
    double (*GetSnapSize)();
    void (*SetSnapSize)(double size);
    int32_t (*IsDrawingCompressed)();
    void (*SetDrawingCompression)(int32_t on);
    void (*InvalidatePrice)();
    void (*SetPriceStatusText)(const char* text);
};
void SetCommonPrefHooks(const CommonPrefHooks& hooks);
const CommonPrefHooks& GetCommonPrefHooks();

// The snap size through its owner, or the one kept here while the object model is not there.
double GetCommonSnapSize();
void SetCommonSnapSize(double size);

int32_t ApplyCommonPrefs();
// After settings are applied: a change of language, unit or user level rebuilds the user
// interface (not while an automatic test runs), then the packages are told of a changed language
// or unit. The flags are cleared as they are handled.
void ReloadForChangedPrefs(int* reloadDue, int* languageChanged, int* unitChanged);
int32_t SaveCommonPrefs();
void SetCountPrice(int32_t flag);

const char* DistUnitName(int32_t kind);
int32_t DistUnitKind(const char* name);

// The languages offered: pairs of a label key of "ZR" and a language name (value, owned copy).
void AddControlPanelLanguage(const char* labelKey, const char* language);
void ClearControlPanelLanguages();
strpseq* GetControlPanelLanguages();
// The list of the package base class's language slot: clears, adds the standard languages and
// refills the lists on screen.
void OfferStandardLanguages();
// The main product package offers its languages (its language slot); without one the package
// base class's standard list is offered.
void OfferMainPkgLanguages();
// Fills the language and unit drop-downs of the panel on screen: the offered languages whose
// texts are installed (and the current one), the current language and unit selected.
void RefillLanguageLists();
// 1 while RefillLanguageLists sets the drop-downs (their hooks then do nothing).
int32_t IsRefillingLanguageLists();
// Loads the panels' texts (res/draw/cpanel.res) unless they are there.
void LoadControlPanelTexts();
// The unit stored for a language; otherwise when none is (the unit the panel shows: a language
// chosen for the first time keeps the user's unit).
const char* StoredDistUnitName(const char* language, const char* otherwise);
