// The steps declared in tests/e2e/q5plan.h, compiled once for all scenarios.
#include "tests/e2e/q5plan.h"

namespace q5plan {

// Builds the list of objects from the report. A plain line adds an object; "more", "slide" and
// "vline" lines add details to one already read, named by its index in the list so far. They must
// therefore follow their object, and an index beyond the list is ignored.
std::vector<Object> Objects(const std::string& report)
{
    std::vector<Object> out;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string name;
        f >> name;
        if (name == "more") {
            size_t n = 0;
            int leftUp = 0, rightUp = 0, backward = 0, open = 0, onRight = 0, skip = 0;
            int leftWand = 0, rightWand = 0, chosen = 0;
            // The values are gathered in a spare object and in integers first, so a line that
            // breaks off halfway leaves the real object untouched.
            Object m;
            f >> n >> leftUp >> rightUp >> backward >> m.leftSnap.x >> m.leftSnap.y >>
                m.rightSnap.x >> m.rightSnap.y >> m.switchLeft.x >> m.switchLeft.y >>
                m.switchRight.x >> m.switchRight.y;
            // The height handles, then whether it is chosen.
            for (int i = 0; i < 4; ++i) f >> skip;
            f >> chosen;
            f >> open >> onRight >> m.drawnDepthX >> m.drawnDepthY >> leftWand >> rightWand;
            // This test stands before rid is read, so a line without a rid still delivers its
            // other values.
            if (!f || n >= out.size()) continue;
            Object& o = out[n];
            f >> o.rid;
            o.leftWand = leftWand != 0;
            o.rightWand = rightWand != 0;
            o.drawnDepthX = m.drawnDepthX;
            o.drawnDepthY = m.drawnDepthY;
            o.open = open != 0;
            o.chosen = chosen != 0;
            o.onRight = onRight != 0;
            o.leftUp = leftUp != 0;
            o.rightUp = rightUp != 0;
            o.backward = backward != 0;
            o.leftSnap = m.leftSnap;
            o.rightSnap = m.rightSnap;
            o.switchLeft = m.switchLeft;
            o.switchRight = m.switchRight;
            continue;
        }
        if (name == "slide") {
            size_t n = 0;
            POINT at {};
            double x = 0;
            f >> n >> at.x >> at.y >> x;
            if (f && n < out.size()) {
                out[n].slide = at;
                out[n].slidingX = x;
            }
            continue;
        }
        if (name == "vline") {
            size_t n = 0;
            Upright u;
            f >> n >> u.name >> u.a.x >> u.a.y >> u.b.x >> u.b.y;
            if (f && n < out.size()) out[n].uprights.push_back(u);
            continue;
        }
        Object o;
        o.name = name;
        f >> o.x >> o.y >> o.rot >> o.width >> o.depth >> o.wheel >> o.left >> o.right >>
            o.leftEnd.x >> o.leftEnd.y >> o.rightEnd.x >> o.rightEnd.y >> o.box.left >> o.box.top >>
            o.box.right >> o.box.bottom >> o.on;
        // Only a line with all its numbers becomes an object, which also keeps other text in the
        // report out of the list.
        if (f) out.push_back(o);
    }
    return out;
}

std::vector<int> Named(const std::vector<Object>& all, const std::string& name)
{
    std::vector<int> found;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) found.push_back(int(i));
    return found;
}

// Finds the first object that stands on the given section and whose name starts with Q5Shelf but
// is longer than that. The result is an index into the list, or -1 if there is none.
int Elevation(const std::vector<Object>& all, int section)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].on == section && all[i].name.rfind("Q5Shelf", 0) == 0 &&
            all[i].name != "Q5Shelf")
            return int(i);
    return -1;
}

POINT OnScreen(Quotation& q, POINT p)
{
    ClientToScreen(q.Run().Canvas(), &p);
    return p;
}

// Adds the tests page after the arrangement's package line and after its tool line. The first
// search text is also the end of the second, so the package line has to come first in the config.
// Both need a bare line feed right after the name; where one isn't found, nothing is inserted for
// it.
std::string WithTestsPage(std::string config)
{
    const std::string pkg = "DravikQ5Arrangement\n", tool = "    ; DravikQ5Arrangement\n";
    const size_t at = config.find(pkg);
    if (at != std::string::npos) config.insert(at + pkg.size(), "DravikQ5Tests\n");
    const size_t in = config.find(tool);
    if (in != std::string::npos) config.insert(in + tool.size(), "    ; DravikQ5Tests\n");
    return config;
}

std::set<std::string> Gables(const Catalogue& catalogue)
{
    // A set, because several keys may lead to the same article and membership is all that
    // GableRows asks for.
    std::set<std::string> gables;
    for (const auto& [key, article] : catalogue.article)
        if (key.rfind("Q5 Gable", 0) == 0) gables.insert(article);
    return gables;
}

int GableRows(const std::map<std::string, Row>& rows, const std::set<std::string>& gables)
{
    int n = 0;
    for (const auto& [article, r] : rows)
        if (gables.count(article)) n += r.amount;
    return n;
}

double StandardBelow(const Catalogue& catalogue, double width)
{
    double below = 0;
    for (double w : catalogue.widths)
        if (w <= width + 1e-6) below = w;
    return below;
}

}  // namespace q5plan

namespace q5plan {

void Planning::Shot(HWND window, const std::string& name)
{
    KeepStill(window, (artifacts / (name + ".bmp")).string());
}

// Decides by the pixels whether a row of the list has text. Rows are taken as 16 pixels high from
// y = 3, so row 2 covers y 35 to 50; a row below the captured area gives false.
bool Planning::RowShown(HWND list, int row)
{
    const harness::Capture c = harness::CaptureWindow(list);
    int dark = 0;
    for (int y = 3 + 16 * row; y < std::min(c.height, 19 + 16 * row); y++)
        for (int x = 4; x < c.width - 20; x++) {
            const unsigned p = c.At(x, y);
            // A pixel is dark when its three channels average less than 100. More than ten such
            // pixels are required, so a few stray ones don't pass for text.
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 100;
        }
    return dark > 10;
}

}  // namespace q5plan
