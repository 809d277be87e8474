// Starting programs and documents; their failures go to the error log as one line.
#pragma once

#include <cstdint>

int ZrWinExec(const char* commandLine, int maximised);
int ZrShellOpen(const char* file, int* code);
const char* ZrShellExecuteErrorText(int code);
void ZrReportShellExecuteError(const char* text, int code);
void ZrRaiseException(uint32_t code);
