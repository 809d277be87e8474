// Reports and log lines that add the system's last-error text.
#pragma once

#include <cstdarg>
#include <string>

void ZrClearLastError();
std::string ZrFormatLastError(const char* format, va_list args);
void ZrReportLastError(const char* format, ...);
void ZrLogLastError(const char* format, ...);
