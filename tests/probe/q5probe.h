// The planner probe's part for the main series' end-to-end tests (tests/probe/q5probe.cpp).
#pragma once

// With the argument q5: the series' page shown, its entries and the series' objects reported.
void ShowQ5Page();
