// The render settings and their three drawing-file blocks.
#include "std/common/t3d/camera/camera.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/binload.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/binstr.h"
#include "std/common/t3d/camera/height3d.h"

// Holds two live records, the scene environment and the render settings, and moves them between
// defaults, preferences, drawing files and snapshots. The getters and setters work straight on the
// live records and write nothing to disk. A reset builds the defaults and can lay the preferences
// over them; the savers and block loaders trigger it when no reset has happened yet. Block loaders
// fill a local copy and install it after an error-free read, so a broken block leaves the live
// record alone. Floor and roof surfaces live in the kernel's default table, which is why
// environment snapshots and loads handle them separately.
ZR_SOURCE_NAME("std/common/t3d/camera/camera");

namespace {

constexpr const char* kPkg = "StdCommon";

// Copied by plain assignment, which copies the surfaces pointer but not the table. There is no
// destructor, so the functions that replace or clear a record have to free the table themselves;
// the snapshot is the one record that owns one.
struct CameraEnv {
    // Set by ResetCameraEnv and read by EnsureEnv; a blank record has it false.
    bool initialised = false;
    int32_t hasFloor = 0, hasRoof = 0, roofAdd = 0;
    double roofH = 0, extend = 0;
    std::string bg, bgImagePath;
    int32_t bgImageCenter = 0;
    rgb bgRGB = 0;
    std::string fg, fgColor, fgScatteringType;
    double fgDistance = 0, fgHeight = 0, fgScatteringDensity = 0;
    int32_t fgIgnoreBg = 0;
    SurfaceTable* surfaces = nullptr;  // a snapshot's own copy; the live table is the kernel's
    int32_t ambientLightOn = 0;
    // Kept on the renderer's scale, not the slider's; SliderToBrightness and its inverse convert
    // between them.
    double ambientBrightness = 0;
    std::string ambientColor;
    rgb ambientRGB = 0;
    int32_t helpLightsOn = 0;
};

// Holds values and strings but no pointers, so an assignment is a full copy and snapshots need no
// extra care.
struct RenderSettings {
    bool initialised = false;
    std::string paperSize, paperOrientation, renderMode, currentSketch;
    int32_t paperDpi = 0, customPaperWidth = 0, customPaperHeight = 0;
    int32_t fullScreen = 0, smallScreen = 0, customScreen = 0, preserveAspectRatio = 0;
    int32_t customScreenWidth = 0, customScreenHeight = 0;
    int32_t transparent = 0, orthographic = 0, initialWire = 0, print = 0;
    int32_t depthOfField = 0, flare = 0, toneMapping = 0;
    double aperture = 0;
    int32_t qtvrOpenWidth = 0, qtvrOpenHeight = 0, qtvrPanFrames = 0, qtvrTiltFrames = 0;
    double qtvrPanMin = 0, qtvrPanMax = 0, qtvrTiltMin = 0, qtvrTiltMax = 0;
    std::string qtvrPath, qtvrCopyright, qtvrInfo, qtvrCredit;
    RectValue cameraWindow {}, previewWindow {};
};

// The live records and one snapshot each: a second snapshot replaces the first, so snapshots do
// not nest.
CameraEnv gEnv, gEnvSnapshot;
RenderSettings gSettings, gSettingsSnapshot;

// Slider 250 is brightness 0 and 125 steps make 1: 600 gives 2.8 and 1015 gives 6.12. Positions
// below 250 give negative values.
double SliderToBrightness(int32_t v) { return (v - 250) / 125.0; }
// The inverse: 2.8 * 125 + 250 gives 600. Rounding matters, because a product a hair below a whole
// number would otherwise lose a step at each save and load.
int32_t BrightnessToSlider(double b) { return RoundToInt(b * 125 + 250); }

// Takes the colour from the low three bytes and keeps the top byte of the old word: 0x03000000
// with 0xAA112233 gives 0x03112233.
rgb WithLow24(rgb word, rgb colour) { return (word & 0xFF000000u) | (colour & 0x00FFFFFFu); }

rgb PrefRgb(const char* prefix)
{
    char r[64], g[64], b[64];
    mSafeSPrintf(r, "%s_R", prefix);
    mSafeSPrintf(g, "%s_G", prefix);
    mSafeSPrintf(b, "%s_B", prefix);
    // The red part stands for the whole colour: without it, index colour 3 is returned, the same
    // one the reset uses for the background.
    if (!HasPref(kPkg, r)) return GetIndexColor(3);
    // The masks keep a damaged preference within a byte: 256 becomes 0 and -1 becomes 255.
    return MakeRgb(GetPrefINT(kPkg, r) & 0xFF, GetPrefINT(kPkg, g) & 0xFF,
                   GetPrefINT(kPkg, b) & 0xFF);
}

// Writes the three parts under the suffixes that PrefRgb reads; the top byte of the colour word is
// not stored.
void PutPrefRgb(const char* prefix, rgb colour)
{
    char name[64];
    mSafeSPrintf(name, "%s_R", prefix);
    PutPrefINT(kPkg, name, GetRgbRed(colour));
    mSafeSPrintf(name, "%s_G", prefix);
    PutPrefINT(kPkg, name, GetRgbGreen(colour));
    mSafeSPrintf(name, "%s_B", prefix);
    PutPrefINT(kPkg, name, GetRgbBlue(colour));
}

// A stored empty text counts as absent: an empty foreground kind saved earlier comes back as
// "None".
std::string PrefText(const char* name, const char* whenEmpty)
{
    const char* text = GetPrefSTR(kPkg, name);
    return *text ? text : whenEmpty;
}

// Unlike PrefText, tells a stored zero from a missing value: a stored 0 is returned and does not
// fall back.
double PrefReal(const char* name, double absent)
{
    return HasPref(kPkg, name) ? GetPrefREAL(kPkg, name) : absent;
}

int32_t PrefInt(const char* name, int32_t absent)
{
    return HasPref(kPkg, name) ? GetPrefINT(kPkg, name) : absent;
}

// The floor and roof surfaces: the surface system's default table, which its dialogs edit when
// no object is chosen, made when the process has none.
void InitCameraEnvSurfaces() { GetDefaultSurfaceTable(); }

// A file on this machine's own drives: no share (two leading slashes), no device path and no
// device name ("CON", "COM1.jpg") in any part, and one that can be opened.
bool IsLocalImageFile(const std::string& path)
{
    // An embedded NUL is refused because c_str() would end there, and the file opened would not be
    // the path that was checked.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    auto slash = [](char c) { return c == '/' || c == '\\'; };
    if (path.size() >= 2 && slash(path[0]) && slash(path[1])) return false;
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    size_t start = 0;
    // The bound is inclusive so that the part after the last slash is looked at too. "C:/CON.txt"
    // splits into "C:" and "CON.txt"; the second is cut to "CON" and refused. A trailing slash
    // merely yields an empty part.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !slash(path[end])) end++;
        std::string part = path.substr(start, end - start);
        // Cut at the first dot, not the last, since a device name counts whatever follows it:
        // "COM1.a.jpg" is compared as "COM1".
        const size_t dot = part.find('.');
        if (dot != std::string::npos) part.resize(dot);
        while (!part.empty() && (part.back() == ' ' || part.back() == ':')) part.pop_back();
        // The cast to unsigned char is needed: toupper is undefined for the negative values that
        // accented letters have where char is signed.
        for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const char* device : kDevices)
            if (part == device) return false;
        // Matches COM and LPT followed by exactly one digit; "COM10" has five characters and
        // passes as an ordinary name.
        if (part.size() == 4 &&
            (part.compare(0, 3, "COM") == 0 || part.compare(0, 3, "LPT") == 0) && part[3] >= '0' &&
            part[3] <= '9')
            return false;
        start = end + 1;
    }
    // The disk is touched last, after the tests on the text alone have passed.
    return FileExists(path.c_str()) && CanReadFile(path.c_str());
}

