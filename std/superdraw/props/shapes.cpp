// The geometry pages: line, rectangle, arc, circle, ellipse and elliptic arc. The selected snap
// decides which end or side keeps its place; without one the origin (and the start of a sweep)
// stays, so that a changed value is never silently dropped.
#include <cmath>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/line2.h"
#include "std/superdraw/popup/common.h"
#include "std/superdraw/props/props.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

ZR_SOURCE_NAME("std/superdraw/props/shapes");

namespace {

constexpr double kTwoPi = kSpdTwoPi;

ZrWidget W(const char* name) { return SpdPropWidget(name); }

bool Any(const Snapper* obj, std::initializer_list<const char*> classes)
{
    for (const char* c : classes)
        if (IsSpdInstance(c, obj)) return true;
    return false;
}

bool SnapIs(std::initializer_list<const void*> names)
{
    const void* now = SpdSelectedSnapName();
    for (const void* n : names)
        if (now && now == n) return true;
    return false;
}

double Real(const Snapper* obj, property* p) { return GetRealPropOrZero(obj, p); }
double Sweep(double a1, double a2) { return std::fmod(a2 - a1 + 4 * kSpdPi, kTwoPi); }

void ShowDist(const char* name, double metres) { ZrSetDistFieldInput(W(name), metres); }

// ---- Line ----

void BuildLine(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "LineContainer", "Settings");
    SpdPropLabel(box, "LineLengthMSG", "Length");
    SpdPropDistField(box, "LineLengthDF", 0, 1000000);
    SpdPropLabel(box, "DoubleLineThicknessMSG", "DoubleLineThickness");
    SpdPropDistField(box, "DoubleLineThicknessDF", 0, 1000000);
    SpdLayoutRows(
        "LineContainer",
        {{"LineLengthMSG", "LineLengthDF"}, {"DoubleLineThicknessMSG", "DoubleLineThicknessDF"}},
        12, {"LineLengthDF", "DoubleLineThicknessDF"}, {"LineLengthDF", "DoubleLineThicknessDF"},
        "DoubleLineThicknessDF", "DoubleLineThicknessDF");
}

int32_t TestLine(const Snapper* obj)
{
    return Any(obj, {"Line", "ReferencePoint", "Line2", "HelpLine"}) ? 1 : 0;
}

void FillLine(Snapper* obj)
{
    if (!TestLine(obj)) return;
    SpdEnable("LineContainer", 1);
    SpdEnable("LineLengthMSG", 1);
    SpdEnable("LineLengthDF", 1);
    ShowDist("LineLengthDF", Real(obj, &zcs::width));
    const bool twin = IsSpdInstance("Line2", obj);
    SpdEnable("DoubleLineThicknessMSG", twin);
    SpdEnable("DoubleLineThicknessDF", twin);
    if (twin) ShowDist("DoubleLineThicknessDF", std::fabs(Real(obj, &spd::thick)));
}

const char* ApplyLine(Snapper* obj, int32_t write)
{
    if (!TestLine(obj)) return nullptr;
    double length = 0, thick = 0;
    const bool twin = IsSpdInstance("Line2", obj) != 0;
    const bool thickRead = twin && SpdReadDistField("DoubleLineThicknessDF", &thick);
    if (twin && !thickRead && !write) return "DoubleLineThicknessDF";
    const bool lengthRead = SpdReadDistField("LineLengthDF", &length);
    if (!lengthRead && !write) return "LineLengthDF";
    if (!write) return nullptr;
    if (thickRead && IsSpdWidgetChanged("DoubleLineThicknessDF")) {
        // The thickness's sign is the side the second line lies on: kept.
        const double old = Real(obj, &spd::thick);
        const double now = old < 0 ? -thick : thick;
        PutRealProp(obj, &spd::thick, now);
        // The wall's openings and corners follow its new thickness.
        FitLine2Openings(obj, old, now);
        RejoinPolyLine2Corners(obj);
    }
    if (lengthRead && IsSpdWidgetChanged("LineLengthDF")) {
        if (SnapIs({&zn::left, &zn::left2}))
            SetLineLengthKeepEnd(obj, length);
        else
            SetLineLengthKeepStart(obj, length);
    }
    return nullptr;
}

// ---- Rectangle ----

bool IsDoubleRect(const Snapper* obj)
{
    return Any(obj, {"Rect2", "Rect2ThreeSide", "Rect2TwoSide"});
}

