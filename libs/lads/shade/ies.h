// Photometric files in the IES LM-63 text form (the 1986, 1991, 1995 and 2002 variants), which the
// "goniometric" light reads whatever its file's extension: the candela values over the vertical
// and horizontal angles, with the symmetries the horizontal angles imply. Tilt data (TILT=INCLUDE)
// is read past and not applied; a tilt file named by TILT=<file> is not read. Types A and B are
// read, but their angles are taken as type C's (vertical from the aim, horizontal round it).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lads {

struct Photometry {
    int type = 1;                  // 1 type C, 2 type B, 3 type A
    std::vector<double> vertical;  // degrees, ascending
    std::vector<double> horizontal;
    std::vector<double> candela;  // horizontal-major: candela[h * vertical.size() + v]
    double peak = 0;              // the largest value

    // Candelas in the direction `vertical` degrees from the aim (0 straight along it, 180
    // straight back) and `horizontal` degrees round it from the zero direction.
    double Candela(double vertical, double horizontal) const;
};

// Parses the text; false with a reason for anything that is not a whole, sound file.
bool ParsePhotometry(std::string_view text, Photometry* out, std::string* why);
// Reads and parses the file (at most 4 MB); null when it cannot be read or is not sound.
std::shared_ptr<const Photometry> ReadPhotometry(const std::string& path);

}  // namespace lads
