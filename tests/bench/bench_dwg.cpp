// The DWG/DXF codec's speed: a 10 MB DXF of 60,000 entities (lines, arcs, bulged LWPOLYLINEs,
// texts on 20 layers) read by the codec and, in the same run, by ezdxf's readfile (Debian's
// python3, started as a Unix program from Wine): the codec's target is a fifth of ezdxf's time.
// A DWG 2000 of 10,000 entities loaded and saved, each within 100 ms; the same as DWG 2004 within
// 150 ms, and its pages unpacked at 200 MB/s or more; the same as DWG 2007 within 150 ms, and as
// DWG of Release 12 within 100 ms. The
// drawing program's largest DWG 2007 sample loaded within 50 ms and its container (coded pages,
// the 2007 variant) read at 100 MB/s. A DXF of 25,000 to 100,000 blocks, each inserted once, read
// in time that grows with the number of blocks.
#include "libs/dwg/crthost.h"
#include "libs/dwg/dwg2004.h"
#include "libs/dwg/dwg2007.h"
#include "libs/dwg/toolkit.h"
#include "tests/bench/bench.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace dwg;

Drawing* Make(int entities)
{
    Drawing* d = CreateDrawing(Version::AC1015);
    Handle layers[20];
    for (int i = 0; i < 20; i++) {
        Layer l;
        l.name = ("Layer" + std::to_string(i)).c_str();
        l.color = int16_t(1 + i % 7);
        layers[i] = AddLayer(d, l);
    }
    for (int i = 0; i < entities; i++) {
        double x = (i % 300) * 10.125 + 0.001 * (i % 97), y = (i / 300) * 7.875;
        Entity e;
        switch (i % 4) {
        case 0:
            e = MakeEntity(Kind::Line);
            e.As<LineData>().start = {x, y, 0};
            e.As<LineData>().end = {x + 5.5, y + 3.25, 0};
            break;
        case 1:
            e = MakeEntity(Kind::Arc);
            e.As<ArcData>().centre = {x, y, 0};
            e.As<ArcData>().radius = 2.5 + (i % 7);
            e.As<ArcData>().startAngle = 0.25;
            e.As<ArcData>().endAngle = 2.75;
            break;
        case 2: {
            e = MakeEntity(Kind::LwPolyline);
            LwPolylineData& p = e.As<LwPolylineData>();
            for (int k = 0; k < 3; k++)
                p.vertices.push_back({x + k * 1.5, y + (k % 2) * 2.0, 0, 0, k % 2 ? 0.4 : 0});
            break;
        }
        default:
            e = MakeEntity(Kind::Text);
            e.As<TextData>().insertion = {x, y, 0};
            e.As<TextData>().height = 2.5;
            e.As<TextData>().text = ("Shelf " + std::to_string(i)).c_str();
            break;
        }
        e.header.layer = layers[i % 20];
        AddEntity(d, 0, e);
    }
    return d;
}

double ReadFileMs(const std::string& path)
{
    std::ifstream f(path);
    double v = -1;
    f >> v;
    return v;
}

}  // namespace