// Called by the preference saver and the block functions. The plain getters do not call it, so
// before the first reset they return the blank record's values.
void EnsureEnv()
{
    if (!gEnv.initialised) ResetCameraEnv(1);
}

void EnsureSettings()
{
    if (!gSettings.initialised) ResetCameraSettings(1);
}

// Exact, case-sensitive names; an unknown one keeps the previous colour.
rgb AmbientOfName(const std::string& name, rgb previous)
{
    static const struct {
        const char* name;
        int index;
    } kColours[] = {{"White", 3}, {"Red", 4}, {"Green", 5}, {"Blue", 6}, {"Yellow", 7}};
    for (const auto& c : kColours)
        if (name == c.name) return GetIndexColor(c.index);
    return previous;
}

// Writes up to the first NUL, as the text passes through a C string.
void PutStdStr(const std::string& text) { BinPutStr(text.c_str()); }

// Three integers in the order red, green, blue, which GetRgbInts must follow. The top byte is not
// written.
void PutRgbInts(rgb colour)
{
    BinPutInt(GetRgbRed(colour));
    BinPutInt(GetRgbGreen(colour));
    BinPutInt(GetRgbBlue(colour));
}

rgb GetRgbInts(rgb previous)
{
    // Declarators in one declaration are evaluated from left to right, so the reads follow the
    // file's order. As arguments of MakeRgb, the three calls would have no fixed order.
    const int32_t r = BinGetInt(), g = BinGetInt(), b = BinGetInt();
    // The top byte comes from the colour already in memory, as the file does not carry it.
    return WithLow24(previous, MakeRgb(r & 0xFF, g & 0xFF, b & 0xFF));
}

}  // namespace

// ---- Scene environment ----

void ResetCameraEnv(int32_t flag)
{
    // LoadCameraEnvPrefs writes into this same record, so the defaults below have to be in place
    // before it runs.
    gEnv.initialised = true;
    gEnv.hasFloor = 0;
    gEnv.hasRoof = 0;
    gEnv.roofAdd = 1;
    gEnv.roofH = 0.0;
    gEnv.extend = 1.0;
    gEnv.bg = "White";
    gEnv.bgImagePath.clear();
    gEnv.bgRGB = GetIndexColor(3);
    gEnv.fg = "None";
    gEnv.fgColor = "White";
    gEnv.fgScatteringType = "Normal";
    gEnv.fgScatteringDensity = 0.3;
    gEnv.fgDistance = 1000.0;
    gEnv.fgHeight = 2.0;
    gEnv.fgIgnoreBg = 0;
    gEnv.helpLightsOn = 1;
    // Sees to it that a surface table exists; surfaces already in it are not reset with the other
    // values.
    InitCameraEnvSurfaces();
    gEnv.ambientColor = "White";
    gEnv.ambientBrightness = SliderToBrightness(600);
    // With another flag the built-in defaults stay and the preferences are not consulted.
    if (flag == 1) LoadCameraEnvPrefs();
}

// The first five values fall back on what the record holds, the others on fixed defaults. It does
// not set the initialised flag, so ResetCameraEnv is the normal way in.
void LoadCameraEnvPrefs()
{
    // Only what is stored: on a first start the defaults (a roof above the scene, planes reaching
    // 1 m beyond it) hold rather than zeros.
    gEnv.hasFloor = PrefInt("CameraEnvHasFloor", gEnv.hasFloor);
    gEnv.hasRoof = PrefInt("CameraEnvHasRoof", gEnv.hasRoof);
    gEnv.roofAdd = PrefInt("CameraEnvRoofAdd", gEnv.roofAdd);
    gEnv.extend = PrefReal("CameraEnvExtend", gEnv.extend);
    gEnv.roofH = PrefReal("CameraEnvRoofH", gEnv.roofH);
    gEnv.bg = PrefText("CameraEnvBg", "White");
    gEnv.bgRGB = PrefRgb("CameraEnvBgRGB");
    gEnv.fg = PrefText("CameraEnvFg", "None");
    gEnv.fgColor = PrefText("CameraEnvFgColor", "White");
    gEnv.fgDistance = PrefReal("CameraEnvFgDistance", 1000.0);
    gEnv.fgHeight = PrefReal("CameraEnvFgHeight", 2.0);
    gEnv.fgIgnoreBg = PrefInt("CameraEnvFgIgnoreBg", 0);
    gEnv.fgScatteringDensity = PrefReal("CameraEnvFgScatteringDensity", 0.3);
    gEnv.fgScatteringType = PrefText("CameraEnvFgScatteringType", "Normal");
    // The preference holds slider units. When it is absent, the configuration group decides
    // between 1015, brightness 6.12, and 600, brightness 2.8.
    gEnv.ambientBrightness = SliderToBrightness(
        PrefInt("CameraEnvAmbientBrightness", IsConfigGroup("QuorvelGroup") ? 1015 : 600));
    gEnv.ambientLightOn = PrefInt("CameraEnvAmbientLightOn", 1);
    gEnv.ambientColor = PrefText("CameraEnvAmbientColor", "White");
    gEnv.ambientRGB = PrefRgb("CameraEnvAmbientRGB");
    gEnv.helpLightsOn = PrefInt("CameraEnvHelpLightsOn", 1);
}

