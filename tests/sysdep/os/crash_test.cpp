// The crash guard's table of exception descriptions.
#include <gtest/gtest.h>

#include "kernel/basic/crash.h"

TEST(Crash, ExceptionCodesAreDescribed)
{
    const struct {
        uint32_t code;
        int known;
        const char* text;
    } cases[] = {
        {0x80000003, 1, "Break point"},
        {0xC0000005, 1, "Access violation"},
        {0xC000008E, 1, "Floating point division by zero"},
        {0xC0000094, 1, "Integer division by zero"},
        {0xC00000FD, 1, "Thread used up its stack"},
        {0xC0000001, 0, "Unhandled Exception"},
        {0, 0, "Unhandled Exception"},
    };
    for (const auto& c : cases) {
        char text[100] = "";
        EXPECT_EQ(DescribeException(text, c.code), c.known) << std::hex << c.code;
        EXPECT_STREQ(text, c.text);
    }
}
