// The stroke font's outlines and layout table.
#include "kernel/t3d/glyphs.h"

#include <cmath>
#include <iterator>

#include "kernel/core/graph/def.h"
#include "kernel/core/symbols.h"

namespace {

// Turns a byte into a vector outline and into the numbers that place it. OutlineOf and
// GetGlyphLayout switch on the same unsigned byte, and GlyphGraph walks the chosen step table,
// scaled, to build a graph with one path. Tables start at the origin with y shrinking upwards, and
// several reach below or left of it; the layout's offset and transform bring them back to the
// baseline at y = 0, so a table and its layout case must change together. GlyphGraph does not
// apply the layout itself.
constexpr double kPi = 3.141592653589793;

// One step of an outline, in font units: a line to (a, b), or an arc about the centre (a, b)
// through `sweep` degrees from the current point (positive turns from +x towards +y).
struct GlyphStep {
    char kind;  // 'L' line, 'A' arc
    double a;
    double b;
    // Signed degrees; L stores 0 here for a line. No radius is stored: it is the distance from the
    // current point to the centre, so moving the step before an arc changes the arc's size as
    // well.
    double sweep;
};

// Shorthands for the tables; both are undefined after the last one, so that names this short do
// not reach later code.
#define L(x, y)          \
    {                    \
        'L', (x), (y), 0 \
    }
#define A(cx, cy, sweep)         \
    {                            \
        'A', (cx), (cy), (sweep) \
    }

// A dot: a circle less one degree, as the font's points are drawn.
constexpr double kDot = 359;
// About -4.83, the height of the centre of the dot on i. kj places its dot one unit higher, and
// the layout's y of 1 for 'j' takes that back, so the two dots end up level.
constexpr double kIDotY = -(4.5 + 1.0 / 3);

// The path already stands at (0, 0), so that corner is left out: three lines give a bar 1 wide and
// 8 high.
const GlyphStep kBar[] = {L(1, 0), L(1, -8), L(0, -8)};
const GlyphStep kDash[] = {L(4, 0), L(4, -1), L(0, -1)};
const GlyphStep kVBar[] = {L(0, 1), L(1, 1), L(1, -9), L(0, -9)};
// From (0, 0) about (0, 0.5) the radius is 0.5, so the dot hangs below its start, from y = 0 to 1.
// The layout of '.' lifts it by 1 onto the baseline.
const GlyphStep kPoint[] = {A(0, 0.5, -kDot)};
const GlyphStep kComma[] = {L(0, -1), L(1, -1), L(1, 0), L(0, 1.2)};
const GlyphStep kSlash[] = {L(1.2, 0), L(4, -8), L(2.8, -8)};
const GlyphStep kBracket[] = {L(0, 1),  L(2, 1),  L(2, 0),  L(1, 0),
                              L(1, -8), L(2, -8), L(2, -9), L(0, -9)};
// The dot and the stroke are one path: the line at x = 0.5 between y = -1 and -2.5 is walked up
// and later down again, so it joins them without adding area. kColon joins its two squares the
// same way.
const GlyphStep kExclam[] = {L(1, 0),  L(1, -1),   L(0.5, -1),   L(0.5, -2.5), L(1, -2.5), L(1, -8),
                             L(0, -8), L(0, -2.5), L(0.5, -2.5), L(0.5, -1),   L(0, -1)};
const GlyphStep kColon[] = {L(1, 0),  L(1, -1), L(0.5, -1), L(0.5, -4), L(1, -4), L(1, -5),
                            L(0, -5), L(0, -4), L(0.5, -4), L(0.5, -1), L(0, -1)};
// The inner arc has radius 1 and the outer one radius 2 about the same centre. The outer sweep is
// chosen to stop above the stem's right edge: it starts at 180 degrees, ends at 75.52, and 0.5 + 2
// * cos(75.52) = 1, the x of the next line.
const GlyphStep kQuestion[] = {
    L(0, -1),         L(0.5, -1),       L(0.5, -2.5), L(0, -2.5),
    L(0, -5.1339746), A(0.5, -6, -300), L(-1.5, -6),  A(0.5, -6, 255.5224878),
    L(1, -2.5),       L(0.5, -2.5),     L(0.5, -1),   L(1, -1),
    L(1, 0)};

// Digits.
const GlyphStep kO[] = {L(0, -4),       L(1, -4), L(1, 0),       A(2, 0, -180), L(3, -4),
                        A(2, -4, -180), L(0, -4), A(2, -4, 180), L(4, 0),       A(2, 0, 180)};
// (3.414, -4.586) lies at 45 degrees on the circle of radius 2 about (2, -6), so the slanted line
// meets the bowl there and the -225 sweep ends at (0, -6).
const GlyphStep k2[] = {L(4, 0),        L(4, -1),   L(1.5, -1), L(3.4142136, -4.5857864),
                        A(2, -6, -225), L(0, -5.5), L(1, -5.5), L(1, -6),
                        A(2, -6, 225),  L(0, -1)};
// The arcs follow each other without a line because the first ends where the second begins: from
// (0, 0) about (2, 0), -270 degrees lead to (2, -2), which is 2 below the next centre.
const GlyphStep k3[] = {A(2, 0, -270), A(2, -4, -270), L(1, -4), A(2, -4, 270),
                        L(1, -3),      L(1, -1),       L(2, -1), A(2, 0, 270)};
// The triangular hole is part of the same path. The line from (3.5, -1) to (2.5, -1) leads into
// it, the hole is traced, and the same line leads back out. Other glyphs with holes use such a cut
// too, and trace the hole against the direction of the outside.
const GlyphStep k4[] = {L(2.5, -4.5), L(3.5, -4.5), L(3.5, -1), L(2.5, -1),  L(2.5, -2.4411),
                        L(1.1441, 0), L(2.5, 0),    L(2.5, -1), L(3.5, -1),  L(3.5, 0),
                        L(4, 0),      L(4, 1),      L(3.5, 1),  L(3.5, 3.5), L(2.5, 3.5),
                        L(2.5, 1),    L(0, 1)};
// Drawn downwards from its top left corner, y from 0 to 8, so the layout lifts it by 8.
const GlyphStep k5[] = {L(4, 0),     L(4, 1),      L(1, 1),     L(1, 3),      L(2, 3),
                        A(2, 5, 90), L(4, 6),      A(2, 6, 90), L(0, 8),      L(0, 7),
                        L(2, 7),     A(2, 6, -90), L(3, 5),     A(2, 5, -90), L(0, 4)};
const GlyphStep k7[] = {L(1.2, 0), L(4, -7), L(4, -8), L(0, -8), L(0, -7), L(2.8, -7)};
// Each hole is a circle made of two half turns about its centre, so neither arc ends where it
// starts. The outer arcs of 30 degrees lead to the short straight waist: from (0, 0) about (2, 0)
// the first ends at (0.268, -1).
const GlyphStep k8[] = {A(2, 0, 30),      L(0.2679492, -3), A(2, -4, 30), L(1, -4),
                        A(2, -4, -180),   A(2, -4, -180),   L(0, -4),     A(2, -4, 210),
                        L(3.7320508, -1), A(2, 0, 30),      L(3, 0),      A(2, 0, -180),
                        A(2, 0, -180),    L(4, 0),          A(2, 0, 180)};
// '6' is this outline turned and moved by (4, -8). That offset fits a box of x 0 to 4 and y -8 to
// 0, so a change of size here has to be carried over to the layout of '6'.
const GlyphStep k9[] = {L(0, -1),       L(3, -1),       L(3, -4.2679492), A(2, -6, 120), L(1, -6),
                        A(2, -6, -180), A(2, -6, -180), L(0, -6),         A(2, -6, 180), L(4, 0)};

// Capitals.
const GlyphStep kA[] = {L(0.84375, -3), L(2.04375, -3), L(3.45625, -3), L(2.75, -5.5111),
                        L(2.04375, -3), L(0.84375, -3), L(2.25, -8),    L(3.25, -8),
                        L(5.5, 0),      L(4.3, 0),      L(3.7375, -2),  L(1.7625, -2),
                        L(1.2, 0)};
// The letter itself is only 6 high, which leaves room for the dots up to -8. A dot hangs on a line
// walked both ways, here from (1.5, -4) to (1.5, -7) and back.
const GlyphStep kAUml[] = {L(0.9375, -2.5),    L(2.1375, -2.5), L(3.3625, -2.5),  L(2.75, -4.1333),
                           L(2.1375, -2.5),    L(0.9375, -2.5), L(1.5, -4),       L(1.5, -7),
                           A(1.5, -7.5, kDot), L(1.5, -4),      L(2.25, -6),      L(3.25, -6),
                           L(4, -4),           L(4, -7),        A(4, -7.5, kDot), L(4, -4),
                           L(5.5, 0),          L(4.3, 0),       L(3.7375, -1.5),  L(1.7625, -1.5),
                           L(1.2, 0)};
// The ring is two circles about (2.75, -7): the hole with radius 0.4 from y = -6.6, swept
// backwards, then the rim with radius 1 from y = -6, swept forwards. The opposite signs keep the
// hole distinct from the rim.
const GlyphStep kARing[] = {L(0.9375, -2.5), L(2.1375, -2.5),    L(3.3625, -2.5), L(2.75, -4.1333),
                            L(2.1375, -2.5), L(0.9375, -2.5),    L(2.25, -6),     L(2.75, -6),
                            L(2.75, -6.6),   A(2.75, -7, -kDot), L(2.75, -6),     A(2.75, -7, kDot),
                            L(3.25, -6),     L(5.5, 0),          L(4.3, 0),       L(3.7375, -1.5),
                            L(1.7625, -1.5), L(1.2, 0)};
// Two holes, each with its own cut from the left edge, at y = -2 and y = -6.25.
const GlyphStep kB[] = {
    L(0, -2),          L(1, -2), L(1, -1),     L(2, -1),    A(2, -2, -180), L(1, -3),
    L(1, -2),          L(0, -2), L(0, -6.25),  L(1, -6.25), L(1, -5.5),     L(2, -5.5),
    A(2, -6.25, -180), L(1, -7), L(1, -6.25),  L(0, -6.25), L(0, -8),       L(2, -8),
    A(2, -6.25, 180),  L(2, -4), A(2, -2, 180)};
// The open ends are cut along a ray from the centre: (3.732, -5) and (2.866, -4.5) both lie at -30
// degrees about (2, -4), with radius 2 and 1. That is why the sweeps are 150 and not 180.
const GlyphStep kC[] = {L(0, -4), A(2, -4, 150), L(2.8660254, -4.5), A(2, -4, -150),
                        L(1, 0),  A(2, 0, -150), L(3.7320508, 1),    A(2, 0, 150)};
// Inner and outer corners share their centres, with radius 1.5 and 2.5, which keeps the stroke 1
// wide round the bend.
const GlyphStep kD[] = {L(0, -4),          L(1, -4),   L(1, -1),          L(2.5, -1),
                        A(2.5, -2.5, -90), L(4, -5.5), A(2.5, -5.5, -90), L(1, -7),
                        L(1, -4),          L(0, -4),   L(0, -8),          L(2.5, -8),
                        A(2.5, -5.5, 90),  L(5, -2.5), A(2.5, -2.5, 90)};
const GlyphStep kE[] = {L(0, -8),   L(4, -8),   L(4, -7), L(1, -7), L(1, -4.5), L(3, -4.5),
                        L(3, -3.5), L(1, -3.5), L(1, -1), L(4, -1), L(4, 0)};
const GlyphStep kF[] = {L(0, -8),   L(4, -8),   L(4, -7),   L(1, -7), L(1, -4.5),
                        L(3, -4.5), L(3, -3.5), L(1, -3.5), L(1, 0)};
const GlyphStep kG[] = {
    L(0, -4),   A(2, -4, 150), L(2.8660254, -4.5), A(2, -4, -150), L(1, 0), A(2, 0, -180),
    L(3, -1.5), L(2, -1.5),    L(2, -2.5),         L(4, -2.5),     L(4, 0), A(2, 0, 180)};
const GlyphStep kH[] = {L(0, -8), L(1, -8), L(1, -4.5), L(4, -4.5), L(4, -8), L(5, -8),
                        L(5, 0),  L(4, 0),  L(4, -3.5), L(1, -3.5), L(1, 0)};
const GlyphStep kJ[] = {L(0, -1), L(1, -1), L(1, 0), A(2, 0, -180),
                        L(3, -6), L(4, -6), L(4, 0), A(2, 0, 180)};
const GlyphStep kK[] = {L(0, -8),           L(1, -8), L(1, -4.6), L(2.8, -8),  L(4, -8),
                        L(2.0435, -4.3043), L(4, 0),  L(2.8, 0),  L(1, -3.96), L(1, 0)};
const GlyphStep kL[] = {L(4, 0), L(4, -1), L(1, -1), L(1, -8), L(0, -8)};
const GlyphStep kM[] = {L(0, -8),       L(1, -8),    L(3.25, -4.5), L(5.5, -8),
                        L(6.5, -8),     L(6.5, 0),   L(5.5, 0),     L(5.5, -6.15),
                        L(3.25, -2.65), L(1, -6.15), L(1, 0)};
const GlyphStep kN[] = {L(0, -8), L(1, -8), L(3, -3.88), L(3, -8), L(4, -8),
                        L(4, 0),  L(3, 0),  L(1, -4.12), L(1, 0)};
// The top half circle is split into three arcs of 60 degrees so that a dot can be hung at each
// joint. From (0, -2) the first ends at (1, -3.732), the point to which the path returns after the
// dot.
const GlyphStep kOUml[] = {L(0, -2), L(1, -2),         L(1, 0),          A(2, 0, -180),
                           L(3, -2), A(2, -2, -180),   L(0, -2),         A(2, -2, 60),
                           L(1, -5), A(1, -5.5, kDot), L(1, -3.7320508), A(2, -2, 60),
                           L(3, -5), A(3, -5.5, kDot), L(3, -3.7320508), A(2, -2, 60),
                           L(4, 0),  A(2, 0, 180)};
const GlyphStep kP[] = {L(0, -6),      L(1, -6), L(1, -5), L(2, -5), A(2, -6, -180),
                        L(1, -7),      L(1, -6), L(0, -6), L(0, -8), L(2, -8),
                        A(2, -6, 180), L(1, -4), L(1, 0)};
// The tail interrupts the lower outer arc. It leaves after 45 degrees at (3.414, 1.414) and comes
// back at (2.518, 1.932), which is 75 degrees about (2, 0); the remaining 105 degrees close the
// half circle at (0, 0).
const GlyphStep kQ[] = {L(0, -4),
                        L(1, -4),
                        L(1, 0),
                        A(2, 0, -180),
                        L(3, -4),
                        A(2, -4, -180),
                        L(0, -4),
                        A(2, -4, 180),
                        L(4, 0),
                        A(2, 0, 45),
                        L(4.3, 2.3),
                        L(3.6, 3),
                        L(2.5176381, 1.9318517),
                        A(2, 0, 105)};
// The same steps as kP as far as the end of the bowl at (2, -4), from where the leg runs down to
// (4, 0).
const GlyphStep kR[] = {L(0, -6),      L(1, -6), L(1, -5),  L(2, -5),   A(2, -6, -180),
                        L(1, -7),      L(1, -6), L(0, -6),  L(0, -8),   L(2, -8),
                        A(2, -6, 180), L(4, 0),  L(2.8, 0), L(1, -3.6), L(1, 0)};
// The bends swap roles along the way: one side takes the lower bend with radius 1.25 and the upper
// with 2.25, and the way back does the opposite, so the stroke stays 1 wide.
const GlyphStep kS[] = {
    L(0, -1),   L(2.25, -1), A(2.25, -2.25, -180), A(2.25, -5.75, 180), L(4.5, -8),
    L(4.5, -7), L(2.25, -7), A(2.25, -5.75, -180), A(2.25, -2.25, 180), L(0, 0)};
const GlyphStep kT[] = {L(1, 0), L(1, -7), L(3, -7), L(3, -8), L(-2, -8), L(-2, -7), L(0, -7)};
const GlyphStep kU[] = {L(0, -6), L(1, -6), L(1, 0), A(2, 0, -180),
                        L(3, -6), L(4, -6), L(4, 0), A(2, 0, 180)};
const GlyphStep kV[] = {L(1.5, 0), L(3, -8), L(1.9, -8), L(0.75, -1.87), L(-0.4, -8), L(-1.5, -8)};
const GlyphStep kW[] = {L(1.031, 0),      L(2.154, -3.403), L(3.277, 0),      L(4.308, 0),
                        L(5.358, -8),     L(4.35, -8),      L(3.593, -2.236), L(2.154, -6.597),
                        L(0.715, -2.236), L(0, -8),         L(-1, -8)};
const GlyphStep kX[] = {L(1.2, 0),  L(2, -3.3), L(2.8, 0),  L(4, 0),  L(2.6, -4), L(4, -8),
                        L(2.8, -8), L(2, -4.7), L(1.2, -8), L(0, -8), L(1.4, -4)};
const GlyphStep kY[] = {L(1, 0),      L(1, -3.5),  L(2.5, -8),  L(1.4, -8),
                        L(0.5, -5.3), L(-0.4, -8), L(-1.5, -8), L(0, -3.5)};
const GlyphStep kZ[] = {L(4, 0),  L(4, -1), L(1.4, -1), L(4, -7), L(4, -8),
                        L(0, -8), L(0, -7), L(2.6, -7), L(0, -1)};

// Small letters.
const GlyphStep ka[] = {L(1, 0),        L(1, -1.5),      L(0, -1.5),
                        L(0, -1),       L(-1.5, -1),     A(-1.5, -1.5, 180),
                        L(0, -2),       L(0, -1.5),      L(1, -1.5),
                        L(1, -3),       A(-1, -3, -160), L(-1.9396926, -3.3420201),
                        A(-1, -3, 160), L(-1.5, -3),     A(-1.5, -1.5, -180)};
// ka with its -160 degree top arc split into -60, -60 and -40, and a dot hung at each of the two
// joints. This outline runs the other way round from kOUml, so its dots are swept with a negative
// sign.
const GlyphStep kaUml[] = {L(1, 0),
                           L(1, -1.5),
                           L(0, -1.5),
                           L(0, -1),
                           L(-1.5, -1),
                           A(-1.5, -1.5, 180),
                           L(0, -2),
                           L(0, -1.5),
                           L(1, -1.5),
                           L(1, -3),
                           A(-1, -3, -60),
                           L(0, -6),
                           A(0, -6.5, -kDot),
                           L(0, -4.7320508),
                           A(-1, -3, -60),
                           L(-2, -6),
                           A(-2, -6.5, -kDot),
                           L(-2, -4.7320508),
                           A(-1, -3, -40),
                           L(-1.9396926, -3.3420201),
                           A(-1, -3, 160),
                           L(-1.5, -3),
                           A(-1.5, -1.5, -180)};
// Here the -160 degrees of ka are split into -90 and -70, with the ring hung at the crown. Hole
// and rim have the signs opposite to those in kARing, because the letter runs the other way.
const GlyphStep kaRing[] = {L(1, 0),
                            L(1, -1.5),
                            L(0, -1.5),
                            L(0, -1),
                            L(-1.5, -1),
                            A(-1.5, -1.5, 180),
                            L(0, -2),
                            L(0, -1.5),
                            L(1, -1.5),
                            L(1, -3),
                            A(-1, -3, -90),
                            L(-1, -5.5),
                            L(-1, -6.1),
                            A(-1, -6.5, kDot),
                            L(-1, -5.5),
                            A(-1, -6.5, -kDot),
                            L(-1, -5),
                            A(-1, -3, -70),
                            L(-1.9396926, -3.3420201),
                            A(-1, -3, 160),
                            L(-1.5, -3),
                            A(-1.5, -1.5, -180)};
// Starts at the top right corner and runs left and down, x from -3.5 to 0 and y from 0 to 5; the
// layout's (3.5, -5) undoes both.
const GlyphStep kc[] = {L(-1, 0), A(-1, 2.5, -180), L(0, 5), L(0, 4),
                        L(-1, 4), A(-1, 2.5, 180),  L(0, 1)};
const GlyphStep ke[] = {L(0, -1),      L(1, -1),        L(3, -1),    A(2, -1, -180),
                        L(0, -1),      A(2, -1, 180),   L(4, 0),     L(1, 0),
                        A(2, 0, -150), L(3.7320508, 1), A(2, 0, 150)};
const GlyphStep kf[] = {L(0, -3.625), L(-1, -3.625),    L(-1, -4.625),       L(0, -4.625),
                        L(0, -5.25),  A(2, -5.25, 150), L(2.8660254, -5.75), A(2, -5.25, -150),
                        L(1, -4.625), L(2, -4.625),     L(2, -3.625),        L(1, -3.625),
                        L(1, 0)};
const GlyphStep kg[] = {L(1, 0),        A(2, 0, -180),  L(3, -2.2679492), A(2, -4, 120), L(1, -4),
                        A(2, -4, -180), A(2, -4, -180), L(0, -4),         A(2, -4, 120), L(3, -6),
                        L(4, -6),       L(4, 0),        A(2, 0, 180)};
const GlyphStep kh[] = {L(0, -8), L(1, -8), L(1, -4.7320508), A(2, -3, 120), L(4, 0),
                        L(3, 0),  L(3, -3), A(2, -3, -180),   L(1, 0)};
// The line from (1, -4) up to the dot's right side is walked both ways, so the dot is attached
// without a visible stem.
const GlyphStep ki[] = {L(1, 0), L(1, kIDotY), A(0.45, kIDotY, -kDot), L(1, -4), L(0, -4)};
const GlyphStep kj[] = {A(2, 0, -180), L(4, -5), L(4, kIDotY - 1), A(3.45, kIDotY - 1, -kDot),
                        L(4, -5),      L(3, -5), L(3, 0),          A(2, 0, 180)};
const GlyphStep kk[] = {L(0, -8),           L(1, -8), L(1, -2.9), L(2.8, -5),  L(4, -5),
                        L(1.8873, -2.5352), L(4, 0),  L(2.8, 0),  L(1, -2.16), L(1, 0)};
// The two arches meet at x = 2.5: with radius 1.5, 131.81 degrees from (0, -3.5) end at (2.5,
// -4.618), and the same sweep about the second centre then ends exactly at (5, -3.5).
const GlyphStep km[] = {L(0, -3.5),
                        A(1.5, -3.5, 131.8103149),
                        A(3.5, -3.5, 131.8103149),
                        L(5, 0),
                        L(4, 0),
                        L(4, -3.5),
                        A(3.5, -3.5, -180),
                        L(3, 0),
                        L(2, 0),
                        L(2, -3.5),
                        A(1.5, -3.5, -180),
                        L(1, 0)};
const GlyphStep kn[] = {L(0, -3), A(2, -3, 180),  L(4, 0), L(3, 0),
                        L(3, -3), A(2, -3, -180), L(1, 0)};
// kO with a straight part of 1 instead of 4, so both need the same y offset of -2.
const GlyphStep ko[] = {L(0, -1),       L(1, -1), L(1, 0),       A(2, 0, -180), L(3, -1),
                        A(2, -1, -180), L(0, -1), A(2, -1, 180), L(4, 0),       A(2, 0, 180)};
const GlyphStep koUml[] = {L(0, -1), L(1, -1),         L(1, 0),          A(2, 0, -180),
                           L(3, -1), A(2, -1, -180),   L(0, -1),         A(2, -1, 60),
                           L(1, -4), A(1, -4.5, kDot), L(1, -2.7320508), A(2, -1, 60),
                           L(3, -4), A(3, -4.5, kDot), L(3, -2.7320508), A(2, -1, 60),
                           L(4, 0),  A(2, 0, 180)};
// Also serves 'b', 'd' and 'q' by mirroring or turning. Their offsets in GetGlyphLayout come from
// its extent, x 0 to 5 and y -5 to 3.
const GlyphStep kp[] = {L(0, 3),           L(1, 3),    L(1, 0),    L(2.5, 0), A(2.5, -2.5, -180),
                        L(0, -5),          L(0, -2.5), L(1, -2.5), L(1, -4),  L(2.5, -4),
                        A(2.5, -2.5, 180), L(1, -1),   L(1, -2.5), L(0, -2.5)};
const GlyphStep kr[] = {
    L(0, -5),           L(1, -5),         L(1, -4.3228757), A(2.5, -3, 108.5903779),
    L(3.3660254, -3.5), A(2.5, -3, -150), L(1, -3),         L(1, 0)};
const GlyphStep ks[] = {L(0, -1),           L(1.75, -1), A(1.75, -1.5, -180), A(1.75, -3.5, 180),
                        L(3.5, -5),         L(3.5, -4),  L(1.75, -4),         A(1.75, -3.5, -180),
                        A(1.75, -1.5, 180), L(0, 0)};
const GlyphStep kv[] = {L(1.5, 0), L(3, -5), L(1.9, -5), L(0.75, -1.17), L(-0.4, -5), L(-1.5, -5)};
const GlyphStep kw[] = {L(1.031, 0),      L(2.154, -2.127), L(3.277, 0),      L(4.308, 0),
                        L(5.358, -5),     L(4.35, -5),      L(3.593, -1.398), L(2.154, -4.123),
                        L(0.715, -1.398), L(0, -5),         L(-1, -5)};
const GlyphStep kx[] = {L(1.2, 0),  L(2, -1.9), L(2.8, 0),  L(4, 0),  L(2.6, -2.5), L(4, -5),
                        L(2.8, -5), L(2, -3.1), L(1.2, -5), L(0, -5), L(1.4, -2.5)};
// Stands on the end of its tail, so the whole height of 8.25 is above the origin; the layout
// lowers it by 3.25 to leave 5 above the baseline.
const GlyphStep ky[] = {L(1.2, 0),      L(4.25, -8.25),  L(3.05, -8.25), L(1.818, -4.917),
                        L(0.85, -8.25), L(-0.25, -8.25), L(1.202, -3.25)};
const GlyphStep kz[] = {L(4, 0),  L(4, -1), L(1.6, -1), L(4, -4), L(4, -5),
                        L(0, -5), L(0, -4), L(2.4, -4), L(0, -1)};

#undef L
#undef A

// A view of one of the static tables; it owns nothing and can be copied freely.
struct Outline {
    const GlyphStep* steps;
    int count;
};

// Takes the count from the array's type, so adding or removing a step in a table needs no change
// elsewhere.
template <size_t N> constexpr Outline Of(const GlyphStep (&steps)[N])
{
    return Outline {steps, int(N)};
}

// The outline of a byte: shared outlines serve every character derived from them.
Outline OutlineOf(unsigned char c)
{
    // The grouped cases differ only in their layout, so splitting a group needs a look at
    // GetGlyphLayout too.
    switch (c) {
    case '0':
    case 'O':
        return Of(kO);
    case '-':
    case '_':
    case 0xAF:
        return Of(kDash);
    case '.':
    case 0xB7:
        return Of(kPoint);
    case '\'':
    case ',':
        return Of(kComma);
    case '/':
    case '\\':
        return Of(kSlash);
    case '[':
    case ']':
        return Of(kBracket);
    case ':':
    case ';':
        return Of(kColon);
    case '?':
    case 0xBF:
        return Of(kQuestion);
    case '6':
    case '9':
        return Of(k9);
    case 'b':
    case 'd':
    case 'p':
    case 'q':
        return Of(kp);
    case 'f':
    case 't':
        return Of(kf);
    case 'n':
    case 'u':
        return Of(kn);
    case '|':
        return Of(kVBar);
    case '!':
        return Of(kExclam);
    case '2':
        return Of(k2);
    case '3':
        return Of(k3);
    case '4':
        return Of(k4);
    case '5':
        return Of(k5);
    case '7':
        return Of(k7);
    case '8':
        return Of(k8);
    case 'A':
        return Of(kA);
    case 'B':
        return Of(kB);
    case 'C':
        return Of(kC);
    case 'D':
        return Of(kD);
    case 'E':
        return Of(kE);
    case 'F':
        return Of(kF);
    case 'G':
        return Of(kG);
    case 'H':
        return Of(kH);
    case 'J':
        return Of(kJ);
    case 'K':
        return Of(kK);
    case 'L':
        return Of(kL);
    case 'M':
        return Of(kM);
    case 'N':
        return Of(kN);
    case 'P':
        return Of(kP);
    case 'Q':
        return Of(kQ);
    case 'R':
        return Of(kR);
    case 'S':
        return Of(kS);
    case 'T':
        return Of(kT);
    case 'U':
        return Of(kU);
    case 'V':
        return Of(kV);
    case 'W':
        return Of(kW);
    case 'X':
        return Of(kX);
    case 'Y':
        return Of(kY);
    case 'Z':
        return Of(kZ);
    case 0xC4:
        return Of(kAUml);
    case 0xC5:
        return Of(kARing);
    case 0xD6:
        return Of(kOUml);
    case 'a':
        return Of(ka);
    case 'c':
        return Of(kc);
    case 'e':
        return Of(ke);
    case 'g':
        return Of(kg);
    case 'h':
        return Of(kh);
    case 'i':
        return Of(ki);
    case 'j':
        return Of(kj);
    case 'k':
        return Of(kk);
    case 'm':
        return Of(km);
    case 'o':
        return Of(ko);
    case 'r':
        return Of(kr);
    case 's':
        return Of(ks);
    case 'v':
        return Of(kv);
    case 'w':
        return Of(kw);
    case 'x':
        return Of(kx);
    case 'y':
        return Of(ky);
    case 'z':
        return Of(kz);
    case 0xE4:
        return Of(kaUml);
    case 0xE5:
        return Of(kaRing);
    case 0xF6:
        return Of(koUml);
    default:
        return Of(kBar);  // "1", "I", "l" and every byte without a glyph
    }
}

}  // namespace