int main()
{
    char folder[64];
    snprintf(folder, sizeof folder, "/tmp/dravik-bench-dwg-%lu", GetCurrentProcessId());
    std::string unix(folder), win = "Z:" + unix;
    for (char& c : win)
        if (c == '/') c = '\\';
    CreateDirectoryA(win.c_str(), nullptr);
    std::string dxf = win + "\\big.dxf", dwgPath = win + "\\ten.dwg", result = win + "\\ezdxf.txt";
    int failed = 0;

    Drawing* big = Make(60000);
    if (!SaveDrawing(big, dxf.c_str(), FileKind::Dxf, Version::AC1015)) {
        std::printf("cannot write %s: %s\n", dxf.c_str(), LastErrorText());
        return 1;
    }
    CloseDrawing(big);
    WIN32_FILE_ATTRIBUTE_DATA attr;
    GetFileAttributesExA(dxf.c_str(), GetFileExInfoStandard, &attr);
    std::printf("the DXF: %.1f MB\n", attr.nFileSizeLow / 1e6);

    // ezdxf reads the file, timed by itself.
    std::string cmd = "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.perf_counter(); "
                      "ezdxf.readfile(sys.argv[1]); open(sys.argv[2], "
                      "'w').write(str((time.perf_counter() - t) * 1000))\" " +
                      unix + "/big.dxf " + unix + "/ezdxf.txt";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    double ezdxf = -1;
    if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        WaitForSingleObject(pi.hProcess, 300000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        for (int i = 0; i < 100 && ezdxf < 0; i++) {
            ezdxf = ReadFileMs(result);
            if (ezdxf < 0) Sleep(100);
        }
    }
    if (ezdxf < 0) {
        std::printf("ezdxf did not read the file (python3-ezdxf, tools/setup.sh)\n");
        failed = 1;
    } else {
        std::printf("%-60s %9.3f ms\n", "ezdxf readfile of the 10 MB DXF", ezdxf);
        // The codec's read of it, and of the same drawing of twice and four times as many
        // entities (written untimed before their rung).
        auto dxfOf = [&](int n) {
            return n == 60000 ? dxf : win + "\\big" + std::to_string(n) + ".dxf";
        };
        bench::LadderByRung(
            "codec read of the 10 MB DXF (a fifth of ezdxf's)", 60000, 3, ezdxf / 5,
            [&](int n) {
                Drawing* d = OpenDrawing(dxfOf(n).c_str());
                if (!d) failed = 1;
                CloseDrawing(d);
            },
            [&](int n) {
                if (n == 60000) return;
                Drawing* more = Make(n);
                if (!SaveDrawing(more, dxfOf(n).c_str(), FileKind::Dxf, Version::AC1015))
                    failed = 1;
                CloseDrawing(more);
            });
        for (int n : {120000, 240000}) DeleteFileA(dxfOf(n).c_str());
    }

    // Each version's save and load of 10,000 entities, on the size ladder: a drawing of n
    // entities saved once untimed before its loads. Release 12 writes each light polyline as a
    // POLYLINE with its three VERTEX entities and a SEQEND: 2 n records.
    struct Form {
        Version version;
        const char* save;
        const char* load;
        double target;
        size_t records;  // per entity, times 4
    };
    const Form forms[] = {
        {Version::AC1015, "DWG 2000 of 10,000 entities: save", "DWG 2000 of 10,000 entities: load",
         100, 4},
        {Version::AC1018, "DWG 2004 of 10,000 entities: save", "DWG 2004 of 10,000 entities: load",
         150, 4},
        {Version::AC1021, "DWG 2007 of 10,000 entities: save", "DWG 2007 of 10,000 entities: load",
         150, 4},
        {Version::AC1009, "DWG of Release 12 of 10,000 entities: save",
         "DWG of Release 12 of 10,000 entities: load", 100, 8},
    };
    Vec<uint8_t> bytes04, bytes07w;
    for (const Form& form : forms) {
        // The drawings of the ladder, each saved once to a file of its own for the loads.
        std::map<int, Drawing*> made;
        auto fileOf = [&](int n) { return dwgPath + "." + std::to_string(n); };
        for (int n : {10000, 20000, 40000}) {
            made[n] = Make(n);
            if (!SaveDrawing(made[n], fileOf(n).c_str(), FileKind::Dwg, form.version)) failed = 1;
        }
        const bool paged = form.version == Version::AC1018 || form.version == Version::AC1021;
        bench::Ladder(form.save, 10000, 5, form.target, [&](int n) {
            if (!SaveDrawing(made[n], dwgPath.c_str(), FileKind::Dwg, form.version)) failed = 1;
        });
        bench::Ladder(form.load, 10000, 5, form.target, [&](int n) {
            Drawing* d = OpenDrawing(fileOf(n).c_str());
            if (!d || d->blocks[0].entities.size() != size_t(n) * form.records / 4 ||
                (paged && d->recovered) ||
                (form.version == Version::AC1009 && d->version != form.version))
                failed = 1;
            CloseDrawing(d);
        });
        if (form.version == Version::AC1018 &&
            !SaveDrawingBytes(made[10000], &bytes04, FileKind::Dwg, form.version))
            failed = 1;
        if (form.version == Version::AC1021) {
            if (!SaveDrawingBytes(made[10000], &bytes07w, FileKind::Dwg, form.version)) failed = 1;
            std::printf("the DWG 2007 of 10,000 entities: %.2f MB\n", bytes07w.size() / 1e6);
        }
        for (auto& [n, d] : made) {
            CloseDrawing(d);
            DeleteFileA(fileOf(n).c_str());
        }
    }
    // The 2004 pages' unpacking alone: the container read, every page's checksum and stream.
    size_t unpacked = 0;
    double unpack = bench::Median(5, [&](int) {
        detail::Container2004 c;
        detail::ReadContainer2004(bytes04.data(), bytes04.size(), c);
        unpacked = 0;
        for (const detail::Section2004& sec : c.sections) unpacked += sec.data.size();
    });
    std::printf("the DWG 2004: %.2f MB, its sections %.2f MB\n", bytes04.size() / 1e6,
                unpacked / 1e6);
    bench::Report("DWG 2004 pages unpacked (200 MB/s)", unpack, unpacked / 200e6 * 1000);

    // 2007: a sample of the drawing program.
    std::string sample07 = std::string(ZR_DWG_SAMPLES) + "/2007-Leader.dwg";
    std::ifstream in07(sample07, std::ios::binary);
    std::string bytes07((std::istreambuf_iterator<char>(in07)), std::istreambuf_iterator<char>());
    if (bytes07.empty()) failed = 1;
    double load07 = bench::Median(5, [&](int) {
        Drawing* d = OpenDrawing(sample07.c_str());
        if (!d || d->recovered || d->blocks[0].entities.empty()) failed = 1;
        CloseDrawing(d);
    });
    bench::Report("DWG 2007 sample (Leader): load", load07, 50);
    size_t unpacked07 = 0;
    double unpack07 = bench::Median(5, [&](int) {
        detail::Container2004 c;
        detail::ReadContainer2007(reinterpret_cast<const uint8_t*>(bytes07.data()), bytes07.size(),
                                  c);
        unpacked07 = 0;
        for (const detail::Section2004& sec : c.sections) unpacked07 += sec.data.size();
    });
    std::printf("the DWG 2007 sample: %.2f MB, its sections %.2f MB\n", bytes07.size() / 1e6,
                unpacked07 / 1e6);
    bench::Report("DWG 2007 container read (100 MB/s)", unpack07, unpacked07 / 100e6 * 1000);

    // Architectural drawings hold tens of thousands of anonymous blocks.
    const std::string blocks = win + "\\blocks.dxf";
    bench::Ladder("DXF of 25,000 blocks, each inserted once: read", 25000, 3, 400, [&](int n) {
        static int written = 0;
        if (written != n) {
            std::string text = "0\nSECTION\n2\nBLOCKS\n";
            for (int i = 0; i < n; i++)
                text += "0\nBLOCK\n8\n0\n2\n*U" + std::to_string(i) +
                        "\n70\n1\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n2"
                        "1\n1\n31\n0"
                        "\n0\nENDBLK\n8\n0\n";
            text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
            for (int i = 0; i < n; i++)
                text += "0\nINSERT\n8\n0\n2\n*U" + std::to_string(i) + "\n10\n" +
                        std::to_string(i) + "\n20\n0\n30\n0\n";
            text += "0\nENDSEC\n0\nEOF\n";
            std::ofstream(blocks, std::ios::binary) << text;
            written = n;
        }
        Drawing* d = OpenDrawing(blocks.c_str());
        if (!d || d->blocks.size() < size_t(n) + 2) failed = 1;
        CloseDrawing(d);
    });

    DeleteFileA(blocks.c_str());
    DeleteFileA(dxf.c_str());
    DeleteFileA(dwgPath.c_str());
    DeleteFileA(result.c_str());
    RemoveDirectoryA(win.c_str());
    return failed;
}