void BuildRect(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "RectContainer", "Settings");
    SpdPropLabel(box, "RectWidthMSG", "Width");
    SpdPropDistField(box, "RectWidthDF", -1000000, 1000000);
    SpdPropLabel(box, "RectDepthMSG", "Depth");
    SpdPropDistField(box, "RectDepthDF", -1000000, 1000000);
    SpdPropLabel(box, "DoubleRectThicknessMSG", "DoubleRectThickness");
    SpdPropDistField(box, "DoubleRectThicknessDF", -1000000, 1000000);
    SpdLayoutRows("RectContainer",
                  {{"RectWidthMSG", "RectWidthDF"},
                   {"RectDepthMSG", "RectDepthDF"},
                   {"DoubleRectThicknessMSG", "DoubleRectThicknessDF"}},
                  12, {"RectWidthDF", "DoubleRectThicknessDF"},
                  {"RectWidthDF", "RectDepthDF", "DoubleRectThicknessDF"}, "DoubleRectThicknessDF",
                  "DoubleRectThicknessDF");
}

int32_t TestRect(const Snapper* obj)
{
    return Any(obj, {"Rect", "Rect2ThreeSide", "Rect2TwoSide"}) ? 1 : 0;
}

void FillRect(Snapper* obj)
{
    if (!TestRect(obj)) return;
    SpdEnable("RectContainer", 1);
    for (const char* n : {"RectWidthMSG", "RectWidthDF"}) SpdEnable(n, 1);
    const bool square = IsSpdInstance("Square", obj);
    SpdEnable("RectDepthMSG", !square);
    SpdEnable("RectDepthDF", !square);
    ShowDist("RectWidthDF", Real(obj, &zcs::width));
    ShowDist("RectDepthDF", std::fabs(Real(obj, &zcs::depth)));
    const bool twin = IsDoubleRect(obj);
    SpdEnable("DoubleRectThicknessMSG", twin);
    SpdEnable("DoubleRectThicknessDF", twin);
    if (twin) ShowDist("DoubleRectThicknessDF", std::fabs(Real(obj, &spd::thick)));
}

const char* ApplyRect(Snapper* obj, int32_t write)
{
    if (!TestRect(obj)) return nullptr;
    const bool twin = IsDoubleRect(obj);
    double thick = 0, width = 0, depth = 0;
    const bool thickRead = twin && SpdReadDistField("DoubleRectThicknessDF", &thick);
    if (twin && !thickRead && !write) return "DoubleRectThicknessDF";
    const bool widthRead = SpdReadDistField("RectWidthDF", &width);
    if (!widthRead && !write) return "RectWidthDF";
    const bool square = IsSpdInstance("Square", obj);
    // A square's depth field is disabled and its depth follows its width: never read nor written.
    const bool depthRead = !square && SpdReadDistField("RectDepthDF", &depth);
    if (!square && !depthRead && !write) return "RectDepthDF";
    if (!write) return nullptr;
    if (thickRead) {
        // Every double rectangle of the range takes the shown thickness, on its own side.
        const double old = Real(obj, &spd::thick);
        const double signedThick = old < 0 && std::fabs(old) >= 1e-10 ? -thick : thick;
        if (std::fabs(signedThick - old) > 1e-12) PutRealProp(obj, &spd::thick, signedThick);
    }
    if (Real(obj, &zcs::depth) < 0) depth = -depth;
    if (widthRead && IsSpdWidgetChanged("RectWidthDF")) {
        if (SnapIs({&zn::left, &zn::downLeft, &zn::upLeft}))
            SetLineLengthKeepEnd(obj, width);
        else
            SetLineLengthKeepStart(obj, width);
        // A square stays square: its depth follows its width, on its own side.
        if (square) SetRectDepth(obj, Real(obj, &zcs::depth) < 0 ? -width : width);
    }
    if (depthRead && IsSpdWidgetChanged("RectDepthDF")) {
        if (SnapIs({&zn::upLeft, &zn::up, &zn::upRight}))
            SetRectDepthKeepFarEdge(obj, depth);
        else
            SetRectDepth(obj, depth);
    }
    return nullptr;
}

// ---- Arc ----

bool IsDoubleArc(const Snapper* obj) { return Any(obj, {"ArcR2", "CurvedWindow"}); }

