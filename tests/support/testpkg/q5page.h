// The tests' page of the main series, package "DravikQ5Tests", never shipped: the series' entries
// that no shipped page offers yet (the free desk, the hanging and free-standing desks, the wall and
// square supports, the gable plastic) and a cabinet of the tests' own on the series' cabinet base
// class, so that the end-to-end scenarios drop them as a user drops entries.
#pragma once

constexpr const char* kTestQ5PageName = "DravikQ5Tests";

// The package's creator (after the series' pages in the program's list).
void InitTestQ5Page();