int32_t SaveCameraEnvPrefs()
{
    // Without this, a save before the first reset would overwrite the user's preferences with the
    // zeros of a blank record.
    EnsureEnv();
    PutPrefINT(kPkg, "CameraEnvRoofAdd", gEnv.roofAdd);
    PutPrefREAL(kPkg, "CameraEnvRoofH", gEnv.roofH);
    PutPrefINT(kPkg, "CameraEnvHasRoof", gEnv.hasRoof);
    PutPrefINT(kPkg, "CameraEnvHasFloor", gEnv.hasFloor);
    PutPrefREAL(kPkg, "CameraEnvExtend", gEnv.extend);
    PutPrefSTR(kPkg, "CameraEnvBg", gEnv.bg.c_str());
    PutPrefRgb("CameraEnvBgRGB", gEnv.bgRGB);
    PutPrefSTR(kPkg, "CameraEnvFg", gEnv.fg.c_str());
    PutPrefREAL(kPkg, "CameraEnvFgDistance", gEnv.fgDistance);
    PutPrefREAL(kPkg, "CameraEnvFgHeight", gEnv.fgHeight);
    PutPrefSTR(kPkg, "CameraEnvFgColor", gEnv.fgColor.c_str());
    PutPrefINT(kPkg, "CameraEnvFgIgnoreBg", gEnv.fgIgnoreBg);
    PutPrefSTR(kPkg, "CameraEnvFgScatteringType", gEnv.fgScatteringType.c_str());
    PutPrefREAL(kPkg, "CameraEnvFgScatteringDensity", gEnv.fgScatteringDensity);
    // Stored as a slider position, as the loader expects: brightness 2.8 is written as 600.
    // Writing the brightness itself would be read back as a slider near zero.
    PutPrefINT(kPkg, "CameraEnvAmbientBrightness", GetCameraEnvAmbientSlider());
    PutPrefINT(kPkg, "CameraEnvAmbientLightOn", gEnv.ambientLightOn);
    PutPrefSTR(kPkg, "CameraEnvAmbientColor", gEnv.ambientColor.c_str());
    PutPrefRgb("CameraEnvAmbientRGB", gEnv.ambientRGB);
    PutPrefINT(kPkg, "CameraEnvHelpLightsOn", gEnv.helpLightsOn);
    return SavePrefs();
}

int32_t IsCameraEnvInitialised() { return gEnv.initialised ? 1 : 0; }

int32_t GetCameraEnvHasFloor() { return gEnv.hasFloor; }
// Like the other setters, changes the live record only; SaveCameraEnvPrefs or a drawing save makes
// the change last.
void PutCameraEnvHasFloor(int32_t on) { gEnv.hasFloor = on; }
int32_t GetCameraEnvHasRoof() { return gEnv.hasRoof; }
void PutCameraEnvHasRoof(int32_t on) { gEnv.hasRoof = on; }

// The height is optional: a null pointer asks just for the add flag.
int32_t GetCameraEnvRoof(double* height)
{
    if (height) *height = gEnv.roofH;
    return gEnv.roofAdd;
}

void PutCameraEnvRoof(int32_t add, double height)
{
    gEnv.roofAdd = add;
    gEnv.roofH = height;
}

double GetCameraEnvExtend() { return gEnv.extend; }
void PutCameraEnvExtend(double extend) { gEnv.extend = extend; }
// The pointer leads into the live record, as with the other text getters here, so a later put,
// reset, load or restore may leave it dangling. Copy the text to keep it.
const char* GetCameraEnvBg() { return gEnv.bg.c_str(); }
// Null is stored as empty text, because assigning a null pointer to a std::string is undefined.
void PutCameraEnvBg(const char* kind) { gEnv.bg = kind ? kind : ""; }
rgb GetCameraEnvBgRGB() { return gEnv.bgRGB; }
// Replaces the three colour bytes and keeps the top byte of the stored word.
void PutCameraEnvBgRGB(rgb colour) { gEnv.bgRGB = WithLow24(gEnv.bgRGB, colour); }

const char* GetCameraEnvBgImagePath()
{
    // A drawing may come from anyone: its path is opened only when it names a local file.
    if (IsLocalImageFile(gEnv.bgImagePath)) return gEnv.bgImagePath.c_str();
    // Used when the drawing's path is empty or refused: the user's own background image from the
    // preferences. The stored path stays as it is, so saving the drawing writes it back unchanged.
    return GetPrefSTR(kPkg, "CameraBGImagePath");
}

// Stored without a check; the test happens at each read, since a file may appear or vanish in
// between.
void PutCameraEnvBgImagePath(const char* path) { gEnv.bgImagePath = path ? path : ""; }
int32_t GetCameraEnvBgImageCenter() { return gEnv.bgImageCenter; }
void PutCameraEnvBgImageCenter(int32_t on) { gEnv.bgImageCenter = on; }
const char* GetCameraEnvFg() { return gEnv.fg.c_str(); }
void PutCameraEnvFg(const char* kind) { gEnv.fg = kind ? kind : ""; }
double GetCameraEnvFgDistance() { return gEnv.fgDistance; }
void PutCameraEnvFgDistance(double distance) { gEnv.fgDistance = distance; }
double GetCameraEnvFgHeight() { return gEnv.fgHeight; }
void PutCameraEnvFgHeight(double height) { gEnv.fgHeight = height; }
const char* GetCameraEnvFgColor() { return gEnv.fgColor.c_str(); }
void PutCameraEnvFgColor(const char* colour) { gEnv.fgColor = colour ? colour : ""; }
int32_t GetCameraEnvFgIgnoreBg() { return gEnv.fgIgnoreBg; }
void PutCameraEnvFgIgnoreBg(int32_t on) { gEnv.fgIgnoreBg = on; }
const char* GetCameraEnvFgScatteringType() { return gEnv.fgScatteringType.c_str(); }
void PutCameraEnvFgScatteringType(const char* type) { gEnv.fgScatteringType = type ? type : ""; }
double GetCameraEnvFgScatteringDensity() { return gEnv.fgScatteringDensity; }
void PutCameraEnvFgScatteringDensity(double density) { gEnv.fgScatteringDensity = density; }
SurfaceTable* GetCameraEnvSurfaces() { return GetDefaultSurfaceTable(); }

// Callers below delete their own table after this call, so go on with the returned live table, not
// with the one passed in.
SurfaceTable* PutCameraEnvSurfaces(const SurfaceTable* table)
{
    SetDefaultSurfaceTable(table);
    return GetDefaultSurfaceTable();
}

// Rounds to the nearest position, so a slider value put in comes back the same.
int32_t GetCameraEnvAmbientSlider() { return BrightnessToSlider(gEnv.ambientBrightness); }
void PutCameraEnvAmbientSlider(int32_t slider)
{
    gEnv.ambientBrightness = SliderToBrightness(slider);
}
double GetCameraEnvAmbientBrightness() { return gEnv.ambientBrightness; }
int32_t GetCameraEnvAmbientLightOn() { return gEnv.ambientLightOn; }
void PutCameraEnvAmbientLightOn(int32_t on) { gEnv.ambientLightOn = on; }
const char* GetCameraEnvAmbientColor() { return gEnv.ambientColor.c_str(); }
void PutCameraEnvAmbientColor(const char* name) { gEnv.ambientColor = name ? name : ""; }
rgb GetCameraEnvAmbientRGB() { return gEnv.ambientRGB; }
void PutCameraEnvAmbientRGB(rgb colour) { gEnv.ambientRGB = WithLow24(gEnv.ambientRGB, colour); }
int32_t GetCameraEnvHelpLightsOn() { return gEnv.helpLightsOn; }
void PutCameraEnvHelpLightsOn(int32_t on) { gEnv.helpLightsOn = on; }

