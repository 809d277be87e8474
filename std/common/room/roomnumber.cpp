// The rules of room numbers.
#include "std/common/room/roomnumber.h"

#include <algorithm>
#include <cstring>

namespace {

// Works on plain texts and integers alone, so each result depends only on the arguments. Level
// texts turn into numbers in ReadRoomNumber, where 0 means no number. The numbers found there and
// the positive alternative numbers go through one search for the smallest unused value. The other
// functions compare level texts, judge a typed alternative number, build a notice and trim input.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The parameter is unsigned because 0xA0 held in a signed char is negative and would not compare
// equal.
bool IsTrimmed(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; }

// The smallest positive number not in the list.
int32_t SmallestUnused(std::vector<int32_t> used)
{
    // Sorted order makes one pass enough, and duplicates or values below 1 simply do not match: 1,
    // 2, 2, 4 moves next to 2, then 3, where it stays.
    std::sort(used.begin(), used.end());
    int32_t next = 1;
    for (int32_t n : used)
        if (n == next) next++;
    return next;
}

}  // namespace

int32_t ReadRoomNumber(const char* text)
{
    if (!text) return 0;
    const char* p = text;
    while (IsBlank(*p)) p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    int64_t n = 0;
    // All digits are consumed even past the limit, so the end check below sees what follows them.
    // n stops growing once it exceeds 2000, hence it never passes 20009 and cannot overflow.
    for (; *p >= '0' && *p <= '9'; p++)
        if (n <= kMaxRoomNumber) n = n * 10 + (*p - '0');
    if (*p != '\0' || negative || n < 1 || n > kMaxRoomNumber) return 0;
    return static_cast<int32_t>(n);
}

int32_t NextFreeRoomNumber(const std::vector<const char*>& level3Texts)
{
    std::vector<int32_t> used;
    for (const char* text : level3Texts)
        if (int32_t n = ReadRoomNumber(text)) used.push_back(n);
    return SmallestUnused(used);
}

int32_t SameRoomLevelTexts(const char* r1, const char* r2, const char* r3, const char* t1,
                           const char* t2, const char* t3)
{
    auto same = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
    if (r1 && r2 && r3 && t1 && t2 && t3)
        return same(r1, t1) && same(r2, t2) && same(r3, t3) ? 1 : 0;
    if (r2 && r3 && t2 && t3) return same(r2, t2) && same(r3, t3) ? 1 : 0;
    return r3 && t3 && same(r3, t3) ? 1 : 0;
}

int32_t NextAltNrAmong(const std::vector<int32_t>& otherAltNrs, bool mainAsking)
{
    const bool anyMain =
        std::any_of(otherAltNrs.begin(), otherAltNrs.end(), [](int32_t a) { return a == 0; });
    // With others 0, 1 and 3 the answer is 2. With others 1 and 2 a main room that asks stays 0,
    // while any other asker gets 3.
    if (otherAltNrs.empty() || (mainAsking && !anyMain)) return 0;
    std::vector<int32_t> used;
    for (int32_t a : otherAltNrs)
        if (a > 0) used.push_back(a);
    return SmallestUnused(used);
}

AltNrCheck CheckAltNrAmong(const std::vector<int32_t>& otherAltNrs, int32_t alt)
{
    if (alt < 0) return AltNrCheck::kNegative;
    if (alt >= 1 && std::find(otherAltNrs.begin(), otherAltNrs.end(), alt) != otherAltNrs.end())
        return AltNrCheck::kCollision;
    return AltNrCheck::kAccepted;
}

std::string FormatChangeMainAltTo(const char* text, int32_t number)
{
    const std::string format = text ? text : "";
    int conversions = 0;
    bool onlyOneInt = true;
    for (size_t i = 0; i < format.size(); i++) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            i++;
            continue;
        }
        conversions++;
        // A percent sign at the very end, or before anything but d, spoils the format, so "%5d" is
        // not used as one either.
        if (i + 1 >= format.size() || format[i + 1] != 'd') onlyOneInt = false;
    }
    const std::string digits = std::to_string(number);
    if (conversions != 1 || !onlyOneInt) return format.empty() ? digits : format + " " + digits;
    std::string out;
    for (size_t i = 0; i < format.size(); i++) {
        if (format[i] != '%') {
            // Reading one past i stays in bounds: the check above lets through only texts whose
            // percent signs are all followed by d or another percent sign.
            out += format[i];
        } else if (format[i + 1] == '%') {
            out += '%';
            i++;
        } else {
            out += digits;
            i++;
        }
    }
    return out;
}

std::string TrimRoomText(const char* text)
{
    if (!text) return {};
    const char* b = text;
    while (*b && IsTrimmed(static_cast<unsigned char>(*b))) b++;
    // The end stops at b, so a text of nothing but blanks gives an empty string.
    const char* e = b + std::strlen(b);
    while (e > b && IsTrimmed(static_cast<unsigned char>(e[-1]))) e--;
    return std::string(b, e);
}
