/*
 * Reads a luminaire's measured light distribution from text and answers how strong the light is in
 * a given direction. ReadPhotometry loads a file within a size limit and hands it to
 * ParsePhotometry, which finds the tilt line, pulls the numbers behind it in a fixed order and
 * checks them as they come. The result is a grid of candela values over ascending vertical and
 * horizontal angles. Candela depends on that order and on the grid's layout when it folds an angle
 * by symmetry and interpolates.
 */
#include "libs/lads/shade/ies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace lads {
namespace {

constexpr size_t kLargestFile = size_t(4) << 20;
constexpr size_t kMostAngles = 10000;
constexpr size_t kMostValues = 1000000;

// The numbers after the tilt line: separated by blanks, line ends or commas.
class Numbers {
public:
    explicit Numbers(std::string_view text) : text_(text) { }

    // Skips any run of separators, then demands that the whole token is a finite number, so
    // "12abc" and "inf" fail. A failure leaves `*out` alone. The text is only viewed, so it must
    // outlive this object.
    bool Next(double* out)
    {
        while (at_ < text_.size() && (IsSpace(text_[at_]) || text_[at_] == ',')) at_++;
        size_t end = at_;
        while (end < text_.size() && !IsSpace(text_[end]) && text_[end] != ',') end++;
        if (end == at_) return false;
        std::string_view token = text_.substr(at_, end - at_);
        at_ = end;
        // std::from_chars takes a minus sign but no leading plus.
        if (token[0] == '+') token.remove_prefix(1);
        double x = 0;
        auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), x);
        if (ec != std::errc() || ptr != token.data() + token.size() || !std::isfinite(x))
            return false;
        *out = x;
        return true;
    }

    // The range is tested before the cast, since converting a double too large for size_t is
    // undefined.
    bool Count(size_t most, size_t* out)
    {
        double x;
        if (!Next(&x) || x < 1 || x > double(most) || x != std::floor(x)) return false;
        *out = size_t(x);
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    std::string_view text_;
    size_t at_ = 0;
};

bool Fail(std::string* why, const char* reason)
{
    if (why) *why = reason;
    return false;
}

// Strictly ascending: 0, 45, 45 is refused, so neighbouring angles never have a zero span.
bool Ascending(const std::vector<double>& a)
{
    for (size_t i = 1; i < a.size(); i++)
        if (!(a[i] > a[i - 1])) return false;
    return true;
}

// Linear interpolation in a table of ascending angles: the index below and the weight above.
bool Locate(const std::vector<double>& angles, double x, size_t* i, double* t)
{
    // A single angle stands for every x, even one outside it.
    if (angles.size() == 1) {
        *i = 0, *t = 0;
        return true;
    }
    if (x < angles.front() || x > angles.back()) return false;
    size_t k = size_t(std::upper_bound(angles.begin(), angles.end(), x) - angles.begin());
    // Keeps a full interval at the upper end: for angles 0, 10, 20 and x = 20, k goes from 3 to 2,
    // giving index 1 and weight 1. For x = 15 it gives index 1 and weight 0.5.
    k = std::clamp<size_t>(k, 1, angles.size() - 1);
    *i = k - 1;
    double span = angles[k] - angles[k - 1];
    *t = span > 0 ? (x - angles[k - 1]) / span : 0;
    return true;
}

}  // namespace

double Photometry::Candela(double v, double h) const
{
    if (vertical.empty() || horizontal.empty()) return 0;
    // Round the horizontal angle into the range the file covers, by its symmetry.
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360;
    const double first = horizontal.front(), last = horizontal.back();
    // The order of these tests matters: a quadrant would also pass the test for a half, and then
    // miss its second fold. With 0 to 90 covered, 200 becomes 160 and then 20; with 90 to 270
    // covered, 30 becomes 150.
    if (horizontal.size() == 1) {
        h = first;  // the same all round
    } else if (first >= 0 && last <= 90) {
        if (h > 180) h = 360 - h;  // a quadrant mirrored into all four
        if (h > 90) h = 180 - h;
    } else if (first >= 0 && last <= 180) {
        if (h > 180) h = 360 - h;  // one half mirrored
    } else if (first >= 90 && last <= 270) {
        if (h < 90) h = 180 - h;  // the half from 90 to 270 mirrored
        if (h > 270) h = 540 - h;
    }
    // Angles in a gap at the end of the table take the last column: with 0 to 80 covered, 85 is
    // read as 80.
    h = std::clamp(h, first, last);
    size_t vi, hi;
    double vt, ht;
    // Vertical angles outside the table give no light, rather than the value at its edge.
    if (!Locate(vertical, v, &vi, &vt) || !Locate(horizontal, h, &hi, &ht)) return 0;
    const size_t nv = vertical.size();
    auto at = [&](size_t hk, size_t vk) {
        // With one angle in a direction the upper neighbour does not exist. Its weight is 0, but
        // it is still read, so the index must stay inside the table.
        hk = std::min(hk, horizontal.size() - 1);
        vk = std::min(vk, nv - 1);
        return candela[hk * nv + vk];
    };
    double a = at(hi, vi) * (1 - vt) + at(hi, vi + 1) * vt;
    double b = at(hi + 1, vi) * (1 - vt) + at(hi + 1, vi + 1) * vt;
    return a * (1 - ht) + b * ht;
}