GlyphLayout GetGlyphLayout(char code)
{
    // Plain char may be signed; without the cast 0xC4 would arrive as a negative number and miss
    // its case.
    auto c = static_cast<unsigned char>(code);
    // Suits a glyph 4 wide that already stands on the baseline, such as 'E' or '2': one unit of
    // space follows it.
    GlyphLayout g {5, 0, 0, kGlyphAsIs, 0};
    // Replaces the whole record and leaves the last field 0; only the space sets it to 1.
    auto set = [&g](double advance, double x, double y, GlyphTransform t = kGlyphAsIs) {
        g = GlyphLayout {advance, x, y, t, 0};
    };
    switch (c) {
    // OutlineOf has no case for a space and would return the bar, so the final 1 is what marks it
    // as different.
    case ' ':
        g = GlyphLayout {2.3, 0, 0, kGlyphAsIs, 1};
        break;
    case '1':
    case 'I':
    case 'i':
    case 'l':
    case '|':
        set(2, 0, 0);
        break;
    // The comma's outline, raised so that its square part lies between y = -8 and -7; ',' uses y =
    // 1 instead.
    case '\'':
        set(2, 0, -7);
        break;
    case '!':
    case ':':
        set(2, 0.5, 0);
        break;
    case '.':
        set(2, 0.5, -1);
        break;
    case 0xB7:
        set(2, 0.5, -4);
        break;
    case ',':
    case ';':
        set(3, 0, 1);
        break;
    // One dash at three heights: -3 here, -7 for 0xAF, and '_' takes the default and stays on the
    // baseline.
    case '-':
        set(5, 0, -3);
        break;
    case 0xAF:
        set(5, 0, -7);
        break;
    // These outlines have a lower bend of radius 2 about y = 0 and so reach down to y = 2; the
    // offset sets that lowest point on the baseline.
    case '0':
    case '3':
    case '8':
    case 'C':
    case 'G':
    case 'J':
    case 'O':
    case 'Q':
    case 'U':
    case 'e':
    case 'o':
    case 0xD6:
    case 0xF6:
        set(5, 0, -2);
        break;
    case '4':
        set(5, 0, -3.5);
        break;
    case '5':
        set(5, 0, -8);
        break;
    // A half turn about the origin takes the box of k9 to x -4 to 0 and y 0 to 8, and (4, -8)
    // moves it back to where it was.
    case '6':
        set(5, 4, -8, kGlyphTurn);
        break;
    // The question mark spans x -1.5 to 2.5. Upright it needs 1.5 to start at 0; turned, its left
    // end is at -2.5, hence 2.5.
    case 0xBF:
        set(5, 2.5, -8, kGlyphTurn);
        break;
    case '?':
        set(5, 1.5, 0);
        break;
    case '\\':
    case ']':
        set(5, 4, 0, kGlyphMirrorX);
        break;
    case 'a':
    case 0xE4:
    case 0xE5:
        set(5, 3, 0);
        break;
    // Both bends reach y = 2, so with 1 added they hang 3 below the baseline.
    case 'g':
    case 'j':
        set(5, 0, 1);
        break;
    case 'u':
        set(5, 4, -5, kGlyphTurn);
        break;
    case 'c':
        set(4, 3.5, -5);
        break;
    case 's':
        set(4.5, 0, 0);
        break;
    case 'y':
        set(5.25, 0.25, 3.25);
        break;
    case 'S':
        set(5.5, 0, 0);
        break;
    case 'V':
    case 'Y':
    case 'v':
        set(5.5, 1.5, 0);
        break;
    case 'f':
        set(5.5, 1, 0);
        break;
    // kf upside down: its top at -7.25 is mirrored to 7.25, and the offset sets it back on the
    // baseline.
    case 't':
        set(5.5, 1, -7.25, kGlyphMirrorY);
        break;
    case 'D':
    case 'H':
    case 'm':
    case 'p':
        set(6, 0, 0);
        break;
    case 'T':
        set(6, 2, 0);
        break;
    // Mirrored in y, kp spans -3 to 5, and -5 moves that to -8 to 0. 'd' also needs x = 5, because
    // the turn sends its width to the left.
    case 'b':
        set(6, 0, -5, kGlyphMirrorY);
        break;
    case 'd':
        set(6, 5, -5, kGlyphTurn);
        break;
    case 'q':
        set(6, 5, 0, kGlyphMirrorX);
        break;
    case 'A':
    case 0xC4:
    case 0xC5:
        set(6.5, 0, 0);
        break;
    case 'M':
        set(7.5, 0, 0);
        break;
    case 'W':
    case 'w':
        set(7.5, 1, 0);
        break;
    default:
        break;
    }
    return g;
}

