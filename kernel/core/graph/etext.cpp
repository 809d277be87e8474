// The encoded-text interpreter.
#include "kernel/core/graph/etext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/gtext.h"

namespace {

// Interprets the instruction string of an encoded text, where each instruction is one character, a
// colon and an optional argument. One loop serves three uses: with a pixel window it draws,
// without one it looks for a picked point, and failing that it grows a bounding box. Pen, font,
// height and tab stops carry over from instruction to instruction, so their order matters. Runs do
// not move the pen; a separate instruction advances it. The tab stops live in one shared list that
// each interpretation clears, so interpretations must not be nested.
constexpr size_t kMaxRun = 399;

// Created by the first interpretation and reused until FreeETextTabStops deletes it; the next
// interpretation then creates it anew. The stops are stored as ascending sums, not as the
// distances written in the text.
std::vector<double>* gTabStops = nullptr;

bool Inside(PointValue q, double x, double y, double w, double h)
{
    return x <= q.x && q.x <= x + w && y <= q.y && q.y <= y + h;
}

}  // namespace

// Prefers the measure of the screen font and falls back to GetTextRect when no font can be made
// for the cell size; measureFlag counts only in the fallback. Callers divide the width by the
// scale to get back to node units.
RectValue MeasureETextRun(const char* text, int cellSize, FontWord font, double height,
                          double scale, int measureFlag)
{
    if (ScrnCanMakeFont(cellSize)) return ScrnTextSurface(cellSize, font, 0, text);
    return GetTextRect(PointValue {0, 0}, height, font, text, scale, measureFlag);
}

// Counts the characters whose middle lies left of the pick. With characters 10 wide starting at
// 100, the middles are 105, 115 and 125, so a pick at 117 gives 2. The result is 0 both outside
// the rectangle and left of the first middle, and the interpreter goes on in either case.
int PickETextRun(PointValue pick, PointValue origin, double height, FontWord font, const char* text,
                 double scale)
{
    RectValue r = GetTextRect(origin, height, font, text, scale, 1);
    if (!Inside(pick, r.x, r.y, r.width, r.height)) return 0;
    std::string s(text);
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Each prefix is measured as a whole rather than by adding up single widths, so the
        // position follows what the measure gives for the joined text.
        double before =
            i ? GetTextRect(origin, height, font, s.substr(0, i).c_str(), scale, 1).width : 0;
        double own = GetTextRect(origin, height, font, s.substr(i, 1).c_str(), scale, 1).width;
        if (pick.x > r.x + before + own / 2)
            ++count;
        else
            break;
    }
    return count;
}

void FreeETextTabStops()
{
    delete gTabStops;
    gTabStops = nullptr;
}

