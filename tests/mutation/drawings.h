// The drawing files' cases, shared by the tests of drawings with the objects of one package:
// the program's drawing reader into the plan (tests/mutation/mutator.h), and what reading
// drawings sets up taken down again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/mutation/runner.h"

namespace mutation {

// A damaged copy counts as read when it loaded whole: no abort, no damage, every object it
// announced made. The plan and the reference tables are cleared after each case.
ReaderSpec DrawingReaderSpec(std::string name, std::vector<std::filesystem::path> seeds,
                             std::filesystem::path copy);
// The loaded drawing read as whole, as DrawingReaderSpec's cases count it.
bool ReadsWholeDrawing(const std::string& path);
// Frees the plan, the reference, load and save tables, the classes and the object model's
// hooks, as the end of a test of drawings.
void FreeDrawingModules();

}  // namespace mutation