// The radius field's value, 0 when it does not read.
double FieldRadius(const char* name)
{
    double r = 0;
    return SpdReadDistField(name, &r) ? r : 0;
}

bool ReadSweep(const char* name, double* sweep)
{
    ZrWidget field = W(name);
    return field && ReadAngleDegrees(ZrTextFieldInput(field), 0, 360, sweep);
}

void ShowArcValues(double r, double s)
{
    ShowDist("ArcRadiusDF", r);
    ShowDist("ArcLengthDF", r * s);
    ShowDist("ArcCordaLengthDF", 2 * r * std::sin(s / 2));
    SpdWriteAngle("ArcAngleTF", s);
}

void ArcAngleEdited(ZrWidget field, const void* value)
{
    double s = 0;
    if (!IsSpdPropsQuiet() && ReadSweep("ArcAngleTF", &s)) {
        const double r = FieldRadius("ArcRadiusDF");
        ShowDist("ArcLengthDF", r * s);
        ShowDist("ArcCordaLengthDF", 2 * r * std::sin(s / 2));
    }
    SpdFieldChangedCB(field, value);
}

void ArcLengthEdited(ZrWidget field, const void* value)
{
    double length = 0;
    const double r = FieldRadius("ArcRadiusDF");
    // Without a radius no sweep follows from a length.
    if (!IsSpdPropsQuiet() && r > 1e-9 && SpdReadDistField("ArcLengthDF", &length)) {
        double s = length / r;
        if (s > kTwoPi) {
            s = kTwoPi;
            ShowDist("ArcLengthDF", kTwoPi * r);
        }
        ShowDist("ArcCordaLengthDF", 2 * r * std::sin(s / 2));
        SpdWriteAngle("ArcAngleTF", s);
    }
    SpdFieldChangedCB(field, value);
}

void ArcChordEdited(ZrWidget field, const void* value)
{
    double chord = 0;
    const double r = FieldRadius("ArcRadiusDF");
    if (!IsSpdPropsQuiet() && r > 1e-9 && SpdReadDistField("ArcCordaLengthDF", &chord)) {
        const double x = chord / 2 / r;
        double s = 0;
        if (std::fabs(x) > 1) {
            // Longer than the diameter: the half circle's chord.
            s = kSpdPi;
            ShowDist("ArcCordaLengthDF", 2 * r);
        } else {
            s = 2 * std::asin(x);
        }
        ShowDist("ArcLengthDF", r * s);
        SpdWriteAngle("ArcAngleTF", s);
    }
    SpdFieldChangedCB(field, value);
}

// Leaving an angle field writes its angle back; 0 is a full turn.
void AngleAccepted(ZrWidget field, const void*)
{
    double s = 0;
    if (!field || !ReadAngleDegrees(ZrTextFieldInput(field), 0, 360, &s)) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s < 1e-12 ? 360.0 : s * 180 / kSpdPi);
    ZrSetTextFieldInput(field, text);
}

void BuildArc(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "ArcContainer", "Settings");
    SpdPropLabel(box, "ArcRadiusMSG", "Radius");
    SpdPropDistField(box, "ArcRadiusDF", 0, 1000000);
    SpdPropLabel(box, "ArcAngleMSG", "Angle");
    SpdPropTextField(box, "ArcAngleTF", &ArcAngleEdited, &AngleAccepted);
    SpdPropLabel(box, "ArcLengthMSG", "ArcLength");
    SpdPropDistField(box, "ArcLengthDF", 0, 1000000, &ArcLengthEdited);
    SpdPropLabel(box, "ArcCordaLengthMSG", "ArcCordaLength");
    SpdPropDistField(box, "ArcCordaLengthDF", 0, 1000000, &ArcChordEdited);
    SpdPropLabel(box, "DoubleArcThicknessMSG", "DoubleArcThickness");
    SpdPropDistField(box, "DoubleArcThicknessDF", -20000, 20000);
    const std::vector<const char*> fields = {"ArcRadiusDF", "ArcAngleTF", "ArcLengthDF",
                                             "ArcCordaLengthDF", "DoubleArcThicknessDF"};
    SpdLayoutRows("ArcContainer",
                  {{"ArcRadiusMSG", "ArcRadiusDF"},
                   {"ArcAngleMSG", "ArcAngleTF"},
                   {"ArcLengthMSG", "ArcLengthDF"},
                   {"ArcCordaLengthMSG", "ArcCordaLengthDF"},
                   {"DoubleArcThicknessMSG", "DoubleArcThicknessDF"}},
                  12, {"ArcRadiusDF", "DoubleArcThicknessDF"}, fields, "ArcCordaLengthDF",
                  "DoubleArcThicknessDF");
}

