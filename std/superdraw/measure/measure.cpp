/*
 * Holds the behaviour shared by the dimension shapes: the base class with its slots, the text on a
 * measure, and the geometry of line, arrows and text. BuildMeasureLayout reads the properties of a
 * measure into a plain struct, sizes and places the text, and BuildMeasureLineGraph draws from
 * that struct alone. Text sizes depend on the zoom of the view or print, so a change of scale
 * leads back through RebuildMeasure or a reshape. RefreshMeasureTexts rewrites the texts of the
 * whole current view, and a counter held by WholeViewRedrawn then spares each measure its own
 * erase and redraw. InitMeasureClass has to run before the slots here can find their inherited
 * methods.
 */
#include "std/superdraw/measure/measure.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/printzoom.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/init.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measurepriv.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

ZR_SOURCE_NAME("std/superdraw/measure/measure");

namespace {

// Used for angles in radians as well as for lengths.
constexpr double kTol = 1e-10;
// The largest double but five units in the last place: a box without a limit.
const double kUnbounded = 1.7976931348623147e308;
constexpr double kDegree = kSpdPi / 180;
// Metres of a typographic point.
constexpr double kPointMetres = 0.0254 / 72;

SnapperClass* gMeasure = nullptr;
// Keeps the print scale listener from being added again if InitMeasureClass runs more than once.
bool gPrintListenerPut = false;

int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return MeasureInt(s, sym, absent);
}

// Starts from gMeasure whatever the class of the shape, so a method inherited by a derived measure
// reaches the class above Measure and not itself.
template <class Fn> Fn MeasureUp(int32_t slot) { return SpdParentSlot<Fn>(gMeasure, slot); }

intptr_t MeasureEnter(Snapper* shape, PointValue p, int32_t flag)
{
    PutProp(shape, &spd::showUnit, GetSpdShowUnit());
    auto fn = MeasureUp<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    return fn ? fn(shape, p, flag) : 0;
}

// While the input panel is active for this very shape, keys go to its fields and the inherited
// command does not see them. Key 0 is reported as handled without being passed on.
intptr_t MeasureKey(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                    int32_t alt)
{
    if (IsSpdInputPanelActive() && GetSpdInputShape() == shape) {
        if (key == 0) return 1;
        return HandleSpdInputKey(key, shift);
    }
    auto fn = MeasureUp<intptr_t (*)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t)>(
        kSpdKeyCommand);
    return fn ? fn(shape, key, down, shift, ctrl, alt) : 0;
}

// The inherited update runs first, so the rebuild already sees the new state.
void MeasureUpdateState(Snapper* shape)
{
    if (auto fn = MeasureUp<void (*)(Snapper*)>(kSpdUpdateStateChange)) fn(shape);
    RebuildMeasure(shape);
}

// Needs both the inherited consent and visible measure parts. The inherited method is asked first
// and may fill in the reason.
intptr_t MeasureToolboxActive(Snapper* shape, char* reason)
{
    auto fn = MeasureUp<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    return fn && fn(shape, reason) && GetMeasurePartsVisible() ? 1 : 0;
}

// The default for measures: nothing to snap to. LineMeasure puts its own method in this slot.
Graph* NoFeatureShape(Snapper*) { return nullptr; }

void MeasureScaled(Snapper* shape, double scale)
{
    if (auto fn = MeasureUp<void (*)(Snapper*, double)>(kSpdScaled)) fn(shape, scale);
    // A change of scale draws the whole view again.
    WholeViewRedrawn whole;
    RebuildMeasure(shape);
}

// Gives the class its two colours under the names that BuildMeasureLayout asks for. The defaults
// go into the table before LoadClassSurfaces is called.
void PutMeasureSurfaces(SnapperClass* klass)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    for (const char* name : {"TextColor", "LineFace"})
        PutStdSurface(
            table, NewSurface(name, std::strcmp(name, "TextColor") == 0 ? "SrfText" : "SrfLineFace",
                              kSurfaceRgb, 1,
                              NewSurfaceColor(GetIndexColor(1), "Foreground", nullptr, nullptr),
                              nullptr, nullptr, NewTextureSpace("local auto axis", 0)));
    LoadClassSurfaces(klass);
}

