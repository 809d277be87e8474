// The print settings of the current drawing, kept on the StdCommon package object: what is
// printed (drawing, material list, quotation information), the print area, copies, the scale,
// the logo files, the drawn-by and put-together-by names and the print language. They get their
// start values when the package starts, the user's preferences on every new drawing, travel in
// the drawing's StdCommon section and go back to the preferences when the user prints.
#pragma once

#include <cstdint>
#include <string>

// "%s/res/logos/velklogo_cmyk.bmp" under the installation folder.
std::string GetDefaultLogoFile();

// The start values, once when the package starts.
void InitPrintSettings();
// A new drawing: each preference-backed setting from its preference, or its default.
void GetPrintSettingsPrefs();
// Writes the ten preference-backed settings and the preference file; the file's result.
int32_t PutPrintSettingsPrefs();

// The block of the drawing file: always all fourteen fields; a logo file inside the installation
// folder is written as "$ZR_HOME/..." and read back under the installation that reads it.
void SavePrintSettings();
// Reads the fields the file's version holds (quotation and list logo flag above 428, total price
// above 430, drawing logo and both files from 451); the others keep their values. A value missing
// or of another kind answers 0 and changes nothing. Copies are kept within 1 to 50, a scale at 0
// or above.
int32_t LoadPrintSettings();

// The print language for the time of a printout: switched to (when given and not the current
// one) and the current language again when the printout ends, by whatever way.
class PrintLanguage {
public:
    explicit PrintLanguage(const char* language);
    ~PrintLanguage();
    PrintLanguage(const PrintLanguage&) = delete;
    PrintLanguage& operator=(const PrintLanguage&) = delete;

private:
    std::string previous_;
    bool switched_ = false;
};
