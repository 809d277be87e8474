// The dialogs of the multi-selection tools: Distribute and Replicate, and the numbers of the
// Replicate dialog's Line page.
#pragma once

#include <cstdint>

// Distribute: built on first opening; its choices live on the multi-selection.
void Distribute();
// Loads the dialog's state; 0 when it is hidden.
int32_t RefreshDistribute();

// Replicate: the command opens it on the tab used last; the package's list of dialogs shows it.
void OpenReplicateDialog();
void ShowReplicateDialog();

// The quadrant of a direction in degrees: 0 from 315 to 45 (both included), 1 to 135, 2 to 225,
// 3 for the rest; the tests run in that order. The checked item's name is the direction, unless
// it is "Other": then the field's text, strictly a decimal number; -1 when it is none.
int32_t ReplicateQuadrantOf(double degrees);
int32_t ReplicateQuadrantOfText(const char* item, const char* otherText);

// The Line page's three ways of giving the spacing, kept consistent with the extent of the
// selected object along the direction: from the distance to the next copy (mode 0), the gap
// between copies (1) or the total length (2). With a count of 1 a total length gives no
// spacing: the answer is 0 and the derived values are left as they were.
struct ReplicateSpacing {
    double toNext;
    double gap;
    double total;
};
int32_t ComputeReplicateSpacing(int32_t mode, double value, double extent, int32_t count,
                                int32_t quadrant, ReplicateSpacing* spacing);