// A text's box at a height, in metres: measured once for each text, height and zoom (a zoom
// step measures every measure in view, mostly the same few texts again).
struct TextBox {
    // All four are zero or more, as MeasureTextBox drops the signs of ascent and descent.
    double width, height, ascent, descent;
};

// The zoom the text is measured at. Inside a print's output the device counts twips, which the
// text measuring takes as twentieths of its own sizes: there the same paper scale is measured
// against the screen's pixels, else a text came out twenty times as wide as it is drawn.
double MeasuringZoom()
{
    const double zoom = GetMeasureTextZoom();
    // Outside an output the zoom is already right, and a zoom of 0 passes through so that
    // MeasureTextBox can refuse it.
    if (GetOutputDepth() <= 0 || !(zoom > 0)) return zoom;
    // When printing, the zoom is device pixels per metre over print zoom, so the device resolution
    // cancels out. With 4000 screen pixels per metre and a print zoom of 100, the result is 40 for
    // any device.
    return zoom * GetGraphTextScreenPixelsPerMeter() / GetDevicePixelsPerMeter();
}

TextBox MeasureTextBox(const char* text, double height)
{
    const double zoom = MeasuringZoom();
    TextBox box {0, 0, 0, 0};
    // Written as negated comparisons so that NaN is refused too, as it would break the ordering of
    // the map keys. An empty text, or a view without a zoom, gives a box of zeros.
    if (!(zoom > 0) || !(height > 0) || !text || !*text) return box;
    using Key = std::tuple<double, double, std::string>;
    static std::map<Key, TextBox> boxes;
    Key key {height, zoom, text};
    auto found = boxes.find(key);
    if (found != boxes.end()) return found->second;
    // A passing text node, made only to get at its font and deleted once the text is measured.
    Graph* node = NewGRText(0, height, text, 0, 0, 1, 0, 0, &gd::Text);
    double a = 0, d = 0;
    const RectValue r = MeasureText(MakePoint(0, 0), height, static_cast<const GRText*>(node)->font,
                                    0, text, zoom, 0, &a, &d);
    DeleteGraph(node);
    // The measuring works in pixels, and dividing by the zoom turns its results into metres.
    box = TextBox {r.width / zoom, r.height / zoom, std::fabs(a) / zoom, std::fabs(d) / zoom};
    if (boxes.size() >= 16384) boxes.clear();  // a bound, never a second measure
    boxes.emplace(std::move(key), box);
    return box;
}

// The height a text of the measure is drawn with: plain metres for a static size, else the
// whole point size on paper at the scale of the view or print.
double DrawnTextHeight(double height, int32_t staticSize)
{
    if (staticSize) return height;
    // The height is in hundreds of points and is rounded to whole ones. A font size of 12 that is
    // not static comes in as 0.12 / 1.7, about 0.0706, and is drawn as 7 points.
    const double points = std::round(std::fabs(height * 100));
    return points * kPointMetres * ScaleByViewZoom(50);
}

// The property holds 0 or a quarter turn, about 1.57, when set by RotateMeasureText. Truncation
// takes anything under 1 radian as not rotated.
bool IsRotatedText(double textRot) { return std::trunc(textRot) != 0; }

}  // namespace

// Takes only the text height and the static flag from the layout, and sizes the text as
// BuildMeasureLayout does, so both agree on the box.
void GetMeasureTextBox(const char* text, const MeasureLayout* l, double* width, double* height)
{
    const TextBox box = MeasureTextBox(text, DrawnTextHeight(l->textHeight, l->staticSize));
    *width = box.width;
    *height = box.height;
}

namespace {

// The menu calls this without an argument, so it acts on the selected object.
void RotateSelectedText()
{
    if (Snapper* obj = GetSelectObj()) RotateMeasureText(obj);
}

intptr_t MeasureContextMenu(Snapper* shape, pseq* items, PointValue p)
{
    auto fn = MeasureUp<intptr_t (*)(Snapper*, pseq*, PointValue)>(kSpdGetContextMenu);
    return fn ? fn(shape, items, p) : 0;
}

}  // namespace

