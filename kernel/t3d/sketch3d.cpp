/*
 * Holds a sketch style as a name with a list of typed parameters, keeps the values in the
 * preferences and draws with them through the kit. The four setters all end in Put, which finds or
 * creates the parameter, and in Store, which converts the value to the parameter's kind. Loading
 * only refreshes parameters the style already has, so they must be put, with their defaults,
 * before LoadSketchStyle3D is called. For drawing, Typed turns each value into the kit's form and
 * it is set on an interface object created from the style's name.
 */
#include "kernel/t3d/sketch3d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/t3d/lwdll.h"

ZR_SOURCE_NAME("kernel/t3d/sketch3d");

namespace {

// The text must not be null. The copy is released with free; null comes back when memory runs out.
char* CopyText(const char* text)
{
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

// The cell's size follows the kind, a double or a 32-bit integer, so a parameter's kind must not
// change once its cell exists: a double written to an integer cell would run past its end.
void* NewCell(int32_t kind)
{
    return kind == kSketchReal3D ? std::calloc(1, sizeof(double)) : std::calloc(1, sizeof(int32_t));
}

// Writes a value into a parameter's cell in the parameter's own kind.
void Store(SketchParam3D* p, int32_t kind, int32_t whole, double real)
{
    // Two kinds meet here: p->kind says what the cell holds, while the kind passed in says which
    // of whole and real carries the value. A real 2.6 put on a count is stored as 3, a whole 4 put
    // on a real as 4.0. lround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (p->kind == kSketchReal3D)
        *static_cast<double*>(p->value) = kind == kSketchReal3D ? real : double(whole);
    else
        *static_cast<int32_t*>(p->value) =
            kind == kSketchReal3D ? static_cast<int32_t>(std::lround(real)) : whole;
}

void Put(SketchStyle3D* style, const char* name, int32_t kind, int32_t whole, double real)
{
    if (!style || !name || !*name) return;
    if (!style->parameters) style->parameters = NewStrPSeq(4);
    // A parameter already there keeps its cell and its place in the list; this is what lets
    // LoadSketchStyle3D call the setters while it walks the same list.
    if (StrPair* pair = FindStrPSeq(style->parameters, name)) {
        Store(static_cast<SketchParam3D*>(pair->value), kind, whole, real);
        return;
    }
    auto* p = static_cast<SketchParam3D*>(std::calloc(1, sizeof(SketchParam3D)));
    if (!p) return;
    p->name = CopyText(name);
    p->kind = kind;
    p->value = NewCell(kind);
    // Either allocation may have failed; free accepts null, so one path undoes both and the style
    // stays as it was.
    if (!p->name || !p->value) {
        std::free(p->name);
        std::free(p->value);
        std::free(p);
        return;
    }
    Store(p, kind, whole, real);
    AppendStrPSeq(style->parameters, name, p);
}

void FreeParam(SketchParam3D* p)
{
    if (!p) return;
    std::free(p->value);
    std::free(p->name);
    std::free(p);
}

// The index runs from the list's first to its last, and the style must have a parameter list.
SketchParam3D* Param(const SketchStyle3D* style, int index)
{
    return static_cast<SketchParam3D*>(GetStrPSeq(style->parameters, index)->value);
}

// For the three whole-number kinds only; a real's cell is read with Real.
int32_t Whole(const SketchParam3D* p) { return *static_cast<const int32_t*>(p->value); }
double Real(const SketchParam3D* p) { return *static_cast<const double*>(p->value); }

std::string Key(const SketchStyle3D* style, const SketchParam3D* p)
{
    return ZrFormat("Sketch_%s_%s", style->name, p->name);
}

std::string ColourKey(const SketchStyle3D* style, const SketchParam3D* p, char channel)
{
    return ZrFormat("%s_%s_%c", style->name, p->name, channel);
}

// Saving and loading need the name for the keys and the list for the walk; a style lacking either
// is skipped.
bool HasParameters(const SketchStyle3D* style) { return style && style->name && style->parameters; }

LiTypedValue Typed(const SketchParam3D* p)
{
    LiTypedValue v {};
    switch (p->kind) {
    case kSketchBool3D:
        v.type = LI_TYPE_BOOLEAN;
        v.value.integer = Whole(p);
        break;
    case kSketchCount3D:
        v.type = LI_TYPE_NATURAL;
        v.value.integer = Whole(p);
        break;
    case kSketchReal3D:
        v.type = LI_TYPE_FLOAT;
        v.value.real = static_cast<float>(Real(p));
        break;
    // Colours. Each channel is divided by 256, so 128 gives 0.5 and 255 gives about 0.996, just
    // below 1.
    default: {
        rgb c = static_cast<rgb>(Whole(p));
        v.type = LI_TYPE_COLOUR;
        v.value.triple[0] = static_cast<float>(GetRgbRed(c) / 256.0);
        v.value.triple[1] = static_cast<float>(GetRgbGreen(c) / 256.0);
        v.value.triple[2] = static_cast<float>(GetRgbBlue(c) / 256.0);
        break;
    }
    }
    return v;
}

// The render runs' sketch slot: a run without a style draws with the pencil's own settings.
}  // namespace

SketchStyle3D* NewSketchStyle3D(const char* name)
{
    auto* style = static_cast<SketchStyle3D*>(std::calloc(1, sizeof(SketchStyle3D)));
    if (!style) return nullptr;
    // A null name becomes an empty one. ExecuteSketchStyle3D draws nothing for such a style, and
    // RunSketchStyle3D takes the pencil instead.
    style->name = CopyText(name ? name : "");
    if (!style->name) {
        std::free(style);
        return nullptr;
    }
    return style;
}

SketchStyle3D* CopySketchStyle3D(const SketchStyle3D* style)
{
    if (!style) return nullptr;
    SketchStyle3D* copy = NewSketchStyle3D(style->name);
    // Returns null when the copy could not be made, and a copy with only a name when there is
    // nothing to walk.
    if (!copy || !style->parameters) return copy;
    for (int i = style->parameters->first; i <= style->parameters->last; i++) {
        // Values go through Put, so the copy gets names and cells of its own and either style can
        // be freed first.
        const SketchParam3D* p = Param(style, i);
        if (p->kind == kSketchReal3D)
            Put(copy, p->name, p->kind, 0, Real(p));
        else
            Put(copy, p->name, p->kind, Whole(p), 0);
    }
    return copy;
}

void FreeSketchStyle3D(SketchStyle3D* style)
{
    if (!style) return;
    if (style->parameters) {
        // The parameters are freed before the list, since the list is the only way to reach them.
        for (int i = style->parameters->first; i <= style->parameters->last; i++)
            FreeParam(Param(style, i));
        DeleteStrPSeq(style->parameters);
    }
    std::free(style->name);
    std::free(style);
}

void PutSketchBool3D(SketchStyle3D* style, const char* name, int32_t value)
{
    Put(style, name, kSketchBool3D, value, 0);
}

void PutSketchCount3D(SketchStyle3D* style, const char* name, int32_t value)
{
    Put(style, name, kSketchCount3D, value, 0);
}

void PutSketchColour3D(SketchStyle3D* style, const char* name, int32_t value)
{
    Put(style, name, kSketchColour3D, value, 0);
}

void PutSketchReal3D(SketchStyle3D* style, const char* name, double value)
{
    Put(style, name, kSketchReal3D, 0, value);
}

void SaveSketchStyle3D(const SketchStyle3D* style, const char* package)
{
    if (!HasParameters(style)) return;
    for (int i = style->parameters->first; i <= style->parameters->last; i++) {
        const SketchParam3D* p = Param(style, i);
        switch (p->kind) {
        case kSketchReal3D:
            PutPrefREAL(package, Key(style, p).c_str(), Real(p));
            break;
        case kSketchColour3D: {
            rgb c = static_cast<rgb>(Whole(p));
            PutPrefINT(package, ColourKey(style, p, 'R').c_str(), GetRgbRed(c));
            PutPrefINT(package, ColourKey(style, p, 'G').c_str(), GetRgbGreen(c));
            PutPrefINT(package, ColourKey(style, p, 'B').c_str(), GetRgbBlue(c));
            break;
        }
        default:
            PutPrefINT(package, Key(style, p).c_str(), Whole(p));
            break;
        }
    }
}

void LoadSketchStyle3D(SketchStyle3D* style, const char* package)
{
    if (!HasParameters(style)) return;
    for (int i = style->parameters->first; i <= style->parameters->last; i++) {
        SketchParam3D* p = Param(style, i);
        if (p->kind == kSketchColour3D) {
            std::string red = ColourKey(style, p, 'R');
            // The red key stands for all three channels, which are saved together. Without it the
            // parameter keeps its present value.
            if (!HasPref(package, red.c_str())) continue;
            // The mask keeps each channel within its byte: a stored 300 becomes 44 and cannot
            // spill into the next channel.
            rgb c = MakeRgb(GetPrefINT(package, red.c_str()) & 0xFF,
                            GetPrefINT(package, ColourKey(style, p, 'G').c_str()) & 0xFF,
                            GetPrefINT(package, ColourKey(style, p, 'B').c_str()) & 0xFF);
            PutSketchColour3D(style, p->name, static_cast<int32_t>(c));
            continue;
        }
        std::string key = Key(style, p);
        if (!HasPref(package, key.c_str())) continue;
        if (p->kind == kSketchReal3D)
            PutSketchReal3D(style, p->name, GetPrefREAL(package, key.c_str()));
        else if (p->kind == kSketchBool3D)
            PutSketchBool3D(style, p->name, GetPrefINT(package, key.c_str()));
        else
            PutSketchCount3D(style, p->name, GetPrefINT(package, key.c_str()));
    }
}

void ExecuteSketchStyle3D(const SketchStyle3D* style)
{
    if (!style || !style->name || !*style->name) return;
    // The interface object lives for this one drawing. Its arguments have to be set before the
    // style is executed, and it is destroyed afterwards.
    LtHandle ui = LW_CALL(LiInterfaceCreate, static_cast<const char*>(style->name));
    if (style->parameters)
        for (int i = style->parameters->first; i <= style->parameters->last; i++) {
            const SketchParam3D* p = Param(style, i);
            LiTypedValue v = Typed(p);
            LW_CALL(LiShaderSetArg, ui, static_cast<const char*>(p->name), &v);
        }
    LW_CALL(LiRenderStyleExecute, ui);
    if (ui) LW_CALL(LiShaderDestroy, ui);
}

void RunSketchStyle3D(SketchStyle3D* style)
{
    if (style && style->name && *style->name) {
        ExecuteSketchStyle3D(style);
        return;
    }
    // No parameters are put on this style, so the kit's own pencil settings apply. If it cannot be
    // allocated, both calls below accept the null and nothing is drawn.
    SketchStyle3D* pencil = NewSketchStyle3D(kPencilStyle3D);
    ExecuteSketchStyle3D(pencil);
    FreeSketchStyle3D(pencil);
}
