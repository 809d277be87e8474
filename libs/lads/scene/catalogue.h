// The shader catalogue: every shader the kit knows, by class and name, with its arguments, their
// kinds, defaults, accepted ranges and the range and hint texts that LiShaderParameterEnquire
// answers. LiShaderCreate makes only what is listed here; LiShaderSetArg checks a value against
// its argument here. Render styles (LiInterfaceCreate) are listed as the class
// kRenderStyleClass, so that their parameters are set and checked like shader arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "libs/lads/lads.h"

namespace lads {

// Our own class code for render-style interfaces (not a kit shader class).
constexpr uint32_t kRenderStyleClass = 0x820000;

// What an argument holds. Integer-like kinds take the typed-value types 1, 2 and 5 alike; a
// floating kind takes 3 and 4.
enum class ArgKind : uint8_t {
    Integer,  // 1 (2 and 5 taken as well)
    Natural,  // 2
    Enum,     // 5
    Boolean,  // 6
    Mask,     // 39
    Float,    // 3 (4 taken and narrowed)
    Double,   // 4 (3 taken and widened)
    Colour,   // 7
    Vector,   // 8
    Point,    // 9
    String,   // 10, copied
    Handle,   // 11, a kit handle (images, files, shader lists)
    Buffer,   // 11, a pointer into the program's memory (tone curves)
    Shader,   // 52
};

// How a value is checked. Numbers: min <= x <= max (Closed), x > min (Above), none (Any).
// Colours are checked per component; vectors with NonZero must not be (0, 0, 0).
enum class ArgRange : uint8_t {
    Any,
    Closed,
    Above,
    NonZero
};

struct ArgSpec {
    const char* name;
    ArgKind kind;
    double def[3];        // default: numbers in def[0], triples in all three
    const char* defText;  // default of a string argument
    ArgRange check;
    double min, max;
    const char* range;  // answered to the range enquiry (0x9B000B)
    const char* hint;   // answered to the hint enquiry (0x9B000C)
};

struct ShaderSpec {
    uint32_t shaderClass;
    const char* name;
    std::span<const ArgSpec> args;
};

// One argument's value as the kit keeps it.
struct ArgValue {
    ArgKind kind = ArgKind::Integer;
    union {
        int32_t integer;
        uint32_t natural;
        float real;
        double dbl;
        float triple[3];
        uint32_t handle;
        void* pointer;
    };
    std::string text;
    ArgValue() : triple {0, 0, 0} { }
};

std::span<const ShaderSpec> ShaderCatalogue();
// Shader names match exactly, render-style names in any letter case.
const ShaderSpec* FindShaderSpec(uint32_t shaderClass, std::string_view name);
const ArgSpec* FindArgSpec(const ShaderSpec& shader, std::string_view argument);
// The class's name as the kernel's range report prints it; "unknown" for other codes.
const char* ShaderClassName(uint32_t shaderClass);

ArgValue DefaultArgValue(const ArgSpec& arg);
// Converts a typed value into the argument's kind and checks its range: LI_STATUS_OK, or
// LI_STATUS_UNSUPPORTED for a type that does not fit, LI_STATUS_FAIL for a value out of range
// (out is then untouched).
LtStatus ConvertArgValue(const ArgSpec& arg, const LiTypedValue& in, ArgValue* out);
// Writes a value back as a typed value; a string's text pointer stays owned by `value`.
void ArgValueToTyped(const ArgValue& value, LiTypedValue* out);

}  // namespace lads
