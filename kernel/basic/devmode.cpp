// Run modes, user levels, the installation-group test, the environment forwarders and the
// kernel's basic initialisation and clean-up lists.
#include "kernel/basic/devmode.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/cstream.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/devuser.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/money.h"
#include "kernel/basic/resdb.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timefmt.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"

ZR_SOURCE_NAME("kernel/basic/devmode");

namespace {

int32_t gDeveloper = 0;
int32_t gDebugUser = 0;
int32_t gEnvRead = 0;
DeveloperEnvFn gEnvSource = nullptr;
LoginNameFn gLoginSource = nullptr;
int32_t (*gLevelPref)() = nullptr;
int32_t gTestLevel = 0;
// Constant-initialised, so that the full edition's static initialiser may set it in any order.
constinit int32_t gFixedLevel = kFixedUserLevel;

struct LevelRow {
    int32_t level;
    bool (*allows)(int32_t kind);
};

bool OneToTwelve(int32_t kind) { return kind >= 1 && kind <= 12; }
bool Level1(int32_t kind) { return kind == 2; }
bool Level2(int32_t kind) { return kind == 2 || kind == 8 || kind == 9 || kind == 11; }
bool Level3(int32_t kind) { return OneToTwelve(kind) || kind == 20; }
bool Level20(int32_t kind) { return Level3(kind) || kind == 256 || kind == 257; }
bool Level21(int32_t kind) { return Level3(kind) || kind == 257; }
bool Level22(int32_t kind) { return Level2(kind) || kind == 13; }
bool Level30(int32_t kind) { return (Level3(kind) && kind != 4) || kind == 512; }
bool Level31(int32_t kind) { return Level30(kind) || kind == 513; }
bool Level32(int32_t kind) { return Level31(kind) || kind == 4 || kind == 514; }
bool Level33(int32_t kind) { return Level32(kind) || kind == 515; }
bool Level40(int32_t kind) { return kind >= 2 && kind <= 12; }

const LevelRow kLevels[] = {
    {1, Level1},   {2, Level2},   {3, Level3},   {4, Level3},   {20, Level20}, {21, Level21},
    {22, Level22}, {30, Level30}, {31, Level31}, {32, Level32}, {33, Level33}, {40, Level40},
};

}  // namespace

// ---- Run mode ----

void ReadDeveloperEnv()
{
    if (gEnvRead) return;
    // Marked first: reading the value may itself report, and the report asks the mode.
    gEnvRead = 1;
    // A program without its registry entry is a user's version: the question never reports.
    const char* value = gEnvSource ? gEnvSource("ZR_DEVELOPER") : ZrFindEnv("ZR_DEVELOPER");
    gDeveloper = value && std::strcmp(value, "TRUE") == 0;
    gDebugUser = value && std::strcmp(value, "DEBUG_USER") == 0;
    if (gDeveloper)
        zprintf("Developer\n");
    else if (gDebugUser)
        zprintf("Debug user version\n");
    else
        zprintf("User version\n");
}

int32_t IsDeveloper()
{
    ReadDeveloperEnv();
    return gDeveloper;
}

int32_t IsDeveloperMode() { return IsDeveloper(); }

int32_t IsDebugUser()
{
    ReadDeveloperEnv();
    return gDebugUser;
}

void SetDeveloperMode(int32_t developer, int32_t debugUser)
{
    if (developer && debugUser) ZR_ERROR("ERROR", "%s", "cannot be both developer and debugUser");
    ReadDeveloperEnv();
    gDeveloper = developer;
    gDebugUser = debugUser;
}

void SetDeveloperEnvSource(DeveloperEnvFn source) { gEnvSource = source; }

void ResetRunMode()
{
    gDeveloper = 0;
    gDebugUser = 0;
    gEnvRead = 0;
}

// ---- Environment forwarders ----

const char* GetEnvValue(const char* name) { return ZrGetEnv(name); }

const char* GetLoginName() { return gLoginSource ? gLoginSource() : ZrGetUserName(); }

void SetLoginNameSource(LoginNameFn source) { gLoginSource = source; }

int32_t IsDeveloperUser(const char* login)
{
    if (!login || !*login || !IsDeveloperMode()) return 0;
    const char* mine = GetLoginName();
    return mine && std::strcmp(mine, login) == 0 ? 1 : 0;
}

void FreeEnvValues() { ZrFreeEnv(); }

// ---- User level ----

int32_t IsLevelAllowing(int32_t level, int32_t kind)
{
    for (const LevelRow& row : kLevels)
        if (row.level == level) return row.allows(kind) ? 1 : 0;
    return 0;
}

int32_t GetUserLevelFor(int32_t fixedLevel)
{
    if (fixedLevel != 0) return fixedLevel;
    return gLevelPref ? gLevelPref() : 3;
}

void SetUserLevelPrefSource(int32_t (*source)()) { gLevelPref = source; }

void SetTestUserLevel(int32_t level) { gTestLevel = level; }

void SetFixedUserLevel(int32_t level) { gFixedLevel = level; }

int32_t GetFixedUserLevel() { return gFixedLevel; }

int32_t GetUserLevel() { return gTestLevel ? gTestLevel : GetUserLevelFor(gFixedLevel); }

int32_t IsSelectableUserLevel()
{
    int32_t level = GetUserLevel();
    return level >= 2 && level <= 4;
}

int32_t IsUserLevelActive() { return 1; }

int32_t IsUserLevelAllowed(int32_t kind) { return IsLevelAllowing(GetUserLevel(), kind); }

// ---- Kernel lists ----

void BasicInit()
{
    InitEnum();
    InitRs();
    SeedRandom();
}

void BasicCleanup()
{
    FreeTimers();
    DeleteEnum();
    ClearBinError();
    SetStreamName(nullptr);
    FreeRsTables();
    FreeResFileList();
    FreeTimeCache();
    FreeDecimalCache();
    FreeMoneyCache();
    FreeMetricsCache();
    FreeSortCache();
    FreeIdleQueue();
}

// The console log follows the run mode and goes to the installation folder.
[[maybe_unused]] static const bool gConsoleLogSources = [] {
    ZrSetConsoleLogSources([]() -> int32_t { return IsDeveloper() || IsDebugUser(); }, &GetHomeDir);
    return true;
}();
