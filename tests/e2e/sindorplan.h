// Dravik Design's plan with the main series' Sindor section, as the scenarios that list, delete,
// copy and paste its hung pieces begin: the program started in English on a window of the
// standard display's size, the installation's price lists and catalogue read, the list SE27
// chosen and a section with a shoe rack and a trouser holder hung in its elevation. Pictures go
// to the scenario's artifacts folder.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/e2e/q5e2e.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/shippedlists.h"

namespace sindorplan {

// The pointer brought to the point from its upper left, and a click there.
void Click(POINT p);

// Started in English on a window of the standard display's size.
::testing::AssertionResult Started(shipped::Run& run);

// The window's picture kept under the name (a .bmp in the folder).
void Keep(const std::filesystem::path& artifacts, HWND window, const std::string& name);

// The pixels of the area (screen) that differ between two pictures of the canvas.
size_t Differing(HWND canvas, const RECT& area, const harness::Capture& a,
                 const harness::Capture& b);

// The condition met within the time: each look clicks and paints, so the time is kept by the
// clock rather than by steps.
bool Within(DWORD ms, const std::function<bool()>& condition);

// The elevation of a section (screen) and, asked to find it, a point of the trouser holder's
// lines (screen), nearest where it was let go, with nothing selected.
struct HungSection {
    RECT elevation {};
    POINT holder {};
};

// A section from the page shown let go at the point, again while the program misses the drop;
// its elevation (screen) against the canvas's picture before, empty when none shows.
RECT SectionAt(shipped::Run& run, POINT section, const harness::Capture& bare);

// Dravik Design as a new user starts it, with the installation's price lists (their dump kept
// in the file named in the folder) and catalogue.
class Plan {
public:
    Plan(const std::filesystem::path& artifacts, const std::string& dump);
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    // Started and the lists read, or what failed.
    ::testing::AssertionResult Ready() const { return ready_; }
    // Once ready: the section dropped, the list SE27 chosen first, and the shoe rack and trouser
    // holder hung in it, each as wide as the section.
    ::testing::AssertionResult HangShoeRackAndHolder(HungSection* out, bool findHolder = false);
    // The same with the trouser holder found, and its article.
    ::testing::AssertionResult HangAndFindHolder(HungSection* out, std::string* article);
    // A section dropped from the page shown near the plan's top left, or that far right of it;
    // its elevation (screen).
    ::testing::AssertionResult DropSection(RECT* out, LONG right = 0);
    // The piece let go at the point, with nothing selected after: the elevation's pixel nearest
    // the point that differs from the picture before it came (screen).
    ::testing::AssertionResult DropAndFind(const RECT& e, const std::string& entry, POINT let,
                                           POINT* found);

    std::filesystem::path artifacts;
    shipped::Run run;
    const q5e2e::Catalogue catalogue;
    shipped::PriceLists lists;

private:
    ::testing::AssertionResult ready_ = ::testing::AssertionFailure();
};

}  // namespace sindorplan
