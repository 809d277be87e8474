// Numeric and distance fields over the text fields' records.
#include "kernel/arch/win32/sysdep/widget/numfield.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/units.h"

#define ZR_NF_REPORT(kind, ...)                                                         \
    do {                                                                                \
        static int32_t zrOnce_ = 0;                                                     \
        if (zrOnce_ == 0)                                                               \
            ZrDoErrorF((kind), "kernel/arch/win32/sysdep/txtfield", __LINE__, &zrOnce_, \
                       __VA_ARGS__);                                                    \
    } while (0)
#define ZR_NF_NIL(name) ZR_NF_REPORT("ASSERT", "(sysdep) nil ptr in %s", (name))
// A field of the wrong type: told to the developer only.
#define ZR_NF_MISUSE(format, field)                                                 \
    do {                                                                            \
        if (IsDeveloperMode()) {                                                    \
            const char* zrKey_ = ZrGetWidgetKey(field);                             \
            ZR_NF_REPORT("ERROR", format,                                           \
                         static_cast<unsigned>(reinterpret_cast<uintptr_t>(field)), \
                         zrKey_ ? zrKey_ : "NA");                                   \
        }                                                                           \
    } while (0)

namespace {

int32_t gDistError;

TextFieldInfo* Typed(ZrWidget field, int32_t type)
{
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    return info && info->type == type ? info : nullptr;
}

void SetUp(ZrWidget field, int32_t kind, int32_t type, int32_t minimum, int32_t maximum,
           ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus)
{
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    if (!info) return;
    ZrPutWidgetKind(field, kind);
    info->type = type;
    info->minimum = minimum;
    info->maximum = maximum;
    info->changeCB = change;
    info->acceptCB = accept;
    info->focusCB = focus;
}

void WriteBack(ZrWidget field, double metres) { ZrSetDistFieldInput(field, metres); }

void RunAccept(ZrWidget field, const void* value)
{
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    if (!info || !info->acceptCB || info->acceptRunning) return;
    info->acceptRunning = 1;
    info->acceptCB(field, value);
    if ((info = ZrGetTextFieldInfo(field))) info->acceptRunning = 0;
}

}  // namespace

ZrWidget ZrNewNumericField(ZrWidget parent, int x, int y, int width, const char* label,
                           int labelAbove, int readOnly, int32_t minimum, int32_t maximum,
                           const char* colorText, int editAnchored, FontWord font, double size,
                           ZrTextFieldCB change, ZrTextFieldCB accept, ZrTextFieldFocusCB focus)
{
    ZrWidget field =
        ZrNewTextField(parent, x, y, width, 1, label, labelAbove, readOnly, 1, !readOnly, 0,
                       editAnchored, colorText, font, size, nullptr, nullptr, nullptr);
    SetUp(field, ZR_WK_NUM_FIELD, 1, minimum, maximum, change, accept, focus);
    return field;
}

ZrWidget ZrCreateNumericField(ZrWidget parent, int x, int y, int width, const char* label,
                              int labelAbove, int readOnly, int32_t minimum, int32_t maximum,
                              const char* colorText, ZrTextFieldCB change, ZrTextFieldCB accept,
                              ZrTextFieldFocusCB focus)
{
    return ZrNewNumericField(parent, x, y, width, label, labelAbove, readOnly, minimum, maximum,
                             colorText, 0, MakeFont(4, 0, 0), 11, change, accept, focus);
}

ZrWidget ZrNewDistField(ZrWidget parent, int x, int y, int width, const char* label, int labelAbove,
                        int readOnly, int32_t minimum, int32_t maximum, const char* colorText,
                        int editAnchored, FontWord font, double size, ZrTextFieldCB change,
                        ZrTextFieldCB accept, ZrTextFieldFocusCB focus)
{
    ZrWidget field =
        ZrNewTextField(parent, x, y, width, 1, label, labelAbove, readOnly, 1, !readOnly, 0,
                       editAnchored, colorText, font, size, nullptr, nullptr, nullptr);
    SetUp(field, ZR_WK_DIST_FIELD, 2, minimum, maximum, change, accept, focus);
    return field;
}

ZrWidget ZrCreateDistField(ZrWidget parent, int x, int y, int width, const char* label,
                           int labelAbove, int readOnly, int32_t minimum, int32_t maximum,
                           const char* colorText, ZrTextFieldCB change, ZrTextFieldCB accept,
                           ZrTextFieldFocusCB focus)
{
    return ZrNewDistField(parent, x, y, width, label, labelAbove, readOnly, minimum, maximum,
                          colorText, 0, MakeFont(4, 0, 0), 11, change, accept, focus);
}

int ZrReadNumericText(const char* text, int32_t* value)
{
    if (!text) return 0;
    const char* p = text;
    while (isspace(static_cast<unsigned char>(*p))) p++;
    const char* start = p;
    if (*p == '+' || *p == '-') p++;
    if (!isdigit(static_cast<unsigned char>(*p))) return 0;
    errno = 0;
    char* end = nullptr;
    long long number = strtoll(start, &end, 10);
    if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return 0;
    while (isspace(static_cast<unsigned char>(*end))) end++;
    if (*end) return 0;
    *value = static_cast<int32_t>(number);
    return 1;
}

