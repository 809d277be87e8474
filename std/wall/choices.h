// Reading the wall toolbox's dimension choices: the value a length or angle choice stands for,
// the "Other" field's text, and the run of an insertion's choices, which stops at the first
// refused one. The toolbox widgets themselves are read by the callers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum ChoiceRead : int32_t {
    kChoiceValue = 0,    // the value was read
    kChoiceKeep = 1,     // nothing to write, nothing to say
    kChoiceRefused = 2,  // an "Other" value that is unreadable or out of range
};

// A length choice. A fixed item named by a number of millimetres ("2700") stands for that
// length, whatever unit its label is shown in; another fixed item's value is its label read as a
// length (the labels of those carry their unit, "1200 mm"). "Other" takes the field's value
// (fieldError: its text did not read), refused when unreadable, with refuseZero when 0 within
// 1e-10 or below, and above a maximum greater than 0 (what the object can be).
ChoiceRead ReadLengthChoice(const char* item, const char* label, double fieldValue,
                            int32_t fieldError, int32_t refuseZero, double maximum, double* value);

// A typed length an object can take: above 0 (by more than 1e-10) and, with a maximum greater
// than 0, at most that.
bool IsTypedLengthInRange(double metres, double maximum);

// The label of a fixed length item in the user's unit, with the unit: "95 mm", "9.5 cm",
// "0.095 m", "4\"". Centimetres show the millimetre a whole number of them would lose;
// millimetres and centimetres have no thousands separator ("2700 mm").
std::string ChoiceLengthLabel(double metres);

// An angle choice in degrees: a fixed item's name is the number; "Other" reads the field's text
// strictly, accepted in (0, maxDegrees].
ChoiceRead ReadAngleChoice(const char* item, const char* fieldText, double maxDegrees,
                           double* degrees);

// An angle field's text with a last character that is not a decimal digit removed (only the
// last one is tested).
std::string StripTrailingNonDigit(const std::string& text);

// The half widths of an opening from the nominal length the toolbox offers: 0.05 more on each
// side.
double GetOpeningHalfWidth(double length);

// Runs the apply steps of an insertion in order. A refused value cancels the insertion, so the
// steps after it must not touch the dropped object: the run stops there and answers 0.
int32_t RunChoiceSteps(const std::vector<std::function<ChoiceRead()>>& steps);
