// The dialogs of the new stairs family: the new-stairs dialog (flights and ramps), the landing
// dialog and the banister dialog. What a dialog writes into one object is a plain function of
// the values read from its fields, so that it is tested without the windows.
#pragma once

#include <cstdint>

struct Snapper;
struct SnapperClass;

// The fields of the new-stairs dialog as read (metres; elevation is minus z). A value of 0 or
// below, and the step height while the ramp form is shown (its row is hidden), keeps the
// object's own value; the material (0 wood, 1 steel, 2 concrete) goes only to objects of the
// kind shown.
struct NewStairsValues {
    double height;
    double stepHeight;
    double length;
    double width;
    double elevation;
    int32_t rampShown;
    int32_t material;
};
// Writes the values into a new stairs or ramp, evens its steps out against its height, and
// carries the connected flights, landings and banisters along with the change of elevation and
// of height (not ramps); the sides take over height, step height and level, the top the height.
// Every object changed is recorded in the open undo step. 0 for another object.
int32_t SetNewStairsValues(Snapper* obj, const NewStairsValues& v);

struct LandingValues {
    double length;
    double width;
    double elevation;
    int32_t material;  // 0 wood, 1 steel
};
// Writes the values into a landing (its length and width only while nothing is joined to its
// edges) and carries its connected flights, landings and banisters along with the change of
// elevation, each recorded in the open undo step. 0 for another object.
int32_t SetLandingValues(Snapper* landing, const LandingValues& v);
// Whether a landing's length and width may be typed: nothing joined to any of its edges.
int32_t LandingSizeFree(const Snapper* landing);

// Which sizes of a flight or ramp may be typed: nothing at the sides, and the width only while
// nothing is joined at either end.
struct FlightSizeFree {
    int32_t length;
    int32_t width;
};
FlightSizeFree GetFlightSizeFree(const Snapper* obj);

// The step height a height is evened out to: the nearest whole number of steps (1 to 10,000),
// each of equal height. Non-positive values are returned as they are.
double EvenStepHeight(double height, double stepHeight);

// The text of the gradient line: whole degrees and the word for them.
void FormatRampGradient(char* text, int32_t size, double height, double length);

// The dialogs; each follows the selection while it is shown.
void OpenNewStairsDialog();
void OpenLandingDialog();
void OpenBanisterDialog();
// The double click and context menu of the family's objects open their dialog.
void SetFamilyDialogSlots(SnapperClass* klass);