// ---- Render settings ----

void ResetCameraSettings(int32_t flag)
{
    // Starts from a fresh record and not from the live one, so what is not named below returns to
    // zero or empty, the remembered window places included.
    RenderSettings s;
    s.initialised = true;
    s.paperSize = "A4";
    s.paperOrientation = "Landscape";
    s.paperDpi = 100;
    s.customPaperWidth = 320;
    s.customPaperHeight = 200;
    s.renderMode = "HiddenLines";
    s.smallScreen = 1;
    s.preserveAspectRatio = 1;
    s.customScreenWidth = 320;
    s.customScreenHeight = 200;
    s.aperture = 5.6;
    s.qtvrOpenWidth = 320;
    s.qtvrOpenHeight = 240;
    s.qtvrPanMax = 360.0;
    s.qtvrPanFrames = 36;
    s.qtvrTiltMax = 90.0;
    s.qtvrTiltFrames = 20;
    char path[260];
    // The default movie goes into the user's data directory, under the name movie.mov.
    mSafeSPrintf(path, "%s/%s.mov", GetUserDataDir(), "movie");
    s.qtvrPath = path;
    // Must precede the preference load, which edits the live record in place.
    gSettings = s;
    if (flag == 1) LoadCameraSettingsPrefs();
}

void LoadCameraSettingsPrefs()
{
    // The paper size serves as the mark that settings were ever saved. Without it nothing further
    // is read, the 3D height limits included, and the defaults stand.
    const char* paper = GetPrefSTR(kPkg, "CameraPaperSize");
    if (!*paper) return;
    RenderSettings& s = gSettings;
    // From here most values are taken without asking whether they are stored; those added with a
    // HasPref test keep the record's value when absent.
    s.paperSize = paper;
    s.paperOrientation = GetPrefSTR(kPkg, "CameraPaperOrientation");
    s.paperDpi = GetPrefINT(kPkg, "CameraPaperDpi");
    s.customPaperWidth = GetPrefINT(kPkg, "CameraCustomPaperSizeWidth");
    s.customPaperHeight = GetPrefINT(kPkg, "CameraCustomPaperSizeHeight");
    s.renderMode = GetPrefSTR(kPkg, "CameraRender");
    s.fullScreen = GetPrefINT(kPkg, "CameraFullScreen");
    s.smallScreen = GetPrefINT(kPkg, "CameraSmallScreen");
    s.customScreen = GetPrefINT(kPkg, "CameraCustomScreen");
    s.preserveAspectRatio = GetPrefINT(kPkg, "CameraPreserveAspectRatio");
    // The custom screen is held to at least 64 by 64 when read: a stored 0 becomes 64. The setter
    // has no such lower limit.
    s.customScreenWidth = std::max(GetPrefINT(kPkg, "CameraCustomScreenWidth"), 64);
    s.customScreenHeight = std::max(GetPrefINT(kPkg, "CameraCustomScreenHeight"), 64);
    s.transparent = GetPrefINT(kPkg, "CameraTransparent");
    s.orthographic = GetPrefINT(kPkg, "CameraOrthographic");
    s.initialWire = GetPrefINT(kPkg, "CameraInitialWire");
    s.print = GetPrefINT(kPkg, "CameraPrint");
    s.depthOfField = GetPrefINT(kPkg, "CameraPostprocessDepthOfField");
    // Keeps the default of 5.6 when no aperture was stored, where a plain read would replace it.
    if (HasPref(kPkg, "CameraPostprocessAperture"))
        s.aperture = GetPrefREAL(kPkg, "CameraPostprocessAperture");
    s.flare = GetPrefINT(kPkg, "CameraPostprocessFlare");
    s.toneMapping = GetPrefINT(kPkg, "CameraPostprocessToneMapping");
    if (HasPref(kPkg, "CameraCurrentSketch"))
        s.currentSketch = GetPrefSTR(kPkg, "CameraCurrentSketch");
    s.qtvrOpenWidth = GetPrefINT(kPkg, "CameraQtvrOpenW");
    s.qtvrOpenHeight = GetPrefINT(kPkg, "CameraQtvrOpenH");
    s.qtvrPanMin = GetPrefREAL(kPkg, "CameraQtvrObjPmin");
    s.qtvrPanMax = GetPrefREAL(kPkg, "CameraQtvrObjPmax");
    s.qtvrPanFrames = GetPrefINT(kPkg, "CameraQtvrObjPframes");
    s.qtvrTiltMin = GetPrefREAL(kPkg, "CameraQtvrObjTmin");
    s.qtvrTiltMax = GetPrefREAL(kPkg, "CameraQtvrObjTmax");
    s.qtvrTiltFrames = GetPrefINT(kPkg, "CameraQtvrObjTframes");
    s.qtvrPath = GetPrefSTR(kPkg, "CameraQtvrPath");
    s.qtvrCopyright = GetPrefSTR(kPkg, "CameraQtvrCopyright");
    s.qtvrInfo = GetPrefSTR(kPkg, "CameraQtvrInfo");
    s.qtvrCredit = GetPrefSTR(kPkg, "CameraQtvrCredit");
    // With neither mode stored, the three flags are put into a definite state, small screen,
    // whatever the reads above returned.
    if (!HasPref(kPkg, "CameraFullScreen") && !HasPref(kPkg, "CameraSmallScreen")) {
        s.fullScreen = 0;
        s.smallScreen = 1;
        s.customScreen = 0;
    }
    // Position only; width and height of the window rectangles are not kept in the preferences.
    s.cameraWindow.x = GetPrefINT(kPkg, "CameraWindowPosCamera.x");
    s.cameraWindow.y = GetPrefINT(kPkg, "CameraWindowPosCamera.y");
    s.previewWindow.x = GetPrefINT(kPkg, "CameraWindowPosPreview.x");
    s.previewWindow.y = GetPrefINT(kPkg, "CameraWindowPosPreview.y");
    LoadHeight3DLimits();
}

