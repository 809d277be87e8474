// Strict string reads.
#include "std/common/binstr.h"

#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"

ZR_SOURCE_NAME("std/common/binstr");

int32_t StdGetStr(std::string* text)
{
    text->clear();
    const int errors = BinErrorCount();
    int size = 200;
    char* buffer = new char[size];
    const int read = BinGetStr(&buffer, &size);
    if (read) text->assign(buffer);
    delete[] buffer;
    if (!read) IOSignalException("StringExpected", kZrSourceName, __LINE__);
    return read && BinErrorCount() == errors ? 1 : 0;
}

int32_t StdGetStrList(std::vector<std::string>* lines)
{
    lines->clear();
    const int32_t count = BinGetInt();
    // Every string value takes at least its tag and its terminator.
    const long left = BinFileLength() - BinTell();
    if (count < 0 || (left >= 0 && count > left / 2)) {
        IOSignalException("StringCountBeyondEnd", kZrSourceName, __LINE__);
        return 0;
    }
    std::string text;
    for (int32_t i = 0; i < count; i++) {
        if (!StdGetStr(&text)) return 0;
        lines->push_back(text);
    }
    return 1;
}

void StdPutStrList(const std::vector<std::string>& lines)
{
    BinPutInt(static_cast<int32_t>(lines.size()));
    for (const std::string& line : lines) BinPutStr(line.c_str());
}
