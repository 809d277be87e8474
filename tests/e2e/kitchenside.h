// How the kitchen side's English scenarios begin on Dravik Design.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/shipped.h"

namespace kitchenside {

// The scenario's artifacts folder made, and the program (started as a new user) past its flag
// dialog in English, its window at 1280 x 1024 and in front; else what went wrong, with what the
// screen showed.
::testing::AssertionResult StartedInEnglish(shipped::Run& run,
                                            const std::filesystem::path& artifacts);

}  // namespace kitchenside
