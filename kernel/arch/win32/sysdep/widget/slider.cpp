// Sliders with a track window of class zr-slider.
#include "kernel/arch/win32/sysdep/widget/slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/draw/shade.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

// Builds sliders from a container holding a label, an optional numeric field, optional range
// labels and a track window that draws the knob. The record is keyed by the container, and the
// track reaches it through its parent. Mouse input and accepted field input both end in a clamped
// value, a redraw and a callback. Painting doesn't remove the old knob, so code that changes the
// value clears the track area as well.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/slider");

namespace {

struct SliderRecord {
    int32_t length, thickness, minimum, maximum, ticks, value, step;
    ZrSliderCB drag, change;
    ZrWidget field;
    HWND track;
    int32_t vertical;
};

std::unordered_map<HWND, std::unique_ptr<SliderRecord>>* gSliders;
// Maps a numeric field to its slider's container, since the accept callback gets only the field.
std::unordered_map<HWND, HWND>* gFields;
// One flag serves all sliders, as mouse capture lets only one track be dragged at a time.
bool gDragging;
bool gClassRegistered;

SliderRecord* RecordOf(HWND container)
{
    if (!container || !gSliders) return nullptr;
    auto it = gSliders->find(container);
    return it == gSliders->end() ? nullptr : it->second.get();
}

SliderRecord* TrackRecord(HWND track) { return track ? RecordOf(GetParent(track)) : nullptr; }

int KnobX(const SliderRecord& r)
{
    return r.vertical ? 0 : ZrSliderKnobOffset(r.length, r.minimum, r.maximum, r.value, 0);
}
int KnobY(const SliderRecord& r)
{
    return r.vertical ? ZrSliderKnobOffset(r.length, r.minimum, r.maximum, r.value, 1) : 0;
}

bool InsideCtrl(const SliderRecord& r, int x, int y)
{
    int kx = KnobX(r), ky = KnobY(r);
    int w = r.vertical ? 14 : 10, h = r.vertical ? 10 : 14;
    return x >= kx && x <= kx + w && y >= ky && y <= ky + h;
}

// Tests only the distance across the track, so a press near either end counts too.
bool InsideTrench(const SliderRecord& r, int x, int y)
{
    int across = r.vertical ? x : y;
    return across >= 3 && across <= 11;
}

// Clears the knob and a one-pixel margin at the place the current value gives. It has to run
// before value changes, or the old knob stays on screen.
void InvalidateCtrl(const SliderRecord& r)
{
    PixWindowRec* px = ZrGetPxWindow(ToWidget(r.track));
    if (!px) return;
    ScrnClear(px, KnobX(r) - 1, KnobY(r) - 1, r.vertical ? 16 : 12, r.vertical ? 12 : 16);
}

void ShowValue(const SliderRecord& r)
{
    if (r.field) ZrSetNumericFieldInput(r.field, r.value);
}

LRESULT TrackMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ZrWidget w = ToWidget(hwnd);
    SliderRecord* r = TrackRecord(hwnd);
    HWND container = GetParent(hwnd);
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (msg) {
    case WM_DESTROY:
        ZrDeleteFromPxPool(w);
        if (r) {
            // The field's entry goes first, while the record naming it still exists; after the
            // next erase r dangles.
            if (r->field && gFields) gFields->erase(ToHwnd(r->field));
            gSliders->erase(container);
        }
        ZrForgetWidgetCursor(w);
        ZrDeleteChild(w);
        break;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_PAINT: {
        // Default handling validates the window and erases its background, so the slider is drawn
        // after it.
        LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        ZrSliderRepaint(w);
        return result;
    }
    case WM_SETCURSOR:
        if (ZrRestoreWidgetCursor(w, LOWORD(lParam)) == 1) return 1;
        break;
    case WM_LBUTTONDOWN:
        if (!r) break;
        if (InsideCtrl(*r, x, y)) {
            gDragging = true;
            SetCapture(hwnd);
        } else if (InsideTrench(*r, x, y)) {
            InvalidateCtrl(*r);
            // The knob's middle decides the direction. A vertical track has its maximum at the
            // top, so a press at or below the middle lowers the value.
            bool towardsMinimum = r->vertical ? !(KnobY(*r) + 5 > y) : KnobX(*r) + 5 > x;
            // Added in 64 bits, because value plus step can pass the int range before clamping:
            // 2147483647 + 5 would overflow.
            int64_t v = int64_t(r->value) + (towardsMinimum ? -r->step : r->step);
            r->value = ZrClampSliderValue(r->minimum, r->maximum,
                                          int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
            ZrSliderRepaint(w);
            ShowValue(*r);
            if (r->change) r->change(ToWidget(container), r->value);
        }
        break;
    case WM_MOUSEMOVE:
        if (!r || !gDragging) break;
        InvalidateCtrl(*r);
        // The value comes from the pointer alone, not from where the knob was gripped, so the
        // first move can shift the knob to centre it near the pointer.
        r->value =
            ZrSliderValueAt(r->length, r->minimum, r->maximum, r->vertical ? y : x, r->vertical);
        ZrSliderRepaint(w);
        ShowValue(*r);
        // Called for each move, even if the value is unchanged; change waits for the release.
        if (r->drag) r->drag(ToWidget(container), r->value);
        break;
    case WM_LBUTTONUP:
        if (!gDragging) break;
        ReleaseCapture();
        gDragging = false;
        if (r && r->change) r->change(ToWidget(container), r->value);
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ZrSliderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ZrGuardCallback<LRESULT>(0, [&] { return TrackMessage(hwnd, msg, wParam, lParam); });
}

// Finds the container through gFields, sets the value and reports the clamped result.
// ZrSetSliderWidgetValue calls no callback itself, so change has to be called here.
void ZrSliderNFAcceptCB(ZrWidget field, const void* value)
{
    if (!field || !value) {
        ZR_NIL_PTR("ZrSliderNFAcceptCB");
        return;
    }
    if (!gFields) return;
    auto it = gFields->find(ToHwnd(field));
    if (it == gFields->end()) return;
    ZrWidget container = ToWidget(it->second);
    ZrSetSliderWidgetValue(container, *static_cast<const int32_t*>(value));
    SliderRecord* r = RecordOf(it->second);
    if (r && r->change) r->change(container, r->value);
}

}  // namespace

// An empty range gives minimum, which also keeps std::clamp from getting reversed bounds, where
// its behaviour is undefined.
int ZrClampSliderValue(int minimum, int maximum, int value)
{
    if (maximum <= minimum) return minimum;
    return std::clamp(value, minimum, maximum);
}

// Takes half of a power of ten two orders below the size of the range, but at least 1. For 0 to
// 1000 the logarithm of 1001 rounds to 3, and 10 / 2 gives 5; for 0 to 100, 0.5 is cut to 0 and
// becomes 1.
int ZrSliderStep(int minimum, int maximum)
{
    double span = double(maximum) - double(minimum) + 1;
    if (span < 1) return 1;
    double step = std::trunc(std::pow(10.0, RoundToInt(std::log10(span)) - 2) / 2);
    return step < 1 ? 1 : int(std::min(step, double(INT32_MAX)));
}

// Maps a value to the knob's near edge over a travel of length - 12. With length 112 and range 0
// to 100, value 25 gives 25 horizontally and 75 vertically, where the minimum is at the bottom. An
// empty range puts the knob at the minimum end instead of dividing by zero.
int ZrSliderKnobOffset(int length, int minimum, int maximum, int value, int vertical)
{
    if (maximum <= minimum) return vertical ? std::max(length - 12, 0) : 0;
    // Converted before subtracting, as the difference of two ints can overflow an int.
    double f = (double(value) - minimum) / (double(maximum) - minimum);
    if (vertical) f = 1 - f;
    return int(std::trunc((length - 12) * f));
}

// Reverses ZrSliderKnobOffset for a pointer position, taken as the knob's middle. With length 112
// and range 0 to 100, p = 31 gives (31 - 6) / 100 and so 25, or 75 on a vertical track. Positions
// beyond the travel count as the nearest end.
int ZrSliderValueAt(int length, int minimum, int maximum, int p, int vertical)
{
    // A length of 12 would divide by zero, and a shorter one would give std::clamp reversed
    // bounds.
    if (maximum <= minimum || length <= 12) return minimum;
    p = std::clamp(p, 6, length - 6);
    double f = double(p - 6) / (length - 12);
    if (vertical) f = 1 - f;
    double v = std::trunc(minimum + f * (double(maximum) - minimum));
    return ZrClampSliderValue(minimum, maximum, int(v));
}

// Counts a positive maximum by its logarithm, so 0 to 255 gives 3. Otherwise the longer printed
// bound decides, so -100 to 0 gives 4 with the minus sign.
int ZrSliderFieldDigits(int minimum, int maximum)
{
    if (maximum > 0 && maximum > minimum) return int(std::floor(std::log10(double(maximum)))) + 1;
    char a[16], b[16];
    return int(
        std::max(snprintf(a, sizeof a, "%d", minimum), snprintf(b, sizeof b, "%d", maximum)));
}

void ZrInitSliders()
{
    if (!gSliders) gSliders = new std::unordered_map<HWND, std::unique_ptr<SliderRecord>>;
    if (!gFields) gFields = new std::unordered_map<HWND, HWND>;
}

// Tracks that outlive the tables find no record and draw nothing.
void ZrExitSliders()
{
    delete gSliders;
    gSliders = nullptr;
    delete gFields;
    gFields = nullptr;
}

// Places the parts along a running position cx, cy: label, field, one range label, track, other
// range label. The container starts at 10 by 10 and gets its real size last, once the sizes of the
// parts are known.
ZrWidget ZrCreateSlider(ZrWidget parent, int x, int y, const char* label, int minimum, int maximum,
                        int value, int length, int ticks, const char* colorText, int vertical,
                        ZrSliderCB drag, ZrSliderCB change, int showValue, int showRange)
{
    ZrWidget container =
        ZrCreateContainerWidget(parent, nullptr, x, y, 10, 10, ZR_WK_SLIDER, nullptr);
    if (!container) return nullptr;
    if (maximum <= minimum)
        ZR_ERROR("ERROR", "slider \"%s\": empty range %d to %d", label ? label : "", minimum,
                 maximum);
    ZrInitSliders();
    auto r = std::make_unique<SliderRecord>();
    r->length = length;
    r->minimum = minimum;
    r->maximum = maximum;
    r->ticks = ticks;
    r->value = ZrClampSliderValue(minimum, maximum, value);
    r->vertical = vertical;
    r->drag = drag;
    r->change = change;
    r->field = nullptr;

    ZrWidget text = ZrCreateFittedMessage(container, 1, 2, label ? label : "", colorText);
    int cx = 1 + ZrGetWidgetWidth(text), cy = 2;
    if (showValue) {
        cx += 6;
        r->field = ZrCreateNumericField(
            container, cx, cy - 3, ZrSliderFieldDigits(minimum, maximum), nullptr, 0, 0, minimum,
            maximum, colorText, nullptr, &ZrSliderNFAcceptCB, nullptr);
        if (r->field) {
            ZrSetNumericFieldInput(r->field, r->value);
            cx += ZrGetWidgetWidth(r->field) + (vertical ? 1 : 6);
        }
    }
    cx += 3;
    r->thickness = std::max(ZrGetWidgetHeight(text), 18);
    r->step = ZrSliderStep(minimum, maximum);
    int thick = r->thickness;
    char end[200];
    ZrWidget first = nullptr, second = nullptr;
    if (showRange) {
        mSafeSPrintfAt(kZrSourceName, __LINE__, end, sizeof end, "%d",
                       vertical ? maximum : minimum);
        first = ZrCreateFittedMessage(container, cx, cy, end, colorText);
        if (vertical) {
            cy += ZrGetWidgetHeight(first) + 5;
            // Centres the track under the label: a label 30 wide and a track 18 thick move cx by
            // 15 - 9 = 6.
            cx += ZrGetWidgetWidth(first) / 2 - thick / 2;
        } else {
            cx += ZrGetWidgetWidth(first) + 5;
        }
    }
    if (!gClassRegistered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ZrSliderWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "zr-slider";
        RegisterClassExA(&wc);
        gClassRegistered = true;
    }
    int tw = vertical ? thick : length, th = vertical ? length : thick;
    // The record is in place before the track exists: its first paint needs it.
    SliderRecord* rec = r.get();
    (*gSliders)[ToHwnd(container)] = std::move(r);
    if (rec->field) (*gFields)[ToHwnd(rec->field)] = ToHwnd(container);
    // While this call runs rec->track is still null; handlers reach the record through the track's
    // parent.
    rec->track = CreateWindowExA(0, "zr-slider", nullptr, WS_CHILD | WS_VISIBLE, cx, cy, tw, th,
                                 ToHwnd(container), nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrPutChild(container, ToWidget(rec->track), "Slider", ZR_WK_INNER);
    if (vertical)
        cy += th + 5;
    else
        cx += tw + 5;
    if (showRange) {
        mSafeSPrintfAt(kZrSourceName, __LINE__, end, sizeof end, "%d",
                       vertical ? minimum : maximum);
        second = ZrCreateFittedMessage(container, cx, cy, end, colorText);
        if (vertical) ZrSetWidgetPos(second, cx + thick / 2 - ZrGetWidgetWidth(second) / 2, cy);
    }
    int width, height;
    if (vertical && showRange) {
        // The width runs to the track's centre plus the larger half: cx 20, thickness 18 and a
        // label 30 wide give 20 + 9 + 15 + 3 = 47.
        width = cx + thick / 2 + std::max(thick / 2, ZrGetWidgetWidth(first) / 2) + 3;
        height = cy + ZrGetWidgetHeight(second) + 1;
    } else if (vertical) {
        width = cx + thick;
        height = cy;
    } else if (showRange) {
        width = cx + ZrGetWidgetWidth(second) + 1;
        height = cy + thick + 3;
    } else {
        width = cx;
        height = cy + thick;
    }
    SetWindowPos(ToHwnd(container), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return container;
}

int ZrSliderWidgetValue(ZrWidget slider)
{
    if (!slider) {
        ZR_NIL_PTR("ZrSliderWidgetValue");
        return 0;
    }
    SliderRecord* r = RecordOf(ToHwnd(slider));
    return r ? r->value : 0;
}

// Updates value, field and drawing but calls neither drag nor change.
void ZrSetSliderWidgetValue(ZrWidget slider, int value)
{
    if (!slider) {
        ZR_NIL_PTR("ZrSetSliderWidgetValue");
        return;
    }
    SliderRecord* r = RecordOf(ToHwnd(slider));
    if (!r) return;
    r->value = ZrClampSliderValue(r->minimum, r->maximum, value);
    if (r->field) ZrSetNumericFieldInput(r->field, value);
    // The value has already changed, so InvalidateCtrl would clear the new knob position; the
    // whole track is cleared instead.
    if (PixWindowRec* px = ZrGetPxWindow(ToWidget(r->track))) {
        RECT c;
        GetClientRect(r->track, &c);
        ScrnClear(px, 0, 0, c.right, c.bottom);
    }
    ZrSliderRepaint(ToWidget(r->track));
}

int ZrSliderWidgetMin(ZrWidget slider)
{
    SliderRecord* r = RecordOf(ToHwnd(slider));
    return r ? r->minimum : 0;
}

int ZrSliderWidgetMax(ZrWidget slider)
{
    SliderRecord* r = RecordOf(ToHwnd(slider));
    return r ? r->maximum : 0;
}

ZrWidget ZrGetSliderTrack(ZrWidget slider)
{
    SliderRecord* r = RecordOf(ToHwnd(slider));
    return r ? ToWidget(r->track) : nullptr;
}

int ZrCtrlX(ZrWidget track)
{
    if (!track) {
        ZR_NIL_PTR("ZrCtrlX");
        return 0;
    }
    SliderRecord* r = TrackRecord(ToHwnd(track));
    return r ? KnobX(*r) : 0;
}

int ZrCtrlY(ZrWidget track)
{
    if (!track) {
        ZR_NIL_PTR("ZrCtrlY");
        return 0;
    }
    SliderRecord* r = TrackRecord(ToHwnd(track));
    return r ? KnobY(*r) : 0;
}

// Draws trench, ticks and knob over what is there. The knob comes last so that it covers the
// trench.
void ZrSliderRepaint(ZrWidget track)
{
    if (!track) {
        ZR_NIL_PTR("ZrSliderRepaint");
        return;
    }
    SliderRecord* r = TrackRecord(ToHwnd(track));
    if (!r) return;
    int disabled = !IsWindowEnabled(ToHwnd(track));
    PixWindowRec* px = ZrGetPxWindow(track);
    // Once the DC is acquired, control has to reach the release at the end, so the early returns
    // stand before that.
    if (!px || !ZrAcquirePxDC(px)) return;
    RECT c;
    GetClientRect(ToHwnd(track), &c);
    int W = c.right, H = c.bottom;
    rgb fg = MakeRgbKind(RgbKindForeground), bg = MakeRgbKind(RgbKindBackground);
    rgb shade = MakeRgbKind(RgbKindShade);
    ScrnSetPx3(px, 1, fg, fg);
    int n = r->ticks;
    if (!r->vertical) {
        ScrnDrawShadeRect2(px, 1, 5, W - 3, 4, 1, bg, bg, disabled);
        // The outer ticks line up with the knob's middle at either end: W 112 with 5 ticks gives d
        // = 25 and marks at 5, 30, 55, 80 and 105. A single tick sits at 5, and a count of 0 or
        // less draws none.
        double d = n > 1 ? double(W - 12) / (n - 1) : 0;
        for (int i = 0; i < n; i++) ScrnDrawShadeRect(px, 5 + i * d, 12, 1, 3, 0, bg, bg, disabled);
        ScrnDrawShadeRect(px, KnobX(*r), 0, 10, 14, 0, disabled ? bg : shade, bg, disabled);
    } else {
        ScrnDrawShadeRect2(px, 5, 1, 4, H - 3, 1, bg, bg, disabled);
        double d = n > 1 ? double(H - 12) / (n - 1) : 0;
        for (int i = 0; i < n; i++) ScrnDrawShadeRect(px, 12, 5 + i * d, 3, 1, 0, bg, bg, disabled);
        ScrnDrawShadeRect(px, 0, KnobY(*r), 14, 10, 0, disabled ? bg : shade, bg, disabled);
    }
    ZrReleasePxDC(px);
}