int32_t TestArc(const Snapper* obj)
{
    return Any(obj, {"ArcR", "ArcR2", "ArcRefPoint3P", "CurvedWindow"}) ? 1 : 0;
}

void FillArc(Snapper* obj)
{
    if (!TestArc(obj)) return;
    double r = Real(obj, &spd::ArcR), s = Sweep(Real(obj, &spd::ArcA1), Real(obj, &spd::ArcA2));
    const double t = Real(obj, &spd::thick);
    if (s == 0) s = kTwoPi;
    SpdEnableAll("ArcContainer", 1);
    const bool twin = IsDoubleArc(obj);
    SpdEnable("DoubleArcThicknessMSG", twin);
    SpdEnable("DoubleArcThicknessDF", twin);
    if (twin) {
        ShowDist("DoubleArcThicknessDF", t);
        if (SnapIs({&zn::bottom})) r -= t;
    }
    ShowArcValues(r, s);
}

const char* ApplyArc(Snapper* obj, int32_t write)
{
    if (!TestArc(obj)) return nullptr;
    double r = 0, s = 0, t = 0;
    const bool radiusRead = SpdReadDistField("ArcRadiusDF", &r);
    if (!radiusRead && !write) return "ArcRadiusDF";
    const bool sweepRead = ReadSweep("ArcAngleTF", &s);
    if (!sweepRead && !write) return "ArcAngleTF";
    const bool twin = IsDoubleArc(obj);
    const bool thickRead = twin && SpdReadDistField("DoubleArcThicknessDF", &t);
    if (twin && !thickRead && !write) return "DoubleArcThicknessDF";
    if (!write) return nullptr;
    const bool bottom = SnapIs({&zn::bottom});
    const double oldThick = Real(obj, &spd::thick);
    if (radiusRead && IsSpdWidgetChanged("ArcRadiusDF"))
        PutRealProp(obj, &spd::ArcR, bottom ? r + oldThick : r);
    if (sweepRead && (IsSpdWidgetChanged("ArcAngleTF") || IsSpdWidgetChanged("ArcLengthDF") ||
                      IsSpdWidgetChanged("ArcCordaLengthDF"))) {
        const double a1 = Real(obj, &spd::ArcA1), a2 = Real(obj, &spd::ArcA2);
        if (SnapIs({&zn::left}))
            PutRealProp(obj, &spd::ArcA1, std::fmod(a2 - s + 4 * kSpdPi, kTwoPi));
        else
            PutRealProp(obj, &spd::ArcA2, std::fmod(s + a1, kTwoPi));
    }
    if (thickRead && IsSpdWidgetChanged("DoubleArcThicknessDF")) {
        PutRealProp(obj, &spd::thick, t);
        // The picked inner line keeps its radius; the outer one moves.
        if (bottom) PutRealProp(obj, &spd::ArcR, Real(obj, &spd::ArcR) + t - oldThick);
    }
    if (radiusRead && sweepRead && obj == GetSelectObj()) ShowArcValues(r, s);
    return nullptr;
}

// ---- Circle ----

void BuildCircle(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "CircleContainer", "Settings");
    SpdPropLabel(box, "CircleRadiusMSG", "Radius");
    SpdPropDistField(box, "CircleRadiusDF", 0, 1000000);
    SpdPropLabel(box, "DoubleCircleThicknessMSG", "DoubleCircleThickness");
    SpdPropDistField(box, "DoubleCircleThicknessDF", 0, 1000000);
    SpdLayoutRows("CircleContainer",
                  {{"CircleRadiusMSG", "CircleRadiusDF"},
                   {"DoubleCircleThicknessMSG", "DoubleCircleThicknessDF"}},
                  12, {"CircleRadiusDF", "DoubleCircleThicknessDF"},
                  {"CircleRadiusDF", "DoubleCircleThicknessDF"}, "DoubleCircleThicknessDF",
                  "DoubleCircleThicknessDF");
}

int32_t TestCircle(const Snapper* obj) { return Any(obj, {"CircleR", "CircleR2"}) ? 1 : 0; }