int32_t SaveCameraSettingsPrefs()
{
    // Keeps a blank record from being written over the stored settings. An empty paper size would
    // also make the next load skip the rest.
    EnsureSettings();
    const RenderSettings& s = gSettings;
    // The key names must match those in LoadCameraSettingsPrefs letter for letter: a differing key
    // is not reported, the value is just not found again.
    PutPrefSTR(kPkg, "CameraPaperSize", s.paperSize.c_str());
    PutPrefSTR(kPkg, "CameraPaperOrientation", s.paperOrientation.c_str());
    PutPrefINT(kPkg, "CameraPaperDpi", s.paperDpi);
    PutPrefSTR(kPkg, "CameraRender", s.renderMode.c_str());
    PutPrefINT(kPkg, "CameraTransparent", s.transparent);
    PutPrefINT(kPkg, "CameraOrthographic", s.orthographic);
    PutPrefINT(kPkg, "CameraInitialWire", s.initialWire);
    PutPrefINT(kPkg, "CameraPrint", s.print);
    PutPrefINT(kPkg, "CameraFullScreen", s.fullScreen);
    PutPrefINT(kPkg, "CameraSmallScreen", s.smallScreen);
    PutPrefINT(kPkg, "CameraCustomScreen", s.customScreen);
    PutPrefINT(kPkg, "CameraPreserveAspectRatio", s.preserveAspectRatio);
    PutPrefINT(kPkg, "CameraCustomScreenWidth", s.customScreenWidth);
    PutPrefINT(kPkg, "CameraCustomScreenHeight", s.customScreenHeight);
    PutPrefINT(kPkg, "CameraCustomPaperSizeWidth", s.customPaperWidth);
    PutPrefINT(kPkg, "CameraCustomPaperSizeHeight", s.customPaperHeight);
    PutPrefINT(kPkg, "CameraQtvrOpenW", s.qtvrOpenWidth);
    PutPrefINT(kPkg, "CameraQtvrOpenH", s.qtvrOpenHeight);
    PutPrefREAL(kPkg, "CameraQtvrObjPmin", s.qtvrPanMin);
    PutPrefREAL(kPkg, "CameraQtvrObjPmax", s.qtvrPanMax);
    PutPrefINT(kPkg, "CameraQtvrObjPframes", s.qtvrPanFrames);
    PutPrefREAL(kPkg, "CameraQtvrObjTmin", s.qtvrTiltMin);
    PutPrefREAL(kPkg, "CameraQtvrObjTmax", s.qtvrTiltMax);
    PutPrefINT(kPkg, "CameraQtvrObjTframes", s.qtvrTiltFrames);
    PutPrefSTR(kPkg, "CameraQtvrPath", s.qtvrPath.c_str());
    PutPrefSTR(kPkg, "CameraQtvrCopyright", s.qtvrCopyright.c_str());
    PutPrefSTR(kPkg, "CameraQtvrInfo", s.qtvrInfo.c_str());
    PutPrefSTR(kPkg, "CameraQtvrCredit", s.qtvrCredit.c_str());
    // The coordinates are cut to whole pixels for the preference.
    PutPrefINT(kPkg, "CameraWindowPosCamera.x", static_cast<int>(s.cameraWindow.x));
    PutPrefINT(kPkg, "CameraWindowPosCamera.y", static_cast<int>(s.cameraWindow.y));
    PutPrefINT(kPkg, "CameraWindowPosPreview.x", static_cast<int>(s.previewWindow.x));
    PutPrefINT(kPkg, "CameraWindowPosPreview.y", static_cast<int>(s.previewWindow.y));
    PutPrefINT(kPkg, "CameraPostprocessDepthOfField", s.depthOfField);
    PutPrefREAL(kPkg, "CameraPostprocessAperture", s.aperture);
    PutPrefINT(kPkg, "CameraPostprocessFlare", s.flare);
    PutPrefINT(kPkg, "CameraPostprocessToneMapping", s.toneMapping);
    PutPrefSTR(kPkg, "CameraCurrentSketch", s.currentSketch.c_str());
    return SavePrefs();
}

// Tests that the three texts are filled, not that they are known values. BinLoadCameraSettings
// uses it to detect a block with a blank in one of them.
int32_t IsCameraSettingsValid()
{
    return !gSettings.paperSize.empty() && !gSettings.paperOrientation.empty() &&
                   !gSettings.renderMode.empty()
               ? 1
               : 0;
}

const char* GetCameraPaperSize() { return gSettings.paperSize.c_str(); }
void PutCameraPaperSize(const char* size) { gSettings.paperSize = size ? size : ""; }

void GetCameraCustomPaperSize(int32_t* width, int32_t* height)
{
    // A thumbnail is 64 by 64 whatever custom size is stored, and the stored size remains for a
    // later change to "Custom". Both pointers must be valid.
    const bool thumb = IsCameraThumbNail();
    *width = thumb ? 64 : gSettings.customPaperWidth;
    *height = thumb ? 64 : gSettings.customPaperHeight;
}

void PutCameraCustomPaperSize(int32_t width, int32_t height)
{
    // The sign is dropped: -320 is stored as 320. Zero is accepted.
    gSettings.customPaperWidth = std::abs(width);
    gSettings.customPaperHeight = std::abs(height);
}

const char* GetCameraPaperOrientation()
{
    // A custom size already states its width and height, so it reports a fixed orientation. The
    // stored choice is untouched and applies again once a named paper size is picked.
    return IsCameraPaperCustom() ? "Landscape" : gSettings.paperOrientation.c_str();
}

void PutCameraPaperOrientation(const char* orientation)
{
    gSettings.paperOrientation = orientation ? orientation : "";
}

int32_t GetCameraPaperDpi() { return gSettings.paperDpi; }
void PutCameraPaperDpi(int32_t dpi) { gSettings.paperDpi = dpi; }
const char* GetCameraRenderMode() { return gSettings.renderMode.c_str(); }
void PutCameraRenderMode(const char* mode) { gSettings.renderMode = mode ? mode : ""; }
int32_t IsCameraFullScreen() { return gSettings.fullScreen; }
int32_t IsCameraSmallScreen() { return gSettings.smallScreen; }
int32_t IsCameraCustomScreen() { return gSettings.customScreen; }

// Sets the three flags from one name, so at most one is on. Null or an unknown name turns all
// three off.
void PutCameraScreen(const char* name)
{
    const std::string n = name ? name : "";
    gSettings.fullScreen = n == "Full";
    gSettings.smallScreen = n == "Small";
    gSettings.customScreen = n == "Custom";
}

int32_t IsCameraPreserveAspectRatio() { return gSettings.preserveAspectRatio; }
void PutCameraPreserveAspectRatio(int32_t on) { gSettings.preserveAspectRatio = on; }

void GetCameraCustomScreenSize(int32_t* width, int32_t* height)
{
    *width = gSettings.customScreenWidth;
    *height = gSettings.customScreenHeight;
}

void PutCameraCustomScreenSize(int32_t width, int32_t height)
{
    gSettings.customScreenWidth = std::abs(width);
    gSettings.customScreenHeight = std::abs(height);
}

int32_t IsCameraTransparent() { return gSettings.transparent; }
void PutCameraTransparent(int32_t on) { gSettings.transparent = on; }

int32_t IsCameraOrthographic()
{
    // The preference gates the answer and not the stored value: with it off this returns 0, while
    // the flag still goes into preferences and drawings.
    return GetPrefINT(kPkg, "EnableCameraOrthographic") ? gSettings.orthographic : 0;
}

