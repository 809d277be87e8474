// Strict reads of the string values in the standard package's drawing-file blocks: a value that
// is no string, or a count beyond the bytes left, is signalled into the binary stream, so that
// the block's reader fails and nothing is read misaligned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 1 and the text, or 0 with "StringExpected" signalled (the text is then empty).
int32_t StdGetStr(std::string* text);
// A count, then that many strings; 0 (and a signal) when one is missing.
int32_t StdGetStrList(std::vector<std::string>* lines);
// The same form written: the count, then each string.
void StdPutStrList(const std::vector<std::string>& lines);