void FillCircle(Snapper* obj)
{
    if (!TestCircle(obj)) return;
    double r = Real(obj, &spd::CircleR);
    const double t = Real(obj, &spd::thick);
    SpdEnableAll("CircleContainer", 1);
    const bool twin = IsSpdInstance("CircleR2", obj);
    SpdEnable("DoubleCircleThicknessMSG", twin);
    SpdEnable("DoubleCircleThicknessDF", twin);
    if (twin) {
        ShowDist("DoubleCircleThicknessDF", t);
        if (SnapIs({&zn::bottom})) r -= t;
    }
    ShowDist("CircleRadiusDF", r);
}

const char* ApplyCircle(Snapper* obj, int32_t write)
{
    if (!TestCircle(obj)) return nullptr;
    double r = 0, t = 0;
    const bool radiusRead = SpdReadDistField("CircleRadiusDF", &r);
    if (!radiusRead && !write) return "CircleRadiusDF";
    const bool twin = IsSpdInstance("CircleR2", obj);
    const bool thickRead = twin && SpdReadDistField("DoubleCircleThicknessDF", &t);
    if (twin && !thickRead && !write) return "DoubleCircleThicknessDF";
    if (!write) return nullptr;
    const bool bottom = SnapIs({&zn::bottom});
    const double oldThick = Real(obj, &spd::thick);
    if (radiusRead && IsSpdWidgetChanged("CircleRadiusDF"))
        PutRealProp(obj, &spd::CircleR, bottom ? r + oldThick : r);
    if (thickRead && IsSpdWidgetChanged("DoubleCircleThicknessDF")) {
        PutRealProp(obj, &spd::thick, t);
        if (bottom) PutRealProp(obj, &spd::CircleR, Real(obj, &spd::CircleR) + t - oldThick);
    }
    return nullptr;
}

// ---- Ellipse and elliptic arc ----

// The shape's own rotation is shown clockwise.
void ShowRotation(const char* name, const Snapper* obj)
{
    SpdWriteAngle(name, kTwoPi - std::fmod(obj->rot + kTwoPi, kTwoPi));
}

void StoreRotation(Snapper* obj, double shown)
{
    SetObjRot(obj, std::fmod(kTwoPi - shown + kTwoPi, kTwoPi));
}

void BuildEllipse(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "EllipseContainer", "Settings");
    SpdPropLabel(box, "EllipseRadiusAMSG", "EllipseRadiusA");
    SpdPropDistField(box, "EllipseRadiusADF", 0, 1000000);
    SpdPropLabel(box, "EllipseRadiusBMSG", "EllipseRadiusB");
    SpdPropDistField(box, "EllipseRadiusBDF", 0, 1000000);
    SpdPropLabel(box, "EllipseRotMSG", "EllipseRotation");
    SpdPropTextField(box, "EllipseRotTF", &SpdFieldChangedCB, &AngleAccepted);
    SpdPropLabel(box, "DoubleEllipseThicknessMSG", "DoubleEllipseThickness");
    SpdPropDistField(box, "DoubleEllipseThicknessDF", 0, 1000000);
    SpdLayoutRows(
        "EllipseContainer",
        {{"EllipseRadiusAMSG", "EllipseRadiusADF"},
         {"EllipseRadiusBMSG", "EllipseRadiusBDF"},
         {"EllipseRotMSG", "EllipseRotTF"},
         {"DoubleEllipseThicknessMSG", "DoubleEllipseThicknessDF"}},
        9, {"EllipseRadiusADF", "EllipseRadiusBDF", "EllipseRotTF", "DoubleEllipseThicknessDF"},
        {"EllipseRadiusADF", "EllipseRadiusBDF", "DoubleEllipseThicknessDF"},
        "DoubleEllipseThicknessDF", "DoubleEllipseThicknessDF");
}

int32_t TestEllipse(const Snapper* obj) { return Any(obj, {"EllipseR", "EllipseR2"}) ? 1 : 0; }

void FillEllipse(Snapper* obj)
{
    if (!TestEllipse(obj)) return;
    SpdEnableAll("EllipseContainer", 1);
    const bool twin = HasProp(obj, &spd::thick) != 0;
    SpdEnable("DoubleEllipseThicknessMSG", twin);
    SpdEnable("DoubleEllipseThicknessDF", twin);
    if (twin) ShowDist("DoubleEllipseThicknessDF", Real(obj, &spd::thick));
    ShowDist("EllipseRadiusADF", Real(obj, &spd::EllipseRA));
    ShowDist("EllipseRadiusBDF", Real(obj, &spd::EllipseRB));
    ShowRotation("EllipseRotTF", obj);
}

