// Run modes from ZR_DEVELOPER and the switches, the user-level table and the fixed level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "kernel/basic/home.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "tests/support/core_fixture.h"

namespace {
// Checks how the run mode, the user level and the configuration group are worked out from their
// competing sources. For the mode, a switch beats the environment value. For the level, a test
// program's own level beats the fixed level, which beats the preference, and 3 applies when none
// is set. All of this is state of the whole process, so UseEnv resets the mode first, and tests
// that change a level or preference put it back before they end.
const char* gEnvText = nullptr;
// Ignores the name asked for, so every lookup yields the current gEnvText; null plays an unset
// variable.
const char* EnvValue(const char*) { return gEnvText; }
}  // namespace

class RunMode : public CoreTest {
protected:
    // The reset comes first so that a switch from an earlier case does not outlast it. The text is
    // in place before the source is installed, so it does not matter when the source is first
    // asked.
    void UseEnv(const char* value)
    {
        ResetRunMode();
        gEnvText = value;
        SetDeveloperEnvSource(&EnvValue);
    }
};

TEST_F(RunMode, EnvironmentValue)
{
    struct Case {
        const char* value;
        int32_t developer, debugUser;
    };
    // The match is exact and case-sensitive: "true" and "debug_user" set nothing.
    const Case cases[] = {{"TRUE", 1, 0}, {"DEBUG_USER", 0, 1}, {"true", 0, 0},
                          {"", 0, 0},     {nullptr, 0, 0},      {"debug_user", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        UseEnv(c.value);
        EXPECT_EQ(IsDeveloper(), c.developer);
        EXPECT_EQ(IsDeveloperMode(), c.developer);
        EXPECT_EQ(IsDebugUser(), c.debugUser);
    }
}

TEST_F(RunMode, SwitchWinsOverEnvironment)
{
    UseEnv("TRUE");
    SetDeveloperMode(0, 0);  // the "user" switch
    EXPECT_EQ(IsDeveloper(), 0);
    EXPECT_EQ(IsDebugUser(), 0);

    UseEnv(nullptr);
    SetDeveloperMode(0, 1);  // "debug"
    EXPECT_EQ(IsDeveloper(), 0);
    EXPECT_EQ(IsDebugUser(), 1);
}

TEST_F(RunMode, BothModesAreReportedAndSet)
{
    UseEnv(nullptr);
    SetDeveloperMode(1, 0);  // the report must return to us
    SetDeveloperMode(1, 1);
    ASSERT_EQ(Shown().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests how the report begins.
    EXPECT_EQ(Shown()[0].text.rfind("ERROR: cannot be both developer and debugUser\n", 0), 0u);
    EXPECT_EQ(IsDeveloper(), 1);
    EXPECT_EQ(IsDebugUser(), 1);
}

using UserLevel = CoreTest;
using ConfigGroupTest = CoreTest;

TEST_F(UserLevel, FeatureTable)
{
    struct Row {
        int32_t level;
        std::vector<int32_t> allowed;
    };
    // Adds the kinds from..to to the listed extras, so range(1, 12, {20}) allows 1 to 12 and 20.
    // The order does not matter, as the rows are only searched.
    auto range = [](int32_t from, int32_t to, std::vector<int32_t> more) {
        for (int32_t k = from; k <= to; ++k) more.push_back(k);
        return more;
    };
    // Includes kinds that no row allows, such as 0 and 516, so refusals are tested as well as
    // grants. Levels without a feature set, such as 5 and 0, must refuse them all.
    const std::vector<int32_t> probes = {0,  1,  2,  3,   4,   5,   8,   9,   11,  12,
                                         13, 20, 21, 256, 257, 512, 513, 514, 515, 516};
    const Row rows[] = {
        {1, {2}},
        {2, {2, 8, 9, 11}},
        {3, range(1, 12, {20})},
        {4, range(1, 12, {20})},
        {20, range(1, 12, {20, 256, 257})},
        {21, range(1, 12, {20, 257})},
        {22, {2, 8, 9, 11, 13}},
        {30, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 20, 512}},
        {31, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 20, 512, 513}},
        {32, range(1, 12, {20, 512, 513, 514})},
        {33, range(1, 12, {20, 512, 513, 514, 515})},
        {40, range(2, 12, {})},
        {5, {}},
        {0, {}},
    };
    for (const Row& row : rows) {
        for (int32_t kind : probes) {
            bool expected =
                std::find(row.allowed.begin(), row.allowed.end(), kind) != row.allowed.end();
            EXPECT_EQ(IsLevelAllowing(row.level, kind), expected ? 1 : 0)
                << "level " << row.level << " kind " << kind;
        }
    }
}