void PutCameraOrthographic(int32_t on) { gSettings.orthographic = on; }
void PutCameraInitialWire(int32_t on) { gSettings.initialWire = on; }
int32_t IsCameraDepthOfField() { return gSettings.depthOfField; }
void PutCameraDepthOfField(int32_t on) { gSettings.depthOfField = on; }
double GetCameraAperture() { return gSettings.aperture; }
void PutCameraAperture(double aperture) { gSettings.aperture = aperture; }
int32_t IsCameraFlare() { return gSettings.flare; }
// The value is cut toward zero, so 0.7 switches the effect off and 1.0 switches it on. Tone
// mapping below does the same.
void PutCameraFlare(double flare) { gSettings.flare = static_cast<int32_t>(flare); }
int32_t IsCameraToneMapping() { return gSettings.toneMapping; }
void PutCameraToneMapping(double toneMapping)
{
    gSettings.toneMapping = static_cast<int32_t>(toneMapping);
}
const char* GetCurrentSketchName() { return gSettings.currentSketch.c_str(); }
void PutCurrentSketchName(const char* name) { gSettings.currentSketch = name ? name : ""; }

// Width and height fall back separately: a stored 0 by 300 is reported as 320 by 300. The stored
// values are not corrected.
void GetQtvrOpenSize(int32_t* width, int32_t* height)
{
    *width = gSettings.qtvrOpenWidth > 0 ? gSettings.qtvrOpenWidth : 320;
    *height = gSettings.qtvrOpenHeight > 0 ? gSettings.qtvrOpenHeight : 240;
}

void PutQtvrOpenSize(int32_t width, int32_t height)
{
    gSettings.qtvrOpenWidth = width;
    gSettings.qtvrOpenHeight = height;
}

// Writes through all six pointers without a test, so none may be null.
void GetQtvrObjectRange(double* panMin, double* panMax, int32_t* panFrames, double* tiltMin,
                        double* tiltMax, int32_t* tiltFrames)
{
    *panMin = gSettings.qtvrPanMin;
    *panMax = gSettings.qtvrPanMax;
    *panFrames = gSettings.qtvrPanFrames;
    *tiltMin = gSettings.qtvrTiltMin;
    *tiltMax = gSettings.qtvrTiltMax;
    *tiltFrames = gSettings.qtvrTiltFrames;
}

// Takes the values as given; neither the order of minimum and maximum nor the frame counts are
// checked here.
void PutQtvrObjectRange(double panMin, double panMax, int32_t panFrames, double tiltMin,
                        double tiltMax, int32_t tiltFrames)
{
    gSettings.qtvrPanMin = panMin;
    gSettings.qtvrPanMax = panMax;
    gSettings.qtvrPanFrames = panFrames;
    gSettings.qtvrTiltMin = tiltMin;
    gSettings.qtvrTiltMax = tiltMax;
    gSettings.qtvrTiltFrames = tiltFrames;
}

const char* GetQtvrPath() { return gSettings.qtvrPath.c_str(); }
void PutQtvrPath(const char* path) { gSettings.qtvrPath = path ? path : ""; }
const char* GetQtvrCopyright() { return gSettings.qtvrCopyright.c_str(); }
void PutQtvrCopyright(const char* text) { gSettings.qtvrCopyright = text ? text : ""; }
const char* GetQtvrInfo() { return gSettings.qtvrInfo.c_str(); }
void PutQtvrInfo(const char* text) { gSettings.qtvrInfo = text ? text : ""; }
const char* GetQtvrCredit() { return gSettings.qtvrCredit.c_str(); }
void PutQtvrCredit(const char* text) { gSettings.qtvrCredit = text ? text : ""; }

// ---- Derived ----

int32_t IsCameraThumbNail() { return gSettings.paperSize == "ThumbNail" ? 1 : 0; }

// "ThumbNail" counts as custom, so its size comes from GetCameraCustomPaperSize and not from a
// paper size resource.
int32_t IsCameraPaperCustom()
{
    return gSettings.paperSize == "Custom" || gSettings.paperSize == "ThumbNail" ? 1 : 0;
}

// Gives the image size in pixels; custom sizes are already in pixels, named paper is converted
// from its measure and the dpi.
void ComputeRenderImageSize(int32_t* width, int32_t* height)
{
    if (IsCameraPaperCustom())
        GetCameraCustomPaperSize(width, height);
    else
        GetPaperImageSize(width, height);
}

void GetPaperImageSize(int32_t* width, int32_t* height)
{
    char key[200];
    // Paper "A4" looks up the resource "PaperSizeA4", whose text must be two numbers in
    // millimetres.
    mSafeSPrintf(key, "PaperSize%s", gSettings.paperSize.c_str());
    const char* text = GetRs(kPkg, key);
    double w = 0, h = 0;
    if (!text || std::sscanf(text, "%lg %lg", &w, &h) != 2) {
        ZR_ERROR("ERROR", "bad Resource paper size format");
        // Both are cleared because the scan may have filled the first before failing on the
        // second. The caller then receives 0 by 0 and must be ready for it.
        w = h = 0;
    }
    // Portrait swaps the two numbers as read. With "297 210" at 100 dpi the result is 1169 by 826
    // pixels for landscape and 826 by 1169 for portrait; fractions are cut off.
    if (std::string(GetCameraPaperOrientation()) == "Portrait") std::swap(w, h);
    *width = static_cast<int32_t>(w / 1000 / 0.0254 * gSettings.paperDpi);
    *height = static_cast<int32_t>(h / 1000 / 0.0254 * gSettings.paperDpi);
}

// ---- Window rectangles ----

namespace {

void Remember(ZrWidget window, RectValue* into)
{
    // Without a window the last remembered rectangle stays.
    if (window) ZrGetWindowRect(window, into);
}

void KeepOnScreen(ZrWidget window, RectValue* into)
{
    if (!window) return;
    RectValue r {};
    ZrGetWindowRect(window, &r);
    // Fitted before it is stored, so the remembered place is the corrected one. Only x and y are
    // taken over; the remembered width and height do not change.
    ZrFitRectToWorkArea(&r);
    into->x = r.x;
    into->y = r.y;
    ZrSetWidgetPos(window, r.x, r.y);
}

}  // namespace

void RememberCameraWindowRect(ZrWidget window) { Remember(window, &gSettings.cameraWindow); }
void RememberPreviewWindowRect(ZrWidget window) { Remember(window, &gSettings.previewWindow); }
// The caller receives a copy; changing it does not move the window or the remembered place.
void GetCameraWindowRect(RectValue* out) { *out = gSettings.cameraWindow; }
void GetPreviewWindowRect(RectValue* out) { *out = gSettings.previewWindow; }
void KeepCameraWindowOnScreen(ZrWidget window) { KeepOnScreen(window, &gSettings.cameraWindow); }
void KeepPreviewWindowOnScreen(ZrWidget window) { KeepOnScreen(window, &gSettings.previewWindow); }

int32_t IsCameraViewAnimated()
{
    // A missing preference means on, while a stored 0 switches it off. The aspect setting below
    // works alike.
    return HasPref("ZR", "AnimateCameraView") ? GetPrefINT("ZR", "AnimateCameraView") : 1;
}

