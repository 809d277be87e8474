// PSS tests: the machine set up on no device (or a test's own), run-time error texts recorded
// instead of shown, sources written into the test's own folder and compiled from there.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/print/ps.h"
#include "tests/support/report_capture.h"

class PssTest : public ReportCapture {
protected:
    PssTest() : ReportCapture("pss") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        Messages().clear();
        SetPssMessageFunction(&Record);
        InitPss(Device());
    }

    void TearDown() override
    {
        FreePss();
        PssSetStepLimit(kPssDefaultStepLimit);
        SetPssMessageFunction(nullptr);
        ReportCapture::TearDown();
    }

    virtual PixWindowRec* Device() { return nullptr; }

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

    static void Record(const char* text) { Messages().push_back(text); }

    // Writes a source file into the test's folder; answers its path.
    std::string Write(const std::string& name, const std::string& source)
    {
        std::filesystem::path path = dir() / name;
        std::ofstream out(path, std::ios::binary);
        out << source;
        return path.string();
    }

    // Compiles and runs a source; answers the run-time error texts it produced.
    std::vector<std::string> Run(const std::string& source, const std::string& name = "t.pss")
    {
        Messages().clear();
        PssCompile(Write(name, source).c_str());
        return Messages();
    }

    // The operand stack, deepest first: numbers as %.17g, strings in parentheses, symbols with a
    // slash, blocks as {}.
    static std::string Stack()
    {
        std::string out;
        for (int32_t i = 0; i < PssStackCount(); ++i) {
            const PssValue* v = PssStackAt(i);
            if (!out.empty()) out += ' ';
            char number[64];
            switch (v->kind) {
            case kPssFloat:
                std::snprintf(number, sizeof number, "%.17g", v->f);
                out += number;
                break;
            case kPssString:
                out += "(" + std::string(v->s) + ")";
                break;
            case kPssSymbolKind:
                out += "/" + std::string(v->sym->name);
                break;
            case kPssBlockKind:
                out += "{}";
                break;
            default:
                out += "?" + std::to_string(v->kind);
                break;
            }
        }
        return out;
    }

    static double TopFloat()
    {
        const PssValue* v = PssStackAt(PssStackCount() - 1);
        return v && v->kind == kPssFloat ? v->f : -12345.678;
    }

    // A path as a PSS string literal.
    static std::string Literal(const std::string& path)
    {
        char* escaped = PssEscapeString(path.c_str());
        std::string s = "(" + std::string(escaped) + ")";
        std::free(escaped);
        return s;
    }
};