TEST_F(UserLevel, FixedLevelTwentyTwo)
{
    EXPECT_EQ(GetUserLevel(), 22);
    EXPECT_EQ(IsUserLevelActive(), 1);
    EXPECT_EQ(IsSelectableUserLevel(), 0);
    EXPECT_EQ(IsUserLevelAllowed(13), 1);
    EXPECT_EQ(IsUserLevelAllowed(4), 0);
}

// A test program runs at a level of its own; the preference and the switches do not reach it.
TEST_F(UserLevel, ATestProgramsOwnLevel)
{
    SetTestUserLevel(20);
    EXPECT_EQ(GetUserLevel(), 20);
    EXPECT_EQ(IsUserLevelAllowed(257), 1);
    EXPECT_EQ(IsUserLevelAllowed(13), 0);
    SetDeveloperMode(1, 0);
    EXPECT_EQ(GetUserLevel(), 20);
    // 0 takes the test program's level away, and the fixed level 22 applies again.
    SetTestUserLevel(0);
    EXPECT_EQ(GetUserLevel(), 22);
    EXPECT_EQ(IsUserLevelAllowed(257), 0);
    SetDeveloperMode(0, 0);
}

// The full edition's entry lifts the fixed level: the preference decides, 3 without one, and
// the control panel's levels are selectable; a test program's own level still wins.
TEST_F(UserLevel, TheFullEditionHasNoFixedLevel)
{
    // A stored preference would replace the default 3 expected below; the assertion stops the test
    // before it has changed anything.
    ASSERT_EQ(HasPref("ZR", "UserLevel"), 0);
    ASSERT_EQ(GetFixedUserLevel(), kFixedUserLevel);
    SetFixedUserLevel(0);
    EXPECT_EQ(GetUserLevel(), 3);
    EXPECT_EQ(IsSelectableUserLevel(), 1);
    EXPECT_EQ(IsUserLevelAllowed(1), 1) << "3D";
    EXPECT_EQ(IsUserLevelAllowed(13), 0);
    PutPrefINT("ZR", "UserLevel", 2);
    EXPECT_EQ(GetUserLevel(), 2);
    SetTestUserLevel(20);
    EXPECT_EQ(GetUserLevel(), 20);
    // From here on the three sources are restored; a level left behind would change what later
    // tests see.
    SetTestUserLevel(0);
    RemovePref("ZR", "UserLevel");
    SetFixedUserLevel(kFixedUserLevel);
    EXPECT_EQ(GetUserLevel(), 22);
}

TEST_F(UserLevel, PreferenceCountsOnlyWithoutAFixedLevel)
{
    ASSERT_EQ(HasPref("ZR", "UserLevel"), 0);
    // Asks for the level as if the fixed level were 0, without changing the real one.
    EXPECT_EQ(GetUserLevelFor(0), 3);
    EXPECT_EQ(IsLevelAllowing(GetUserLevelFor(0), 13), 0);

    // SetUserLevel saves pref.dat in the user-data folder, making the folder when missing; leave
    // everything as it was.
    std::filesystem::path userDir = GetUserDataDir();
    std::filesystem::path prefFile = userDir / "pref.dat";
    bool hadPrefFile = std::filesystem::exists(prefFile);
    std::filesystem::path firstMade;
    // Walks up from the folder while the path is missing, so firstMade ends as the topmost missing
    // folder. If only a exists of a/b/c, it passes a/b/c and then a/b, and keeps a/b. It must run
    // before SetUserLevel creates the folders; if none is missing, firstMade stays empty and
    // nothing is removed.
    for (auto p = userDir; !p.empty() && !std::filesystem::exists(p); p = p.parent_path())
        firstMade = p;
    // The result tells whether the stored level changed: 1 the first time, 0 when the same level
    // is set again.
    EXPECT_EQ(SetUserLevel(4), 1);
    EXPECT_EQ(SetUserLevel(4), 0);
    EXPECT_EQ(GetUserLevel(), 22);
    EXPECT_EQ(IsSelectableUserLevel(), 0);
    EXPECT_EQ(GetUserLevelFor(0), 4);
    RemovePref("ZR", "UserLevel");
    if (!hadPrefFile) std::filesystem::remove(prefFile);
    if (!firstMade.empty()) std::filesystem::remove_all(firstMade);
}

TEST_F(ConfigGroupTest, FirstGroupExactCase)
{
    EXPECT_EQ(IsConfigGroup("Dravik"), 0);  // no group read yet
    AddConfigGroup("Dravik");
    AddConfigGroup("Other");
    // Only the group added first counts, and its case must match; "Other" is in the table but is
    // not the answer.
    EXPECT_EQ(IsConfigGroup("Dravik"), 1);
    EXPECT_EQ(IsConfigGroup("dravik"), 0);
    EXPECT_EQ(IsConfigGroup("Other"), 0);
    FreeConfigTables();
}
