/*
 * Keeps the kit's control values. A constant table gives each known code the value types it takes
 * and its start value, while a map holds only the codes that have been set. Setting checks the
 * value against the table before storing it; reading looks in the map first and falls back to the
 * start value, so emptying the map is a full reset. The map is shared by all these functions and
 * has no lock, so calls must not overlap.
 */
#include "libs/lads/core/controls.h"

#include <map>
#include <string>

namespace lads {
namespace {

enum Accept : uint8_t {
    kIntegers,
    kReal,
    kBool,
    kHandle,
    kText,
    kColour
};

struct ControlSpec {
    uint32_t code;
    Accept accept;
    int32_t type;  // the type a start value and a read answer have
    // One double serves every numeric kind, and StartValue converts it to `type`. Text, handle and
    // colour entries ignore it.
    double start;
};

// What each control means is written beside its constant in lads.h.
constexpr ControlSpec kControls[] = {
    {LI_CONTROL_CREASE_ANGLE, kReal, LI_TYPE_DOUBLE, 60},
    {LI_CONTROL_CREASE_MASK, kIntegers, LI_TYPE_MASK, 4},
    {LI_CONTROL_REFLECTION_REVERSES_VERTICES, kBool, LI_TYPE_BOOLEAN, 0},
    {LI_CONTROL_RAYTRACE_LEVEL, kIntegers, LI_TYPE_INTEGER, 1},
    {LI_CONTROL_FACET_REFINEMENT, kHandle, LI_TYPE_HANDLE, 0},
    {LI_CONTROL_FACET_VIEW_DEPEND, kBool, LI_TYPE_BOOLEAN, 1},
    {LI_CONTROL_GEOMETRY_TOLERANCE, kReal, LI_TYPE_DOUBLE, 1e-8},
    {LI_CONTROL_HIDDEN_INPUT_MASK, kIntegers, LI_TYPE_MASK, 0},
    {LI_CONTROL_HIDDEN_EDGE_GEOMETRY, kBool, LI_TYPE_BOOLEAN, 0},
    {LI_CONTROL_DRIVER_CLEAR, kBool, LI_TYPE_BOOLEAN, 1},
    {LI_CONTROL_VRML_FILE, kHandle, LI_TYPE_HANDLE, 0},
    {LI_CONTROL_VRML_OUTPUT_TEXTURES, kBool, LI_TYPE_BOOLEAN, 0},
    {LI_CONTROL_QTVR_OBJ_PAN_MIN, kReal, LI_TYPE_FLOAT, 0},
    {LI_CONTROL_QTVR_OBJ_PAN_MAX, kReal, LI_TYPE_FLOAT, 360},
    {LI_CONTROL_QTVR_OBJ_PAN_INITIAL, kReal, LI_TYPE_FLOAT, 180},
    {LI_CONTROL_QTVR_OBJ_PAN_FRAMES, kIntegers, LI_TYPE_NATURAL, 36},
    {LI_CONTROL_QTVR_OBJ_TILT_MIN, kReal, LI_TYPE_FLOAT, 0},
    {LI_CONTROL_QTVR_OBJ_TILT_MAX, kReal, LI_TYPE_FLOAT, 1},
    {LI_CONTROL_QTVR_OBJ_TILT_INITIAL, kReal, LI_TYPE_FLOAT, 0},
    {LI_CONTROL_QTVR_OBJ_TILT_FRAMES, kIntegers, LI_TYPE_NATURAL, 1},
    {LI_CONTROL_QTVR_INFO, kText, LI_TYPE_STRING, 0},
    {LI_CONTROL_QTVR_COPYRIGHT, kText, LI_TYPE_STRING, 0},
    {LI_CONTROL_QTVR_CREDITS, kText, LI_TYPE_STRING, 0},
    {LI_CONTROL_QTVR_EXECUTION_METHOD, kIntegers, LI_TYPE_ENUM, LI_EXECUTE_PHOTO_PREVIEW},
    {LI_CONTROL_QTVR_PNR_MOVIE_WIDTH, kIntegers, LI_TYPE_NATURAL, 320},
    {LI_CONTROL_QTVR_PNR_MOVIE_HEIGHT, kIntegers, LI_TYPE_NATURAL, 240},
    {LI_CONTROL_QTVR_PNR_SLIT_NUMBER, kIntegers, LI_TYPE_NATURAL, 64},
    {LI_CONTROL_QTVR_MOVIE_FILE, kHandle, LI_TYPE_HANDLE, 0},
    {LI_CONTROL_QTVR_PNR_WIDTH_SCALE, kIntegers, LI_TYPE_NATURAL, 0},
    {LI_CONTROL_QTVR_OBJ_FIXED_LIGHTS, kBool, LI_TYPE_BOOLEAN, 0},
    // The interactive renderer's look (detail levels of the OpenGL views).
    {0x740001, kIntegers, LI_TYPE_ENUM, 1},
    {0x740002, kBool, LI_TYPE_BOOLEAN, 1},
    {0x6F0002, kIntegers, LI_TYPE_ENUM, 1},
    {0x6F0003, kIntegers, LI_TYPE_ENUM, 1},
    {0x6F0004, kIntegers, LI_TYPE_ENUM, 0},
    {0x6F0005, kIntegers, LI_TYPE_ENUM, 5},
    {0x6F0006, kIntegers, LI_TYPE_ENUM, 5},
    {0x6F0007, kIntegers, LI_TYPE_ENUM, 1},
    {0x6F0009, kIntegers, LI_TYPE_NATURAL, 20},
    {0x6F000B, kBool, LI_TYPE_BOOLEAN, 0},
    {0x6F000C, kBool, LI_TYPE_BOOLEAN, 1},
    {0x6F0012, kBool, LI_TYPE_BOOLEAN, 0},
    {0x6F0016, kIntegers, LI_TYPE_ENUM, 0},
    {0x6F0017, kColour, LI_TYPE_COLOUR, 0},
};

const ControlSpec* Spec(uint32_t code)
{
    for (const ControlSpec& c : kControls)
        if (c.code == code) return &c;
    return nullptr;
}

// Compares types only, not ranges. Integers and booleans take the same five types, but a real
// takes no integer: a crease angle sent as LI_TYPE_INTEGER 60 is refused.
bool Fits(Accept accept, int32_t type)
{
    switch (accept) {
    case kIntegers:
    case kBool:
        return type == LI_TYPE_INTEGER || type == LI_TYPE_NATURAL || type == LI_TYPE_ENUM ||
               type == LI_TYPE_BOOLEAN || type == LI_TYPE_MASK;
    case kReal:
        return type == LI_TYPE_FLOAT || type == LI_TYPE_DOUBLE;
    case kHandle:
        return type == LI_TYPE_HANDLE;
    case kText:
        return type == LI_TYPE_STRING;
    case kColour:
        return type == LI_TYPE_COLOUR;
    }
    return false;
}

// For a text control, value.value.text points into `text` of the same entry, so the two must be
// replaced together.
struct Stored {
    LiTypedValue value {};
    std::string text;
};

std::map<uint32_t, Stored>& Values()
{
    static std::map<uint32_t, Stored> values;
    return values;
}

// Handles and colours fall to the default case and keep the zeroed value from the braces.
LiTypedValue StartValue(const ControlSpec& c)
{
    LiTypedValue v {};
    v.type = c.type;
    switch (c.accept) {
    case kIntegers:
    case kBool:
        v.value.integer = int32_t(c.start);
        break;
    case kReal:
        if (c.type == LI_TYPE_FLOAT)
            v.value.real = float(c.start);
        else
            v.value.dbl = c.start;
        break;
    case kText:
        v.value.text = "";
        break;
    default:
        break;
    }
    return v;
}

// An unknown code gives a zeroed value, so the readers below answer 0 or false for it.
LiTypedValue Current(uint32_t code)
{
    auto it = Values().find(code);
    if (it != Values().end()) return it->second.value;
    const ControlSpec* c = Spec(code);
    return c ? StartValue(*c) : LiTypedValue {};
}

}  // namespace

LtStatus SetControl(uint32_t code, const LiTypedValue* value)
{
    const ControlSpec* c = Spec(code);
    if (!c) return LI_STATUS_UNSUPPORTED;
    if (!value || !Fits(c->accept, value->type) || (c->accept == kText && !value->value.text))
        return LI_STATUS_INVALID_CALL;
    Stored s;
    // The value keeps the type it was sent with: a crease angle set as LI_TYPE_FLOAT reads back as
    // a float, though its start value is a double.
    s.value = *value;
    if (c->accept == kText) {
        // Copied before the old entry is replaced, so a text obtained from GetControl can be
        // passed back in.
        s.text = value->value.text;
        s.value.value.text = nullptr;
    }
    Stored& slot = Values()[code] = std::move(s);
    // The pointer is taken only after the move, because a short string may sit inside the
    // std::string object itself and change address with it. Map entries stay put when others are
    // added, so it holds until this code is set again or the map is cleared.
    if (c->accept == kText) slot.value.value.text = slot.text.c_str();
    return LI_STATUS_OK;
}

LtStatus GetControl(uint32_t code, LiTypedValue* value)
{
    if (!Spec(code)) return LI_STATUS_UNSUPPORTED;
    if (!value) return LI_STATUS_INVALID_CALL;
    *value = Current(code);
    return LI_STATUS_OK;
}

// Reals are cut toward zero: 59.9 gives 59.
int32_t ControlInt(uint32_t code)
{
    LiTypedValue v = Current(code);
    if (v.type == LI_TYPE_FLOAT) return int32_t(v.value.real);
    if (v.type == LI_TYPE_DOUBLE) return int32_t(v.value.dbl);
    return v.value.integer;
}

double ControlDouble(uint32_t code)
{
    LiTypedValue v = Current(code);
    if (v.type == LI_TYPE_FLOAT) return v.value.real;
    if (v.type == LI_TYPE_DOUBLE) return v.value.dbl;
    return v.value.integer;
}

// Goes through the integer reader, so a real control holding 0.5 becomes 0 and reads as false.
bool ControlBool(uint32_t code) { return ControlInt(code) != 0; }

// Also frees the stored texts, so pointers handed out by GetControl end here.
void ResetControls() { Values().clear(); }

}  // namespace lads