namespace {

void Interpret(PixWindowRec* px, GEText* node, PointValue base, double rotation, double scale,
               BoundsBox* box, const PointValue* pick, ETextRunFn drawRun)
{
    if (!node || !node->text) return;
    const bool drawing = px != nullptr;
    // The runs' fonts stay selected from run to run while the text is drawn.
    struct Runs {
        PixWindowRec* px;
        explicit Runs(PixWindowRec* p) : px(p) { ZrBeginTextRuns(px); }
        // The interpreter returns from many places, on errors as well as on hits; the destructor
        // ends the runs on each of them.
        ~Runs() { ZrEndTextRuns(px); }
        Runs(const Runs&) = delete;
        Runs& operator=(const Runs&) = delete;
    } runs(drawing && !drawRun ? px : nullptr);
    // Runs of an upright text wholly above, below or right of what is drawn are left out.
    RectValue clip {0, 0, 0, 0};
    const bool clipped =
        drawing && !drawRun && std::fabs(rotation) < 1e-12 && ZrGetTextRunsClip(px, &clip) != 0;
    // The start of a run is known here but not its width, so a run starting left of the clip is
    // kept, as it may reach in. With size 20, a clip top of 100 drops runs whose y is below 86,
    // and a clip bottom of 500 those whose y is above 530.
    auto outsideClip = [&](PointValue m, double size) {
        return clipped && (m.y + 0.7 * size < clip.y || m.y - 1.5 * size > clip.y + clip.height ||
                           m.x > clip.x + clip.width);
    };
    // Drawing wins over picking, and picking over bounding; extra arguments are ignored.
    const bool picking = !drawing && pick != nullptr;
    const bool bounding = !drawing && !picking && box != nullptr;
    if (!gTabStops) gTabStops = new std::vector<double>;
    gTabStops->clear();
    gTabStops->reserve(6);

    const char* const text = node->text;
    // The pen stays in node units throughout and is mapped to device units at each use.
    PointValue pen = node->position;
    FontWord font = MakeFont(0, 0, 0);
    double height = 0.12, gap = 0.012;
    int align = 0;
    size_t tab = 0;
    int opaque = 0;
    std::string lastRun;
    double lastHeight = 0.1;
    const int measure = node->flags & 1;
    auto M = [&](PointValue p) { return TransformScalePoint(p, base, rotation, scale); };
    auto grow = [&](PointValue p) {
        if (bounding) ExtendBox(box, p.x, p.y);
    };
    // Tests the space after a line by probing the width of three letters at the pen. A hit stores
    // the offset in readPos; if nothing in the text is hit, readPos keeps its old value.
    auto pickLine = [&](int offset) {
        if (!picking) return false;
        if (PickETextRun(*pick, M(pen), height, font, "QQQ", scale) > 0) {
            node->readPos = offset;
            return true;
        }
        return false;
    };

    const char* at = text;
    for (;;) {
        while (*at == ' ') ++at;
        if (*at == 0) {
            pickLine(static_cast<int>(strlen(text)) + 1);
            return;
        }
        char c = *at;
        // A malformed instruction ends the interpretation at once, and whatever was drawn or added
        // to the box before it stays.
        if (at[1] != ':') {
            zprintf("DrawEText_1: ':' expected (%s)\n", at + 1);
            return;
        }
        const char* arg = at + 2;
        at = arg;
        int used = 0;
        switch (c) {
        case '0':
        case '1':
        case '2':
        case '3':
            // The low 16 bits hold the font number, and b and i each set a byte of their own above
            // it. Changing the number therefore keeps both settings, and n clears both but keeps
            // the number.
            font = (font & 0xFFFF0000u) | static_cast<FontWord>(c - '0');
            break;
        case 'b':
            font = (font & ~0x00FF0000u) | 0x00010000u;
            break;
        case 'i':
            font = (font & ~0xFF000000u) | 0x01000000u;
            break;
        case 'n':
            font &= 0xFFFFu;
            break;
        case 'h':
        case 'l':
        case 'a': {
            char* end = nullptr;
            const double v = std::strtod(arg, &end);
            used = static_cast<int>(end - arg);
            if (used == 0) {
                zprintf("DrawEText_1: illegal instr %d (%c) (%s)\n", c, c, arg);
                return;
            }
            at = arg + used;
            // A tab stop is given as the distance from the one before: a:1 a:2 gives stops at 1
            // and 3.
            if (c == 'h')
                height = v;
            else if (c == 'l')
                gap = v;
            else
                gTabStops->push_back(gTabStops->empty() ? v : gTabStops->back() + v);
            break;
        }
        case 'p': {
            double x = 0, y = 0;
            // The count is stored only once the closing parenthesis has matched, so used stays 0
            // without it and the instruction is rejected although both numbers were read.
            if (sscanf(arg, " (%lf,%lf)%n", &x, &y, &used) != 2 || used == 0) {
                zprintf("DrawEText_1: illegal instr %d (%c) (%s)\n", c, c, arg);
                return;
            }
            at = arg + used;
            pen = PointValue {x, y};
            break;
        }
        case 'c':
            gTabStops->clear();
            break;
        case 't':
        case 'u':
        case 'v': {
            double stop = 0;
            bool found = false;
            // Takes the next stop at or right of the pen and uses up those it passes. With stops 1
            // and 3 and the pen at 1.5, the pen moves to 3. If no stop is found the pen stays, but
            // the alignment below still applies.
            while (tab < gTabStops->size()) {
                stop = (*gTabStops)[tab++];
                if (stop <= 0) break;
                if (stop >= pen.x) {
                    found = true;
                    break;
                }
            }
            if (found) {
                if (picking && c == 't') {
                    PointValue corner = M(PointValue {pen.x, pen.y - height});
                    if (Inside(*pick, corner.x, corner.y, (stop - pen.x) * scale, height * scale)) {
                        // A pick in the gap that the tab jumps over counts as a position right
                        // after the instruction: for a tab at offset 10 that is 12.
                        node->readPos = static_cast<int32_t>(arg - text);
                        return;
                    }
                }
                pen.x = stop;
            }
            align = c == 't' ? 0 : c == 'u' ? 1 : 2;
            grow(M(pen));
            break;
        }
        case 's':
        case 'z': {
            const char* end = strchr(arg, 1);
            if (!end) {
                zprintf("DrawEText_1: 'C-A' expected (%s)\n", arg);
                return;
            }
            // A longer run is cut to the limit, while reading resumes after its end mark, so the
            // rest is not taken for instructions.
            std::string run(arg, std::min<size_t>(static_cast<size_t>(end - arg), kMaxRun));
            at = end + 1;
            double deviceHeight = height * scale;
            lastRun = run;
            lastHeight = deviceHeight;
            if (align != 0) {
                double w = MeasureETextRun(run.c_str(), static_cast<int>(std::floor(deviceHeight)),
                                           font, height, scale, measure)
                               .width;
                // Alignment moves the start of this one run back by its whole or half width. With
                // the pen at 3, a width of 200 and scale 100, the run starts at 1 or at 2.
                pen.x -= align == 1 ? w / scale : w / scale / 2;
                align = 0;
            }
            PointValue m = M(pen);
            // A z run is not drawn, but it still counts for the bounds, for picks and for a
            // following advance.
            if (drawing && c == 's') {
                // The same rounding as GraphPdfTextSize, which keeps the sizes of encoded and
                // other PDF texts alike.
                double whole = std::floor(deviceHeight + 0.5);
                double size =
                    std::fabs(deviceHeight - whole) < 0.1 ? whole : std::floor(deviceHeight);
                if (!drawRun) {
                    if (!outsideClip(m, size))
                        ScrnText(px, m.x, m.y, size, font, run.c_str(), opaque);
                } else if (!run.empty())
                    drawRun(px, m, size, font, run.c_str(), opaque);
            } else if (bounding && !run.empty()) {
                RectValue r = GetTextRect(m, height, font, run.c_str(), scale, measure);
                ExtendBox(box, r.x, r.y);
                ExtendBox(box, r.x + r.width, r.y + r.height);
            } else if (picking) {
                int k = PickETextRun(*pick, m, height, font, run.c_str(), scale);
                if (k > 0) {
                    // The offset of the run plus the characters passed: with s:Hello at the start
                    // of the text and 3 characters passed, readPos is 5.
                    node->readPos = static_cast<int32_t>(arg - text) + k;
                    return;
                }
            }
            break;
        }
        case '>': {
            // Moves the pen past the last run, using the font in force now, so a font change in
            // between alters the advance.
            double w = MeasureETextRun(lastRun.c_str(), static_cast<int>(std::floor(lastHeight)),
                                       font, height, scale, measure)
                           .width;
            pen.x += w / scale;
            break;
        }
        case 'r':
            // The vertical line goes straight to the screen, so it is left out when runs go to a
            // callback or an output mode is set.
            if (drawing && !drawRun && GetGraphOutputMode() == 0) {
                PointValue m = M(pen);
                ScrnVectorInt(px, static_cast<int>(m.x),
                              static_cast<int>(m.y - 0.8 * height * scale), static_cast<int>(m.x),
                              static_cast<int>(m.y + height * scale / 7));
            }
            break;
        case '{':
            opaque = 1;
            break;
        case '}':
            opaque = 0;
            break;
        case '\n':
            // The end of the line is tested before the pen leaves it.
            if (pickLine(static_cast<int32_t>(arg - text))) return;
            // The stops remain and are searched from the first again, so lines share their
            // columns. The pen returns to the node's own x even after p, and goes down by 0.132
            // with the default height and gap.
            tab = 0;
            pen.x = node->position.x;
            pen.y += height + gap;
            // Adding the start of the new line makes an empty last line count in the bounds.
            grow(M(pen));
            break;
        default:
            zprintf("DrawEText_1: illegal instr %d (%c) (%s)\n", c, c, arg);
            return;
        }
    }
}

}  // namespace

void DrawEText(PixWindowRec* px, GEText* node, PointValue base, double rotation, double scale,
               BoundsBox* box, const PointValue* pick)
{
    Interpret(px, node, base, rotation, scale, box, pick, nullptr);
}

void DrawETextRuns(PixWindowRec* px, GEText* node, PointValue base, double rotation, double scale,
                   ETextRunFn drawRun)
{
    // Without a pixel window the interpreter would not be drawing, so nothing is done.
    if (px) Interpret(px, node, base, rotation, scale, nullptr, nullptr, drawRun);
}