int32_t IsCameraViewAspectKept()
{
    return HasPref("ZR", "CameraViewAspectRatio") ? GetPrefINT("ZR", "CameraViewAspectRatio") : 1;
}

// ---- Snapshots ----

void SnapshotCameraEnv()
{
    // Kept aside because the assignment below overwrites the pointer, and the earlier snapshot's
    // table would be lost without being freed.
    SurfaceTable* old = gEnvSnapshot.surfaces;
    gEnvSnapshot = gEnv;
    // A copy of its own, since later edits go into the live table itself and would otherwise
    // change the snapshot too.
    gEnvSnapshot.surfaces = CopySurfaceTable(GetDefaultSurfaceTable());
    DeleteSurfaceTable(old);
}

void RestoreCameraEnvSnapshot()
{
    // Needs a snapshot taken before: without one, the blank record is installed, and its cleared
    // flag makes the next EnsureEnv rebuild the defaults.
    SurfaceTable* kept = gEnvSnapshot.surfaces;
    gEnv = gEnvSnapshot;
    // The live record must not share the snapshot's pointer, because that table is deleted a few
    // lines below.
    gEnv.surfaces = nullptr;
    if (kept) PutCameraEnvSurfaces(kept);
    DeleteSurfaceTable(kept);
    // Drops the pointer to the deleted table, so a later snapshot or FreeCameraEnv does not delete
    // it a second time.
    gEnvSnapshot = CameraEnv {};
}

void SnapshotCameraSettings() { gSettingsSnapshot = gSettings; }

void RestoreCameraSettingsSnapshot()
{
    // The snapshot holds neither the movie values nor the window places.
    RenderSettings s = gSettingsSnapshot;
    // The snapshot was a copy of the whole record, so these members are put back from the live
    // one: movie settings and window places changed since then survive the restore. A new member
    // of that kind must be added to this list.
    s.qtvrOpenWidth = gSettings.qtvrOpenWidth;
    s.qtvrOpenHeight = gSettings.qtvrOpenHeight;
    s.qtvrPanMin = gSettings.qtvrPanMin;
    s.qtvrPanMax = gSettings.qtvrPanMax;
    s.qtvrPanFrames = gSettings.qtvrPanFrames;
    s.qtvrTiltMin = gSettings.qtvrTiltMin;
    s.qtvrTiltMax = gSettings.qtvrTiltMax;
    s.qtvrTiltFrames = gSettings.qtvrTiltFrames;
    s.qtvrPath = gSettings.qtvrPath;
    s.qtvrCopyright = gSettings.qtvrCopyright;
    s.qtvrInfo = gSettings.qtvrInfo;
    s.qtvrCredit = gSettings.qtvrCredit;
    s.cameraWindow = gSettings.cameraWindow;
    s.previewWindow = gSettings.previewWindow;
    gSettings = s;
    // The snapshot is used up; a further restore needs a new one first.
    gSettingsSnapshot = RenderSettings {};
}

// ---- Drawing-file blocks ----

void BinSaveCameraAmbient()
{
    EnsureEnv();
    // Flag, name, brightness: BinLoadCameraAmbient reads them in this order, and the block has no
    // field marks to recover by.
    BinPutBool(gEnv.ambientLightOn);
    PutStdStr(gEnv.ambientColor.empty() ? std::string("White") : gEnv.ambientColor);
    // The brightness itself is written, not the slider position that the preferences use.
    BinPutReal(gEnv.ambientBrightness);
}

int32_t BinLoadCameraAmbient()
{
    EnsureEnv();
    // The error counter runs on across blocks, so success means that it has not moved since this
    // point, not that it is zero.
    const int errors = BinErrorCount();
    const int on = BinGetByte();
    std::string colour;
    if (!StdGetStr(&colour)) return 0;
    double b = BinGetReal();
    if (BinErrorCount() != errors) return 0;
    // Older versions stored another scale, where b * 1200 + 300 is the slider position. A stored
    // 0.25 gives 600 and so 2.8; a stored 1 gives 1500 and so 10.
    if (BinLoadVersion() < 522) b = (b * 1200 + 300 - 250) / 125;
    // The live record changes here, after the last read has succeeded.
    gEnv.ambientLightOn = on ? 1 : 0;
    gEnv.ambientColor = colour;
    gEnv.ambientBrightness = b;
    return 1;
}

void BinSaveCameraEnv()
{
    EnsureEnv();
    // Holds the place of the roof name, as the later one does for the floor name. The loader reads
    // both in all versions but uses them below version 400, so neither may be left out.
    BinPutStr("");
    BinPutBool(gEnv.roofAdd);
    BinPutReal(gEnv.roofH);
    BinPutStr("");
    BinPutReal(gEnv.extend);
    PutStdStr(gEnv.bg);
    PutRgbInts(gEnv.bgRGB);
    BinPutBool(gEnv.hasFloor);
    BinPutBool(gEnv.hasRoof);
    // The table sits in the middle of the block, and its length depends on its contents; what
    // follows can be read only if the table was read correctly.
    BinSaveSurfaceTable(GetDefaultSurfaceTable());
    // The path is written as stored, not as GetCameraEnvBgImagePath would report it, so the
    // preference's image does not end up in the drawing.
    PutStdStr(gEnv.bgImagePath);
    BinPutBool(gEnv.bgImageCenter);
    PutStdStr(gEnv.fg);
    BinPutReal(gEnv.fgDistance);
    BinPutReal(gEnv.fgHeight);
    PutStdStr(gEnv.fgColor);
    BinPutBool(gEnv.fgIgnoreBg);
    PutStdStr(gEnv.fgScatteringType);
    BinPutReal(gEnv.fgScatteringDensity);
    PutRgbInts(gEnv.ambientRGB);
    BinPutBool(gEnv.helpLightsOn);
}