const char* ApplyEllipse(Snapper* obj, int32_t write)
{
    if (!TestEllipse(obj)) return nullptr;
    double a = 0, b = 0, t = 0, rot = 0;
    const bool aRead = SpdReadDistField("EllipseRadiusADF", &a);
    if (!aRead && !write) return "EllipseRadiusADF";
    const bool bRead = SpdReadDistField("EllipseRadiusBDF", &b);
    if (!bRead && !write) return "EllipseRadiusBDF";
    const bool twin = HasProp(obj, &spd::thick) != 0;
    const bool thickRead = twin && SpdReadDistField("DoubleEllipseThicknessDF", &t);
    if (twin && !thickRead && !write) return "DoubleEllipseThicknessDF";
    const bool rotRead = ReadSweep("EllipseRotTF", &rot);
    if (!rotRead && !write && IsSpdWidgetChanged("EllipseRotTF")) return "EllipseRotTF";
    if (!write) return nullptr;
    if (aRead && IsSpdWidgetChanged("EllipseRadiusADF")) PutRealProp(obj, &spd::EllipseRA, a);
    if (bRead && IsSpdWidgetChanged("EllipseRadiusBDF")) PutRealProp(obj, &spd::EllipseRB, b);
    if (rotRead && IsSpdWidgetChanged("EllipseRotTF")) StoreRotation(obj, rot);
    if (thickRead && IsSpdWidgetChanged("DoubleEllipseThicknessDF"))
        PutRealProp(obj, &spd::thick, t);
    return nullptr;
}

void BuildEArc(ZrWidget page)
{
    ZrWidget box = SpdPropContainer(page, "EArcContainer", "Settings");
    SpdPropLabel(box, "EArcRadiusAMSG", "EArcRadiusA");
    SpdPropDistField(box, "EArcRadiusADF", 0, 1000000);
    SpdPropLabel(box, "EArcRadiusBMSG", "EArcRadiusB");
    SpdPropDistField(box, "EArcRadiusBDF", 0, 1000000);
    SpdPropLabel(box, "EArcRotMSG", "EllipseRotation");
    SpdPropTextField(box, "EArcRotTF", &SpdFieldChangedCB, &AngleAccepted);
    SpdPropLabel(box, "EArcAngMSG", "ArcAngle");
    SpdPropTextField(box, "EArcAngTF", &SpdFieldChangedCB, &AngleAccepted);
    SpdPropLabel(box, "DoubleEArcThicknessMSG", "DoubleEArcThickness");
    SpdPropDistField(box, "DoubleEArcThicknessDF", 0, 1000000);
    SpdLayoutRows(
        "EArcContainer",
        {{"EArcRadiusAMSG", "EArcRadiusADF"},
         {"EArcRadiusBMSG", "EArcRadiusBDF"},
         {"EArcRotMSG", "EArcRotTF"},
         {"EArcAngMSG", "EArcAngTF"},
         {"DoubleEArcThicknessMSG", "DoubleEArcThicknessDF"}},
        9, {"EArcRadiusADF", "EArcRadiusBDF", "EArcRotTF", "EArcAngTF", "DoubleEArcThicknessDF"},
        {"EArcRadiusADF", "EArcRadiusBDF", "DoubleEArcThicknessDF"}, "DoubleEArcThicknessDF",
        "DoubleEArcThicknessDF");
}

int32_t TestEArc(const Snapper* obj) { return IsSpdInstance("EArcR", obj); }

void FillEArc(Snapper* obj)
{
    if (!TestEArc(obj)) return;
    SpdEnableAll("EArcContainer", 1);
    const bool twin = HasProp(obj, &spd::thick) != 0;
    SpdEnable("DoubleEArcThicknessMSG", twin);
    SpdEnable("DoubleEArcThicknessDF", twin);
    if (twin) ShowDist("DoubleEArcThicknessDF", Real(obj, &spd::thick));
    ShowDist("EArcRadiusADF", Real(obj, &spd::EArcRA));
    ShowDist("EArcRadiusBDF", Real(obj, &spd::EArcRB));
    ShowRotation("EArcRotTF", obj);
    SpdWriteAngle("EArcAngTF", Sweep(Real(obj, &spd::EArcA1), Real(obj, &spd::EArcA2)));
}