// Visibility is set before the reshape, which is taken from the object's own class so that derived
// measures rebuild in their own way.
intptr_t UpdateMeasureVisibility(Snapper* measure)
{
    if (!measure || !measure->klass) return 0;
    PutZVisible(measure, GetMeasurePartsVisible() ? 1 : 0);
    auto reshape =
        reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(ObjClass(measure))[kSlotReshape]);
    return reshape ? reshape(measure) : 0;
}

// Every field starts at zero. With defaults it describes a sample measure one unit long, from
// which the graph and snaps of a class can be built without an object. Returns null when memory
// runs out.
MeasureLayout* NewMeasureLayout(int32_t withDefaults)
{
    auto* l = static_cast<MeasureLayout*>(std::calloc(1, sizeof(MeasureLayout)));
    if (!l || !withDefaults) return l;
    l->text = l->secondText = "10.0";
    l->length = 1.0;
    l->textHeight = 0.25;
    l->arrowSize = 0.25;
    // With a length of 1 this is the point (0.27, -0.065), just left of the middle and on the
    // negative side of the line.
    l->textPos = MakePoint(l->length / 2 - 0.23, -0.065);
    l->secondTextPos = MakePoint(1.0, 1.0);
    l->positive = 1;
    l->staticSize = 1;
    l->textAdjust = kTextBelow;
    l->leftArrowType = l->rightArrowType = kArrowFilled15;
    l->lineType = 1;
    l->textColour = l->lineColour = GetIndexColor(1);
    return l;
}

// Frees the struct only. The text pointers are borrowed from literals or from the measure's
// properties and must not be freed through it.
void FreeMeasureLayout(MeasureLayout* layout) { std::free(layout); }

