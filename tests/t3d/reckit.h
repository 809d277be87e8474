// The recording kit: an in-process stand-in for lads.dll put behind the binding's library
// lookup, so the binding's own code (loading, lazy resolution, missing entries) runs as in the
// program. Every kit function it answers writes one line "Name(arg, ...)" to the log, in call
// order; the steps of the scene modules and the drivers the tests register write theirs there
// too. It answers like a kit that works: new handles from Create, Read, Open and Expand, status
// 0 elsewhere, unless the test says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "libs/lads/lads.h"
#include "tests/support/report_capture.h"

struct RecordingKit {
    std::vector<std::string> log;
    std::map<std::string, int> lookups;  // lookups of each name by the binding
    std::set<std::string> missing;       // names the library lacks
    bool loaded = true;                  // false: the library cannot be loaded
    int releases = 0;                    // times the library was freed
    uint32_t nextHandle = 100;
    std::map<std::string, LtStatus> status;  // forced answers by function name
    std::string version = "LightWorks test kit 7.5";
    std::map<uint32_t, std::string> moduleTexts;
    std::map<uint32_t, std::string> processTexts;
    double autoNear = 0.0;
    double autoFar = 0.0;
    std::function<void(uint32_t mode)> onExecute;
    // What the binding was handed.
    LtFunc progress = nullptr;
    LtFunc interrupt = nullptr;
    LtHandle postprocessList = 0;
    LtHandle screenBuffer = 0;
    // Shaders made: class and name, and the arguments set on each (read back by LiShaderGetArg).
    struct Shader {
        uint32_t shaderClass;
        std::string name;
        std::map<std::string, LiTypedValue> args;
    };
    std::map<LtHandle, Shader> shaders;
    std::map<LtHandle, std::vector<LtHandle>> lists;  // the members of each list made
    // Texts the parameter enquiries answer (empty: the enquiry fails).
    std::string range = "[0, 180]";
    std::string hint = "degrees";
};

RecordingKit& Kit();
// The kit in the library's place (a fresh one, the binding made anew) and the default again.
void InstallRecordingKit();
void RemoveRecordingKit();
// The log lines from the first one that starts with the text on (all when none does).
std::vector<std::string> LogFrom(const std::string& start);
// Adds a line of the test's own (steps, drivers) to the log.
void Note(const std::string& line);

// Formats the way the kit's log shows values.
std::string FormatNumber(double x);

// Tests of the 3D kernel with the recording kit in place: reports recorded, the debug console
// captured, the 3D kernel's state set back, the scene modules' steps logged as "step name".
class KitTest : public ReportCapture {
protected:
    KitTest() : ReportCapture("t3d") { }
    void SetUp() override;
    void TearDown() override;
    // What the debug console showed since the test began.
    static std::string& Console();
};