int32_t ZrNumericFieldInput(ZrWidget field)
{
    if (!field) {
        ZR_NF_NIL("ZrNumericFieldInput");
        return 0;
    }
    const char* text = ZrTextFieldInput(field);
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    if (!text || !info) return 0;
    if (info->type != 1) {
        ZR_NF_MISUSE("Invalid use of ZrNumericFieldInput on a none NumericField widget!! %#x %s",
                     field);
        return 0;
    }
    int32_t value = 0;
    if (!ZrReadNumericText(text, &value)) {
        const int32_t minimum = info->minimum;
        ZrSetNumericFieldInput(field, minimum);
        ZrMarkTextFieldModified(field);
        return minimum;
    }
    if (value > info->maximum) {
        const int32_t maximum = info->maximum;
        ZrSetNumericFieldInput(field, maximum);
        ZrMarkTextFieldModified(field);
        return maximum;
    }
    return value;
}

void ZrSetNumericFieldInput(ZrWidget field, int32_t value)
{
    if (!field) {
        ZR_NF_NIL("ZrSetNumericFieldInput");
        return;
    }
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    ZrSetTextFieldInput(field, text);
}

void ZrSetNumericFieldMin(ZrWidget field, int32_t minimum)
{
    if (!field) return;
    if (TextFieldInfo* info = Typed(field, 1))
        info->minimum = minimum;
    else
        ZR_NF_MISUSE("Invalid use of ZrSetNumericFieldMin on a none NumericField widget!! %#x %s",
                     field);
}

void NFAcceptCB(ZrWidget field, const char* text)
{
    if (!field || !text) {
        ZR_NF_NIL("NFAcceptCB");
        return;
    }
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    if (!info) return;
    int32_t value = 0;
    if (ZrReadNumericText(text, &value)) {
        const int32_t minimum = info->minimum, maximum = info->maximum;
        if (value < minimum) ZrSetNumericFieldInput(field, minimum);
        if (value > maximum) ZrSetNumericFieldInput(field, maximum);
    } else {
        ZrSetNumericFieldInput(field, info->minimum);
    }
    if ((info = ZrGetTextFieldInfo(field)) && info->acceptCB && !info->acceptRunning) {
        int32_t now = ZrNumericFieldInput(field);
        RunAccept(field, &now);
    }
}

int NFFocusCB(ZrWidget field, const char* text)
{
    if (!field || !text) {
        ZR_NF_NIL("NFFocusCB");
        return 1;
    }
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    if (!info || !info->focusCB) return 1;
    int32_t value = ZrNumericFieldInput(field);
    return info->focusCB(field, &value);
}

double ZrDistFieldInput(ZrWidget field)
{
    if (!field) {
        ZR_NF_NIL("ZrDistFieldInput");
        return 0.0;
    }
    const char* text = ZrTextFieldInput(field);
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    if (!text || !info) return 0.0;
    if (info->type != 2) {
        ZR_NF_MISUSE("Invalid use of ZrDistFieldInput on a none DistField widget!! %#x %s", field);
        return 0.0;
    }
    double metres = 0;
    if (!ParseDist(text, &metres)) {
        gDistError = 1;
        return 0.0;
    }
    gDistError = 0;
    const double maximum = info->maximum / 1000.0;
    if (metres > maximum) {
        WriteBack(field, maximum);
        ZrMarkTextFieldModified(field);
        return maximum;
    }
    return metres;
}

double ZrDistFieldValue(ZrWidget field) { return ZrDistFieldInput(field); }

int32_t ZrDistFieldInputError() { return gDistError; }

void ZrSetDistFieldInput(ZrWidget field, double metres)
{
    if (!field) {
        ZR_NF_NIL("ZrSetDistFieldInput");
        return;
    }
    char text[100];
    FormatDist(text, sizeof text, metres);
    ZrSetTextFieldInput(field, text);
}

void ZrSetDistFieldMin(ZrWidget field, double metres)
{
    if (!field) return;
    if (TextFieldInfo* info = Typed(field, 2))
        info->minimum = static_cast<int32_t>(std::floor(metres * 1000 + 0.5));
    else
        ZR_NF_MISUSE("Invalid use of ZrSetDistFieldMin on a none DistField widget!! %#x %s", field);
}

void ZrSetDistFieldMax(ZrWidget field, double metres)
{
    if (!field) return;
    if (TextFieldInfo* info = Typed(field, 2))
        info->maximum = static_cast<int32_t>(std::floor(metres * 1000 + 0.5));
    else
        ZR_NF_MISUSE("Invalid use of ZrSetDistFieldMax on a none DistField widget!! %#x %s", field);
}

void ZrKeepUnreadableDistText(ZrWidget field, int keep)
{
    if (TextFieldInfo* info = Typed(field, 2))
        info->keepUnreadable = keep ? 1 : 0;
    else
        ZR_NF_MISUSE("Invalid use of ZrKeepUnreadableDistText on a none DistField widget!! %#x %s",
                     field);
}

void DFAcceptCB(ZrWidget field, const char* text)
{
    if (!field || !text) {
        ZR_NF_NIL("DFAcceptCB");
        return;
    }
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    if (!info) return;
    const double minimum = info->minimum / 1000.0, maximum = info->maximum / 1000.0;
    double metres = 0;
    if (ParseDist(text, &metres))
        WriteBack(field, metres < minimum ? minimum : metres > maximum ? maximum : metres);
    else if (info->keepUnreadable)
        return;
    else
        WriteBack(field, maximum);
    if ((info = ZrGetTextFieldInfo(field)) && info->acceptCB && !info->acceptRunning) {
        double now = ZrDistFieldInput(field);
        RunAccept(field, &now);
    }
}

int DFFocusCB(ZrWidget field, const char* text)
{
    if (!field || !text) {
        ZR_NF_NIL("DFFocusCB");
        return 1;
    }
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    if (!info || !info->focusCB) return 1;
    double value = ZrDistFieldInput(field);
    return info->focusCB(field, &value);
}