Graph* GlyphGraph(char code, double size)
{
    const double u = GlyphUnit(size);
    Outline outline = OutlineOf(static_cast<unsigned char>(code));
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    // Follows the path's current point, which an arc step needs for its radius and direction; it
    // starts where the path does.
    PointValue at {0, 0};
    for (int i = 0; i < outline.count; ++i) {
        const GlyphStep& s = outline.steps[i];
        if (s.kind == 'L') {
            // Line targets are absolute, so rounding left by an earlier arc does not add up along
            // the outline.
            at = PointValue {s.a * u, s.b * u};
            GPathLineTo(path, at);
            continue;
        }
        // An arc about its centre: the radius and the start direction follow from the point.
        PointValue c {s.a * u, s.b * u};
        double radius = std::hypot(at.x - c.x, at.y - c.y);
        double toCentre = std::atan2(c.y - at.y, c.x - at.x);
        double sweep = s.sweep * kPi / 180;
        // The start direction is at right angles to the line to the centre, on the side given by
        // the sweep's sign. In k5, from (2, 3) about (2, 5), the centre lies at 90 degrees, so a
        // sweep of +90 starts at 0, along +x.
        double start = sweep > 0 ? toCentre - kPi / 2 : toCentre + kPi / 2;
        // AddGPathArc receives just the path; the arc's shape goes through these attributes, so
        // they are reset and set anew before each arc.
        ResetGPathAttr();
        PutGPathAttrSweep(sweep);
        PutGPathAttrStartDir(NormGraphAngle(start));
        PutGPathAttrRadius(radius);
        AddGPathArc(path);
        // Measured from the centre, and taken before the current point is overwritten. In the k5
        // case -90 + 90 = 0 degrees with radius 2, in font units, gives (4, 5), where the next
        // line starts.
        double end = std::atan2(at.y - c.y, at.x - c.x) + sweep;
        at = PointValue {c.x + radius * std::cos(end), c.y + radius * std::sin(end)};
    }
    EndGPath(path, 1);
    return graph;
}
