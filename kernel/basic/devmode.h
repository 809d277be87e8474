// Run modes (user, developer, debug user), user levels and their feature table, the kernel's basic
// initialisation and clean-up lists, the installation-group test and the environment forwarders.
#pragma once

#include <cstdint>

// ---- Run mode ----

// Developer mode: "TRUE" in ZR_DEVELOPER or the "dev" switch.
int32_t IsDeveloper();
int32_t IsDeveloperMode();
// Debug-user mode: "DEBUG_USER" in ZR_DEVELOPER or the "debug" switch.
int32_t IsDebugUser();
// Reads ZR_DEVELOPER once per run; the first question or SetDeveloperMode calls it.
void ReadDeveloperEnv();
// The command-line switches: sets both flags as given, consuming the environment value first.
void SetDeveloperMode(int32_t developer, int32_t debugUser);
// The text of ZR_DEVELOPER as the run sees it; null asks the platform's environment. Tests and
// start-up may fix it before the first question (null text: no value).
typedef const char* (*DeveloperEnvFn)(const char* name);
void SetDeveloperEnvSource(DeveloperEnvFn source);
// Forgets the run mode so that the next question reads the environment again (tests).
void ResetRunMode();

// ---- Environment forwarders ----

const char* GetEnvValue(const char* name);
const char* GetLoginName();
void FreeEnvValues();

// ---- User level ----

// The level fixed by the build of Dravik Design (zr.exe): 22. 0 makes the preference "UserLevel"
// count.
constexpr int32_t kFixedUserLevel = 22;

int32_t GetUserLevel();
// The edition's fixed level in place of kFixedUserLevel: the full edition's entry object sets 0
// before the program starts (kernel/prog/draw/fulledition.cpp). Only code sets it, like the test
// level below.
void SetFixedUserLevel(int32_t level);
int32_t GetFixedUserLevel();
// A test program's own level in place of the build's (0: the build's). Only code sets it: no
// switch, environment value or preference reaches it, so the shipped program keeps its level.
void SetTestUserLevel(int32_t level);
// The preference "UserLevel" (kept by the preferences module, which registers it here); without
// it level 3 answers.
void SetUserLevelPrefSource(int32_t (*source)());
int32_t IsSelectableUserLevel();
int32_t IsUserLevelActive();
int32_t IsUserLevelAllowed(int32_t kind);
// The feature table itself: 1 when the level allows the kind.
int32_t IsLevelAllowing(int32_t level, int32_t kind);
// The level as it would be with the given fixed level (tests of a build without a fixed level).
int32_t GetUserLevelFor(int32_t fixedLevel);

// ---- Kernel lists ----

void BasicInit();
void BasicCleanup();
