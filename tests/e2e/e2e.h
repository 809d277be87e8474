#pragma once

#include "tests/harness/harness.h"

#include <string>

extern std::string gProgramPath;
