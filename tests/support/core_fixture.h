// Every test of the error reporter, modes and queues runs with its own temporary user-data
// folder, a fixed run mode and the error dialog answered by a script, the way a user would
// click: each dialog takes the next answer (a label index 1-3, or 0 to close the box).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tests/support/report_capture.h"

struct ShownNotice {
    std::string caption;
    std::string text;
    int32_t icon;
    std::vector<std::string> labels;
};

class CoreTest : public ReportCapture {
protected:
    CoreTest() : ReportCapture("core", &Answer) { }

    void SetUp() override
    {
        Shown().clear();
        Answers().clear();
        ReportCapture::SetUp();
    }

    static std::vector<ShownNotice>& Shown()
    {
        static std::vector<ShownNotice> shown;
        return shown;
    }
    static std::deque<int>& Answers()
    {
        static std::deque<int> answers;
        return answers;
    }
    static void Script(std::initializer_list<int> answers) { Answers().assign(answers); }

    std::string Dir() const { return dirText(); }
    std::string PathOf(const char* name) const { return (dir() / name).string(); }
    std::string ReadFile(const char* name) const { return ReadBytes(dir() / name); }
    void WriteFile(const char* name, const std::string& bytes) const
    {
        WriteBytes(dir() / name, bytes);
    }
    bool Exists(const char* name) const { return std::filesystem::exists(dir() / name); }

private:
    // Without a scripted answer the user quits the dialog.
    static const char* Answer(const char*, const char* caption, const char* text, int32_t icon,
                              int32_t, const char* label1, const char* label2, const char* label3)
    {
        ShownNotice notice {caption ? caption : "", text ? text : "", icon, {}};
        const char* labels[3] = {label1, label2, label3};
        for (const char* label : labels)
            if (label) notice.labels.push_back(label);
        Shown().push_back(notice);
        int pick = 1;
        if (!Answers().empty()) {
            pick = Answers().front();
            Answers().pop_front();
        }
        return pick >= 1 && pick <= 3 ? labels[pick - 1] : nullptr;
    }
};
