// The tests' page of the main series, package "DravikQ5Tests", never shipped: the series' desks,
// supports and gable plastic side by side on one page (the shipped gable accessory page offers
// them among much else) and a cabinet of the tests' own on the series' cabinet base class, so
// that the end-to-end scenarios of the planner probe drop them as a user drops entries.
#pragma once

constexpr const char* kTestQ5PageName = "DravikQ5Tests";

// The package's creator (after the series' pages in the program's list).
void InitTestQ5Page();