int32_t BinLoadCameraEnv()
{
    EnsureEnv();
    const int32_t v = BinLoadVersion();
    const int errors = BinErrorCount();
    // Starts from the live values, so what an older block lacks keeps its current setting, such as
    // the help lights below version 461.
    CameraEnv e = gEnv;
    e.surfaces = nullptr;
    std::string roofName, floorName;
    if (!StdGetStr(&roofName)) return 0;
    e.roofAdd = BinGetByte() ? 1 : 0;
    e.roofH = BinGetReal();
    if (!StdGetStr(&floorName)) return 0;
    e.extend = BinGetReal();
    if (!StdGetStr(&e.bg)) return 0;
    SurfaceTable* loaded = nullptr;
    if (v >= 400) {
        e.bgRGB = GetRgbInts(e.bgRGB);
        e.hasFloor = BinGetByte() ? 1 : 0;
        e.hasRoof = BinGetByte() ? 1 : 0;
        // Checked before the table is made: up to here a plain return has nothing to free.
        if (BinErrorCount() != errors) return 0;
        loaded = BinLoadSurfaceTable(GetDefaultSurfaceTable());
        // From here failures are collected in ok instead of returning, so that the loaded table is
        // freed in one place. After a failure the remaining strings are skipped, and the numbers
        // still read are thrown away with the local copy.
        bool ok = BinErrorCount() == errors && StdGetStr(&e.bgImagePath);
        e.bgImageCenter = BinGetByte() ? 1 : 0;
        ok = ok && StdGetStr(&e.fg);
        e.fgDistance = BinGetReal();
        e.fgHeight = BinGetReal();
        ok = ok && StdGetStr(&e.fgColor);
        e.fgIgnoreBg = BinGetByte() ? 1 : 0;
        ok = ok && StdGetStr(&e.fgScatteringType);
        e.fgScatteringDensity = BinGetReal();
        e.ambientRGB = GetRgbInts(e.ambientRGB);
        if (v >= 461) e.helpLightsOn = BinGetByte() ? 1 : 0;
        if (!ok || BinErrorCount() != errors) {
            DeleteSurfaceTable(loaded);
            return 0;
        }
    } else {
        if (BinErrorCount() != errors) return 0;
        // Old blocks carry no flags: a name other than "None" means that the surface is there.
        e.hasFloor = floorName != "None";
        e.hasRoof = roofName != "None";
        e.bgImagePath.clear();
        e.bgImageCenter = 1;
        e.fg = "None";
        e.fgDistance = 1000.0;
        e.fgHeight = 2.0;
        e.fgColor = "White";
        e.fgIgnoreBg = 0;
        // Old blocks have no ambient colour value, so it follows from the colour name already in
        // the live record. BinLoadCameraAmbient must have run before for the drawing's own name to
        // count: "Red" gives index colour 4.
        e.ambientRGB = AmbientOfName(e.ambientColor, e.ambientRGB);
    }
    gEnv = e;
    // A file's table replaces the one in memory; a file that holds none keeps it.
    if (loaded) {
        // Installed after the record, once failure is no longer possible; the loaded table belongs
        // to this function and is deleted afterwards.
        PutCameraEnvSurfaces(loaded);
        DeleteSurfaceTable(loaded);
    }
    InitCameraEnvSurfaces();
    return 1;
}

void BinSaveCameraSettings()
{
    EnsureSettings();
    const RenderSettings& s = gSettings;
    // The order must equal that of BinLoadCameraSettings. A new value needs a new file version and
    // a version test at the same position in the loader. The window places and the current sketch
    // are not written to drawings.
    PutStdStr(s.paperSize);
    PutStdStr(s.paperOrientation);
    BinPutInt(s.paperDpi);
    PutStdStr(s.renderMode);
    BinPutBool(s.transparent);
    BinPutBool(s.orthographic);
    BinPutBool(s.initialWire);
    BinPutBool(s.print);
    BinPutBool(s.fullScreen);
    BinPutBool(s.smallScreen);
    BinPutBool(s.customScreen);
    BinPutBool(s.preserveAspectRatio);
    BinPutInt(s.customScreenWidth);
    BinPutInt(s.customScreenHeight);
    BinPutInt(s.customPaperWidth);
    BinPutInt(s.customPaperHeight);
    BinPutInt(s.qtvrOpenWidth);
    BinPutInt(s.qtvrOpenHeight);
    BinPutReal(s.qtvrPanMin);
    BinPutReal(s.qtvrPanMax);
    BinPutInt(s.qtvrPanFrames);
    BinPutReal(s.qtvrTiltMin);
    BinPutReal(s.qtvrTiltMax);
    BinPutInt(s.qtvrTiltFrames);
    BinPutBool(s.depthOfField);
    BinPutReal(s.aperture);
    BinPutBool(s.flare);
    BinPutBool(s.toneMapping);
}

int32_t BinLoadCameraSettings()
{
    EnsureSettings();
    const int32_t v = BinLoadVersion();
    const int errors = BinErrorCount();
    // Values that the file's version does not have keep their current setting, as the reads below
    // overwrite only what is present.
    RenderSettings s = gSettings;
    auto flag = [] { return BinGetByte() ? 1 : 0; };
    // A failed string read returns before the live settings have been touched.
    if (!StdGetStr(&s.paperSize) || !StdGetStr(&s.paperOrientation)) return 0;
    s.paperDpi = BinGetInt();
    if (!StdGetStr(&s.renderMode)) return 0;
    s.transparent = flag();
    // The version tests follow the position in the block, not the age of the value: this flag came
    // with 434 but stands before the one of 224. Sorting them by version would misread older
    // files.
    if (v >= 434) s.orthographic = flag();
    if (v >= 224) s.initialWire = flag();
    s.print = flag();
    if (v >= 222) {
        s.fullScreen = flag();
        // Versions 222 to 399 stored the full-screen flag alone, so small screen is taken as its
        // opposite.
        if (v < 400) s.smallScreen = !s.fullScreen;
    }
    if (v >= 400) {
        s.smallScreen = flag();
        s.customScreen = flag();
        s.preserveAspectRatio = flag();
        // Read without the lower limit of 64 that the preference loader applies.
        s.customScreenWidth = BinGetInt();
        s.customScreenHeight = BinGetInt();
        s.customPaperWidth = BinGetInt();
        s.customPaperHeight = BinGetInt();
    }
    if (v >= 403) {
        s.qtvrOpenWidth = BinGetInt();
        s.qtvrOpenHeight = BinGetInt();
        s.qtvrPanMin = BinGetReal();
        s.qtvrPanMax = BinGetReal();
        s.qtvrPanFrames = BinGetInt();
        s.qtvrTiltMin = BinGetReal();
        s.qtvrTiltMax = BinGetReal();
        s.qtvrTiltFrames = BinGetInt();
    }
    if (v >= 423) {
        s.depthOfField = flag();
        s.aperture = BinGetReal();
        s.flare = flag();
        s.toneMapping = flag();
    }
    // One check covers all reads since the start, because the error count only has to be compared
    // with its first value.
    if (BinErrorCount() != errors) return 0;
    gSettings = s;
    // Runs after the install because the test looks at the live record. A block with a blank text
    // is replaced by defaults and preferences, and the result is still 1, since the block itself
    // was read to its end.
    if (!IsCameraSettingsValid()) ResetCameraSettings(1);
    return 1;
}

void FreeCameraEnv()
{
    FreeDefaultSurfaceTable();
    // Must come before the snapshot record is cleared, as that drops the last pointer to its
    // table.
    DeleteSurfaceTable(gEnvSnapshot.surfaces);
    // The blank record is marked uninitialised, so a later save or block load starts again from
    // the defaults and preferences.
    gEnv = CameraEnv {};
    gEnvSnapshot = CameraEnv {};
}

void FreeCameraSettings()
{
    // Nothing to free beyond the strings, which the assignment releases; EnsureSettings rebuilds
    // the record when it is needed again.
    gSettings = RenderSettings {};
    gSettingsSnapshot = RenderSettings {};
}
