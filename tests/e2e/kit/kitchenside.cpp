// The steps declared in tests/e2e/kitchenside.h, compiled once for all scenarios.
#include "tests/e2e/kitchenside.h"

#include "tests/harness/harness.h"

namespace kitchenside {

::testing::AssertionResult StartedInEnglish(shipped::Run& run,
                                            const std::filesystem::path& artifacts)
{
    std::filesystem::create_directories(artifacts);
    // Readiness comes first, so a run that failed to start reports its own reason and not a
    // missing flag dialog.
    if (!run.Ready()) return ::testing::AssertionFailure() << run.Why();
    if (!run.ContinueInEnglish())
        return ::testing::AssertionFailure() << "the flag dialog of the first start did not go"
                                             << harness::Seen(run.Process().pid);
    // A fixed size gives the scenarios the same layout; the flags leave stacking and activation
    // alone, and Focus follows for those.
    SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    run.Focus();
    return ::testing::AssertionSuccess();
}

}  // namespace kitchenside
