// Indented XML-like tags for logs and dumps, and the autoload log that the batch autoload opens
// and the notices and stream reports write into while it runs.
#pragma once

#include <cstdint>
#include <cstdio>

struct TagWriter {
    FILE* file;  // stdout or stderr: the developer console instead
    int32_t indent;
};

TagWriter* InitTagWriter(TagWriter* writer);
void TagPrintf(TagWriter* writer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void TagIndent(TagWriter* writer);
void TagOpen(TagWriter* writer, const char* name);
void TagClose(TagWriter* writer, const char* name);
void TagEmpty(TagWriter* writer, const char* name);
void TagNewline(TagWriter* writer);
void TagIndentMore(TagWriter* writer);
void TagIndentLess(TagWriter* writer);

// The autoload's logs: a text log and an XML log, either may be absent. The autoload owns the
// files; it starts logging with both (or null) and stops before it closes them.
void StartAutoLoadLog(FILE* textLog, FILE* xmlLog);
void StopAutoLoadLog();
int32_t IsAutoLoadLogging();
void AutoLoadLog(const char* text, int32_t line, const char* element);
// The XML log's writer, for the elements that enclose log lines.
TagWriter* AutoLoadXmlWriter();