// Whether the selected snap lies nearer the start than the end of the elliptic arc.
bool SnapNearerStart(const Snapper* obj)
{
    Snap* snap = GetSelectSnap();
    if (!snap || snap->obj != obj) return false;
    const double theta = GetPointAngle(MakePoint(0, 0), snap->p);
    const double phi = EllipseParamAngle(theta, Real(obj, &spd::EArcRA), Real(obj, &spd::EArcRB));
    auto distance = [&](double a) {
        double d = std::fmod(phi - a + 4 * kSpdPi, kTwoPi);
        return d - kSpdPi >= 1e-10 ? kTwoPi - d : d;
    };
    return distance(Real(obj, &spd::EArcA2)) - distance(Real(obj, &spd::EArcA1)) >= 1e-10;
}

const char* ApplyEArc(Snapper* obj, int32_t write)
{
    if (!TestEArc(obj)) return nullptr;
    double a = 0, b = 0, t = 0, rot = 0, s = 0;
    const bool aRead = SpdReadDistField("EArcRadiusADF", &a);
    if (!aRead && !write) return "EArcRadiusADF";
    const bool bRead = SpdReadDistField("EArcRadiusBDF", &b);
    if (!bRead && !write) return "EArcRadiusBDF";
    const bool twin = HasProp(obj, &spd::thick) != 0;
    const bool thickRead = twin && SpdReadDistField("DoubleEArcThicknessDF", &t);
    if (twin && !thickRead && !write) return "DoubleEArcThicknessDF";
    const bool rotRead = ReadSweep("EArcRotTF", &rot);
    if (!rotRead && !write && IsSpdWidgetChanged("EArcRotTF")) return "EArcRotTF";
    const bool sweepRead = ReadSweep("EArcAngTF", &s);
    if (!sweepRead && !write && IsSpdWidgetChanged("EArcAngTF")) return "EArcAngTF";
    if (!write) return nullptr;
    if (aRead && IsSpdWidgetChanged("EArcRadiusADF")) PutRealProp(obj, &spd::EArcRA, a);
    if (bRead && IsSpdWidgetChanged("EArcRadiusBDF")) PutRealProp(obj, &spd::EArcRB, b);
    if (rotRead && IsSpdWidgetChanged("EArcRotTF")) StoreRotation(obj, rot);
    if (sweepRead && IsSpdWidgetChanged("EArcAngTF")) {
        const double a1 = Real(obj, &spd::EArcA1), a2 = Real(obj, &spd::EArcA2);
        if (SnapNearerStart(obj))
            PutRealProp(obj, &spd::EArcA1, std::fmod(a2 - s + 4 * kSpdPi, kTwoPi));
        else
            PutRealProp(obj, &spd::EArcA2, std::fmod(s + a1, kTwoPi));
    }
    if (thickRead && IsSpdWidgetChanged("DoubleEArcThicknessDF")) PutRealProp(obj, &spd::thick, t);
    return nullptr;
}

}  // namespace

void SpdWriteAngle(const char* name, double radians)
{
    SetAngleFieldInput(kSpdPropsWindow, name, radians);
}

bool SpdReadAngle(const char* name, double* radians) { return ReadSweep(name, radians); }

void RegisterSpdShapePages()
{
    RegisterSpdPropertyPage({2, "LineTab", "Line", &BuildLine, &FillLine, &ApplyLine, &TestLine});
    RegisterSpdPropertyPage({3, "ArcTab", "Arc", &BuildArc, &FillArc, &ApplyArc, &TestArc});
    RegisterSpdPropertyPage({4, "EArcTab", "EArc", &BuildEArc, &FillEArc, &ApplyEArc, &TestEArc});
    RegisterSpdPropertyPage(
        {5, "CircleTab", "Circle", &BuildCircle, &FillCircle, &ApplyCircle, &TestCircle});
    RegisterSpdPropertyPage(
        {6, "EllipseTab", "Ellipse", &BuildEllipse, &FillEllipse, &ApplyEllipse, &TestEllipse});
    RegisterSpdPropertyPage(
        {7, "RectTab", "Rectangle", &BuildRect, &FillRect, &ApplyRect, &TestRect});
}