// Decides whether the text is turned by half a circle for a measure at this rotation. Text along
// the line and text across it are tested against different arcs.
int32_t IsMeasureTextFlipped(double rotation, double textRot)
{
    // A single fmod keeps the sign, so a full turn is added and the remainder taken again: -90
    // degrees becomes 270.
    const double r = std::fmod(std::fmod(rotation, kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi);
    if (std::fabs(textRot) < kTol) return IsAngleInArc(r, 70 * kDegree, 240 * kDegree) ? 1 : 0;
    return IsAngleInArc(r, 160 * kDegree, 330 * kDegree) ? 0 : 1;
}

// The font size is stored in whole units and divided by 100, so 12 gives 0.12. A shape without the
// property gets 0.12, static or not.
double GetMeasureTextSize(const Snapper* shape, int32_t staticSize)
{
    if (!shape || !HasProp(shape, &spd::SpdFontSize)) return 0.12;
    const double size = static_cast<double>(GetProp(shape, &spd::SpdFontSize)) / 100;
    return staticSize ? size : size / 1.7;
}

// Pixels per metre of drawing, taken from the print settings during a print or export and
// otherwise from the current view. It returns 0 when there is no usable zoom, which callers have
// to expect.
double GetMeasureTextZoom()
{
    if (IsPrinting() || IsDwgExporting()) {
        const double zoom = GetPrintZoom();
        return zoom > 0 ? GetDevicePixelsPerMeter() / zoom : 0;
    }
    View* view = GetCurView();
    return view ? GetViewZoom(view) : 0;
}

// Needs the length, text height, text width and static flag in the layout already. A property of 0
// means an arrow as large as the text height, and a static size is returned without scaling or
// shrinking.
double GetMeasureArrowSize(int32_t arrowSizeProp, const MeasureLayout* l)
{
    const double size = arrowSizeProp != 0 ? arrowSizeProp / 100.0 : l->textHeight;
    if (l->staticSize) return size;
    const double s = ScaleByViewZoom(size);
    const double length = std::fabs(l->length), need = std::fabs(2 * s + l->textWidth);
    if (length >= need) return s;
    // Shrinks the arrows so that both and the text just fill the line. With length 1, text width
    // 0.4 and s 0.5, they would need 1.4, so each becomes 0.3.
    if (need - length >= kTol) return std::fabs((length - l->textWidth) / 2);
    return s;
}

// Returns the origin of the text in the frame of the measure. The position is first found for a
// line of length |L| and then adapted to a negative length and to flipped text.
PointValue PlaceMeasureText(const MeasureLayout* l, double extraAngle, double rotation)
{
    const double h = l->textHeight, q = h / 4, W = l->textWidth, H = l->textBoxHeight;
    const double L = l->length;
    const double u = std::fabs(extraAngle - kSpdPi) < kTol ? 1 : -1;
    const bool rotated = IsRotatedText(l->textRot);
    const bool flipped = l->textFlipped != 0;
    const int32_t adjust = l->textAdjust;
    double x = 0, y = 0;
    if (adjust & kTextBeforeStart)
        x = rotated ? (flipped ? -h - q : -h - q - H) : -W - h - q;
    else if (adjust & kTextPastEnd)
        x = rotated ? (flipped ? std::fabs(L) + h + H + q : std::fabs(L) + h + q)
                    : std::fabs(L) + h + q;
    else
        x = rotated ? std::fabs(L) / 2 + u * h / 2 : std::fabs(L) / 2 - W / 2;
    const double r = std::fmod(std::fmod(rotation, kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi);
    const bool onA = IsAngleInArc(r, 70 * kDegree, 240 * kDegree) != 0;
    const bool onB = IsAngleInArc(r, 160 * kDegree, 330 * kDegree) != 0;
    // For text standing across the line, m decides on which side of its origin the text runs.
    // GetDraggedTextAdjust swaps the sides by the same two arcs, so the arcs must be changed
    // together.
    const bool m = onA != onB;
    if (adjust & kTextBelow)
        y = rotated ? (m ? u * (W + q) : -u * q) : -l->descent;
    else if (adjust & kTextAbove)
        y = rotated ? (m ? -u * q : u * (W + q)) : l->ascent;
    else
        y = rotated ? u * W / 2 : H / 4;
    // Mirrors the place for a line running the other way. With L -1 and W 0.4, a start of 0.3
    // becomes -0.7, and the text covers -0.7 to -0.3.
    if (L < 0) x = rotated ? u * h - x : -x - W;
    // Flipped text is drawn turned by half a circle, so its origin moves to the other end of the
    // box. A start of 0.3 with W 0.4 becomes 0.7, and the text runs back over the same stretch.
    if (flipped && !rotated) {
        x += W;
        y = -y;
    }
    return MakePoint(x, y);
}

// Fills a layout from the properties of a measure, and the caller frees it with FreeMeasureLayout.
// The order counts: the text height needs the static flag, the box needs the height, the arrow
// size needs the text width, and the placement needs nearly all of them.
MeasureLayout* BuildMeasureLayout(Snapper* measure)
{
    MeasureLayout* l = NewMeasureLayout(0);
    if (!l) return nullptr;
    l->textColour = GetSurfaceRGB(measure, "TextColor");
    l->lineColour = GetSurfaceRGB(measure, "LineFace");
    l->lineType = 1;
    l->lineWidth = IntProp(measure, &spd::SpdLineWidth, 0);
    l->length = GetRealPropOrZero(measure, &zcs::width);
    l->leftArrowType = IntProp(measure, &spd::LeftArrow, kArrowFilled15);
    l->rightArrowType = IntProp(measure, &spd::RightArrow, kArrowFilled15);
    const char* text = reinterpret_cast<const char*>(GetPropOrNil(measure, &zp::Text));
    // Borrowed from the property, so the layout must not be used after the text of the measure
    // changes.
    l->text = text ? text : "";
    l->textAdjust = IntProp(measure, &spd::TextAdjust, kTextBelow);
    l->positive = l->length > 0 ? 1 : 0;
    l->textRot = GetRealPropOrZero(measure, &spd::TextRot);
    l->textFlipped = IsMeasureTextFlipped(measure->rot, l->textRot);
    const double extra = l->textFlipped ? kSpdPi : 0;
    l->staticSize = IntProp(measure, &spd::SpdStaticSize, 0) ? 1 : 0;
    l->textHeight = GetMeasureTextSize(measure, l->staticSize);
    const TextBox box = MeasureTextBox(l->text, DrawnTextHeight(l->textHeight, l->staticSize));
    l->textWidth = box.width;
    l->textBoxHeight = box.height;
    l->ascent = box.ascent;
    l->descent = box.descent;
    l->arrowSize = GetMeasureArrowSize(IntProp(measure, &spd::SpdArrowSize, 0), l);
    l->textPos = PlaceMeasureText(l, extra, measure->rot);
    return l;
}

// Writes the distance as text, without its sign, unless the text is locked.
void SetMeasureDistText(Snapper* measure, double distance)
{
    if (!measure || IntProp(measure, &spd::LockText, 0) != 0) return;
    char text[255];
    FormatDistUnit(text, sizeof text, std::fabs(distance),
                   IntProp(measure, &spd::showUnit, 0) ? 1 : 0);
    const char* now = reinterpret_cast<const char*>(GetPropOrNil(measure, &zp::Text));
    // Skips the write when nothing changes. A text that only equals the default of the class is
    // still written, so the measure ends up with one of its own.
    if (now && std::strcmp(now, text) == 0 && HasOwnProp(measure, &zp::Text)) return;
    PutStrProp(measure, &zp::Text, text);
}

// Rewrites the text of each live measure in the current view from its own geometry. The angle,
// radius and chain kinds are tested before the general case, which would otherwise write their
// width as the text.
void RefreshMeasureTexts()
{
    View* view = GetCurView();
    if (!view) return;
    int refreshed = 0;
    std::set<const Snapper*> chained;
    // The classes looked up once: the view may hold many thousands of other shapes.
    auto linked = [](const char* name) {
        return IsSpdClassLinked(name) ? SpdClass(name) : nullptr;
    };
    SnapperClass* const measure = linked("Measure");
    if (!measure) return;
    SnapperClass* const angle = linked("BasicAngleMeasure");
    SnapperClass* const radius = linked("RadiusMeasure");
    SnapperClass* const chain = linked("ContinuousMeasure");
    // A kind that is not linked has a null class and matches no object.
    auto is = [](SnapperClass* klass, Snapper* obj) { return klass && IsInstanceOf(klass, obj); };
    // The window is drawn again whole after the texts.
    WholeViewRedrawn whole;
    for (Snapper* obj : ViewOrder(view)) {
        if (!IsFullyAlive(obj) || !obj->klass || !IsInstanceOf(measure, obj)) continue;
        if (is(angle, obj)) {
            SetAngleText(obj, GetMeasuredAngle(obj));
            SpdCallVoid(obj, kSpdUpdateStateChange);
            refreshed++;
            continue;
        }
        if (is(radius, obj)) {
            SetRadiusMeasureText(obj, GetRealPropOrZero(obj, &zcp::radius));
            SpdCallVoid(obj, kSpdUpdateStateChange);
            refreshed++;
            continue;
        }
        if (is(chain, obj)) {
            // Each chain written once, from its head, whichever member comes first.
            refreshed++;
            if (chained.count(obj)) continue;
            for (Snapper* member : GetContinuousChain(obj)) chained.insert(member);
            RefreshContinuousChain(obj);
            continue;
        }
        // What is left shows its width as a distance. SetMeasureDistText leaves locked texts
        // alone, but the state update still rebuilds the measure.
        SetMeasureDistText(obj, GetRealPropOrZero(obj, &zcs::width));
        SpdCallVoid(obj, kSpdUpdateStateChange);
        refreshed++;
    }
    // With no measure found the window is left as it is.
    if (refreshed)
        if (CanvasWindow* w = GetCurWindow()) RefreshWindow(w);
}

// Draws the text at the height it was measured with. A graph export of a size that is not static
// gets an empty graph, never null, so the caller can append it without a test.
Graph* BuildMeasureTextGraph(const char* text, double length, double height, double angle,
                             rgb colour, int32_t staticSize)
{
    Graph* graph = NewGraph();
    if (!staticSize && IsGraphExporting()) return graph;
    (void)length;
    Graph* node = AddGRText(graph, angle, DrawnTextHeight(height, staticSize), text ? text : "", 0,
                            0, 1, 0, 0, &gd::Text);
    if (node) {
        PutGRTextJustified(node, 1);
        SetGraphLineColor(node, colour);
    }
    return graph;
}

// Draws in the frame of the measure, with the start at the origin and the other end at L on the x
// axis, which may be negative.
Graph* BuildMeasureLineGraph(const MeasureLayout* l)
{
    Graph* graph = NewGraph();
    const double s = l->length >= 0 ? 1 : -1;
    const double L = l->length;
    auto segment = [&](double x0, double x1) {
        Graph* v = AddGVector(graph, x0, 0, x1, 0, &gd::None);
        SetGraphLineType(v, l->lineType);
        SetGraphLineColor(v, l->lineColour);
        SetGraphLineWidth(v, l->lineWidth);
    };
    const bool outside = (l->textAdjust & (kTextPastEnd | kTextBeforeStart)) != 0;
    if (l->textAdjust != 0) {
        // Text outside lengthens the line beyond both ends by the text width and one and a half
        // arrows. With width 0.4 and arrow 0.2 that is 0.7, so a line of 1 is drawn from -0.7 to
        // 1.7.
        const double e = outside ? l->textWidth + l->arrowSize + 2 * (l->arrowSize / 4) : 0;
        segment(-s * e, L + s * e);
    } else {
        // With no adjust bits the text sits in a gap. For L 1, text width 0.4 and height 0.12, g
        // is 0.24 and the pieces run from 0 to 0.26 and from 0.74 to 1. Text across the line needs
        // only its height on each side.
        const double g = std::fabs(l->textRot) < kTol ? s * (l->textWidth / 2 + l->textHeight / 3)
                                                      : s * l->textHeight;
        segment(0, L / 2 - g);
        segment(L / 2 + g, L);
    }
    // The two heads are always turned opposite to each other. Text outside or a negative length
    // swaps them, and both together cancel out.
    const bool inward = outside ? !l->positive : l->positive != 0;
    AppendGraph(AddSubGraph(graph, 0, 0, inward ? 0 : kSpdPi, &gd::None),
                BuildArrowHeadGraph(l->arrowSize, l->lineColour, l->leftArrowType, l->lineWidth));
    AppendGraph(AddSubGraph(graph, L, 0, inward ? kSpdPi : 0, &gd::None),
                BuildArrowHeadGraph(l->arrowSize, l->lineColour, l->rightArrowType, l->lineWidth));
    Graph* text = AddSubGraph(graph, l->textPos.x, l->textPos.y,
                              l->textRot + (l->textFlipped ? kSpdPi : 0), &gd::None);
    AppendGraph(text,
                BuildMeasureTextGraph(l->text, L, l->textHeight, 0, l->textColour, l->staticSize));
    return graph;
}

// Puts the handle halfway along the text. Flipped text runs backwards from its origin, hence the
// negative half: an origin at 0.7 with width 0.4 gives 0.5, the middle of a line of 1.
PointValue GetMeasureTextHandle(const MeasureLayout* l)
{
    const double w = l->textFlipped ? -l->textWidth / 2 : l->textWidth / 2;
    if (std::fabs(l->textRot) < kTol) return MakePoint(l->textPos.x + w, l->textPos.y);
    return MakePoint(l->textPos.x + (l->textFlipped ? 0.01 : -0.01), l->textPos.y + w);
}

// Turns a pointer position into the adjust bits of the place it points at, without changing the
// measure. It works in the measure's own frame, mirrored so that a negative length or flipped text
// can be treated like the plain case.
int32_t GetDraggedTextAdjust(Snapper* measure, PointValue pointer)
{
    PointValue local = RotatePoint(MakePoint(pointer.x - measure->p.x, pointer.y - measure->p.y),
                                   MakePoint(0, 0), -measure->rot);
    const double length = GetRealPropOrZero(measure, &zcs::width);
    const double textRot = GetRealPropOrZero(measure, &spd::TextRot);
    if (length < 0) local.x = -local.x;
    if (IsMeasureTextFlipped(measure->rot, textRot)) local.y = -local.y;
    const double L = std::fabs(length), s = ScaleByViewZoom(0.2);
    int32_t bits = 0;
    if (local.x < 0)
        bits = kTextBeforeStart;
    else if (local.x >= L)
        bits = kTextPastEnd;
    // Close to the line and between the ends no bit is set, which means text in the gap. Beyond an
    // end a side is always chosen: with L 1 and s 0.1, the point (1.2, 0.05) gives past the end
    // and below, while (0.5, 0.05) gives 0.
    if (local.y > s)
        bits |= kTextAbove;
    else if (local.y <= -s || bits)
        bits |= kTextBelow;
    if (std::fabs(textRot) >= kTol) {
        const double r = std::fmod(std::fmod(measure->rot, kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi);
        const bool onA = IsAngleInArc(r, 70 * kDegree, 240 * kDegree) != 0;
        const bool onB = IsAngleInArc(r, 160 * kDegree, 330 * kDegree) != 0;
        // Swaps the two sides where PlaceMeasureText runs the rotated text the other way, so the
        // text lands on the side of the pointer.
        if (onA == onB && (bits & (kTextBelow | kTextAbove))) bits ^= kTextBelow | kTextAbove;
    }
    return bits;
}

namespace {
// Counts the live WholeViewRedrawn objects. As a count and not a flag, it lets scopes nest, and
// the outermost one ends the effect.
int gWholeViewRedrawn = 0;
}  // namespace

WholeViewRedrawn::WholeViewRedrawn() { gWholeViewRedrawn++; }
WholeViewRedrawn::~WholeViewRedrawn() { gWholeViewRedrawn--; }

// Brings a measure up to date after a change to its properties. The erase, the grid flush and the
// dropped bounds come before the reshape, while the old extent is still known. It goes back into
// the grid afterwards with the new one.
void RebuildMeasure(Snapper* measure)
{
    if (!measure) return;
    // Where the whole view is drawn after, each measure's own erase and redraw would only queue
    // two areas more to merge.
    const bool own = gWholeViewRedrawn == 0;
    if (own) EraseSnapper(measure);
    FlushGridObj(measure);
    InvalidateBoundBox(measure);
    SpdReshape(measure);
    PutInGrid(measure);
    if (own) RedrawSnapper(measure, 0);
}

// Gets objects of other kinds too and picks out the live measures. Text height and arrow size
// follow the scale, so they have to be worked out again.
void MeasurePrintScaleListener(Snapper* obj, double)
{
    if (IsFullyAlive(obj) && IsSpdInstance("Measure", obj)) SpdReshape(obj);
}

// Registers the base class below SpdBasic, with no graphs of its own. It must run before
// InitLineMeasure, which looks up Measure as its parent.
void InitMeasureClass()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "Measure", SpdClass("SpdBasic"), nullptr, nullptr);
    if (!klass) return;
    gMeasure = klass;
    SetClassOwnGraphs(klass);
    SpdSetSlot(klass, kSpdEnter, &MeasureEnter);
    SpdSetSlot(klass, kSpdKeyCommand, &MeasureKey);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &UpdateMeasureVisibility);
    SpdSetSlot(klass, kSpdUpdateStateChange, &MeasureUpdateState);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &MeasureToolboxActive);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &NoFeatureShape);
    SpdSetSlot(klass, kSpdScaled, &MeasureScaled);
    SpdSetSlot(klass, kSpdGetContextMenu, &MeasureContextMenu);
    PutProp(klass, &spd::showUnit, 1);
    PutProp(klass, &zp::HasScaleDependentGraphs, 1);
    PutProp(klass, &spd::LockText, 0);
    PutProp(klass, &spd::SpdArrowSize, 12);
    PutMeasureSurfaces(klass);
    if (!gPrintListenerPut) {
        gPrintListenerPut = true;
        AddPrintScaleListener(&MeasurePrintScaleListener);
    }
}

// The menu item of the line measures' context menu.
void AppendRotateTextItem(pseq* items)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    // The action carries no shape, so RotateSelectedText takes the selection when the item is
    // chosen.
    AppendPSeq(items, ZrNewMenuItem(nullptr, "RotateMenuItem", SpdText("RotateMenuItem"), "", "", 1,
                                    0, 0, &RotateSelectedText, nullptr));
}

// Reads the hooks, changes one and writes them back, so hooks set by others are kept.
void RegisterSpdMeasures()
{
    ControlPanelHooks hooks = GetControlPanelHooks();
    hooks.UpdateMeasures = &RefreshMeasureTexts;
    SetControlPanelHooks(hooks);
}
