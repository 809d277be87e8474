// A stand-in for the outside ACIS converter, for the tests: "zrsat IN.sat OUT.3d" reads the SAT
// text and writes a Viz3I cube of 1 m (1000 units) into OUT, exit code 0. Words in the text steer
// it: "HANG" never ends, "FAIL" ends with 7 and writes nothing, "EMPTY" writes an empty file. With
// ZRSAT_LOG set, each run appends the arguments it got to that file, one a line, for the tests.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const char* log = std::getenv("ZRSAT_LOG")) {
        std::ofstream args(log, std::ios::binary | std::ios::app);
        for (int i = 1; i < argc; ++i) args << argv[i] << "\n";
    }
    if (text.find("HANG") != std::string::npos)
        for (;;) Sleep(1000);
    if (text.find("FAIL") != std::string::npos) return 7;
    std::ofstream out(argv[2], std::ios::binary);
    if (text.find("EMPTY") != std::string::npos) return 0;
    out << "(Mesh \"body\" 6 8\n  (4 4 4 4 4 4)\n"
           "  (0 3 2 1 4 5 6 7 0 1 5 4 2 3 7 6 1 2 6 5 0 4 7 3)\n  (";
    for (int i = 0; i < 8; ++i)
        out << "(" << (i & 1 ? 1000 : 0) << " " << ((i >> 1) & 1 ? 1000 : 0) << " "
            << (i >> 2 ? 1000 : 0) << ")\n   ";
    out << ")\n  (";
    for (int i = 0; i < 8; ++i)
        out << "(" << (i & 1 ? 577 : -577) << " " << ((i >> 1) & 1 ? 577 : -577) << " "
            << (i >> 2 ? 577 : -577) << ")\n   ";
    out << ")\n)\n";
    return 0;
}