bool ParsePhotometry(std::string_view text, Photometry* out, std::string* why)
{
    // The header: an optional format line and keyword lines, up to the tilt line.
    size_t at = 0, tilt = std::string_view::npos;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        size_t lead = line.find_first_not_of(" \t");
        if (lead != std::string_view::npos && line.substr(lead).starts_with("TILT=")) {
            tilt = at + lead + 5;
            at = end < text.size() ? end + 1 : end;
            break;
        }
        at = end < text.size() ? end + 1 : end;
    }
    if (tilt == std::string_view::npos) return Fail(why, "no TILT line");
    std::string_view tiltValue = text.substr(tilt, text.find('\n', tilt) - tilt);
    Numbers numbers(text.substr(at));
    double x;
    if (tiltValue.starts_with("INCLUDE")) {
        size_t count;
        if (!numbers.Next(&x) || !numbers.Count(kMostAngles, &count))
            return Fail(why, "bad tilt data");
        // These pairs are read only to reach the luminaire's numbers behind them; their values are
        // not kept.
        for (size_t i = 0; i < 2 * count; i++)
            if (!numbers.Next(&x)) return Fail(why, "tilt data cut short");
    }

    double lamps, lumens, multiplier, type, units, width, length, height, ballast, future, watts;
    size_t nv, nh;
    if (!numbers.Next(&lamps) || !numbers.Next(&lumens) || !numbers.Next(&multiplier) ||
        !numbers.Count(kMostAngles, &nv) || !numbers.Count(kMostAngles, &nh) ||
        !numbers.Next(&type) || !numbers.Next(&units) || !numbers.Next(&width) ||
        !numbers.Next(&length) || !numbers.Next(&height) || !numbers.Next(&ballast) ||
        !numbers.Next(&future) || !numbers.Next(&watts))
        return Fail(why, "the luminaire's numbers are missing or bad");
    // Each count is at most 10000, so the product cannot overflow, and it is bounded before any
    // table is allocated.
    if (nv * nh > kMostValues) return Fail(why, "too many values");
    if (type != 1 && type != 2 && type != 3) return Fail(why, "unknown photometric type");
    if (!(multiplier > 0) || !(ballast > 0)) return Fail(why, "bad multiplier");

    // Filled on the side and moved out at the very end, so a failed parse leaves the caller's
    // object as it was.
    Photometry p;
    p.type = int(type);
    p.vertical.resize(nv);
    p.horizontal.resize(nh);
    for (double& a : p.vertical)
        if (!numbers.Next(&a) || a < -180 || a > 180) return Fail(why, "bad vertical angle");
    for (double& a : p.horizontal)
        if (!numbers.Next(&a) || a < -180 || a > 360) return Fail(why, "bad horizontal angle");
    if (!Ascending(p.vertical) || !Ascending(p.horizontal))
        return Fail(why, "angles not ascending");
    p.candela.resize(nv * nh);
    const double scale = multiplier * ballast;
    // Values come one horizontal angle after another, with nv values each, the layout Candela
    // indexes as hk * nv + vk. The scale goes in here, so the peak and later lookups are already
    // scaled.
    for (double& c : p.candela) {
        if (!numbers.Next(&c) || c < 0) return Fail(why, "bad candela value");
        c *= scale;
        p.peak = std::max(p.peak, c);
    }
    *out = std::move(p);
    return true;
}

std::shared_ptr<const Photometry> ReadPhotometry(const std::string& path)
{
    if (path.empty()) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    std::string text;
    char block[16384];
    size_t n;
    // Reading stops soon after the limit is passed, so a huge file is not loaded whole just to be
    // refused below.
    while ((n = std::fread(block, 1, sizeof block, f)) > 0 && text.size() <= kLargestFile)
        text.append(block, n);
    // A read error ends the loop just as the end of the file does, so it must be asked for before
    // closing, or a cut-off text would be parsed.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || text.size() > kLargestFile) return nullptr;
    auto p = std::make_shared<Photometry>();
    if (!ParsePhotometry(text, p.get(), nullptr)) return nullptr;
    return p;
}

}  // namespace lads
