// The run mode asked first, in a process of the package's program where nothing has set it: the
// query answers from its default, a user's version, and the program goes on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kernel/basic/devmode.h"

namespace {

// The check runs in a process of its own, started for it, in which nothing asked the mode before.
TEST(RunModeQuery, TheFirstQueryOfAFreshProcessAnswersAUsersVersion)
{
    EXPECT_EXIT(
        {
            const int developer = IsDeveloper();
            const int debugUser = IsDebugUser();
            std::exit(developer == 0 && debugUser == 0 ? 0 : 10 + developer * 2 + debugUser);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
