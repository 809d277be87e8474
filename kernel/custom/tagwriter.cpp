/*
 * Writes indented tags and text to a file or, for stdout and stderr, to the console. All output
 * passes through TagPrintf, while the indent count in the writer decides how many tabs go before a
 * tag. The autoload log keeps one global writer and one text file between StartAutoLoadLog and
 * StopAutoLoadLog, and AutoLoadLog sends each message to whichever of the two is set.
 */
#include "kernel/custom/tagwriter.h"

#include <cstdarg>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"

namespace {

int32_t gAutoLoadActive = 0;
FILE* gAutoLoadText = nullptr;
TagWriter gAutoLoadXml = {nullptr, 0};

}  // namespace

// Resets only the indent; the file is left for the caller to set.
TagWriter* InitTagWriter(TagWriter* writer)
{
    writer->indent = 0;
    return writer;
}

void TagPrintf(TagWriter* writer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (writer->file == stdout || writer->file == stderr) {
        zprintf("%s", ZrVFormat(format, args).c_str());
    } else if (writer->file) {
        // A writer with a null file drops the output silently.
        vfprintf(writer->file, format, args);
    }
    va_end(args);
}

void TagIndent(TagWriter* writer)
{
    // One tab a level: an indent of 2 writes two tabs, zero or less writes none.
    for (int32_t i = 0; i < writer->indent; ++i) TagPrintf(writer, "%c", 9);
}

void TagOpen(TagWriter* writer, const char* name)
{
    TagIndent(writer);
    TagPrintf(writer, "<%s>", name);
}

void TagClose(TagWriter* writer, const char* name)
{
    TagIndent(writer);
    TagPrintf(writer, "</%s>", name);
}

void TagEmpty(TagWriter* writer, const char* name)
{
    TagIndent(writer);
    TagPrintf(writer, "<%s />", name);
}

void TagNewline(TagWriter* writer) { TagPrintf(writer, "%c", 10); }
void TagIndentMore(TagWriter* writer) { writer->indent++; }
void TagIndentLess(TagWriter* writer) { writer->indent--; }

void StartAutoLoadLog(FILE* textLog, FILE* xmlLog)
{
    gAutoLoadText = textLog;
    // The indent goes back to zero, so depth left over from an earlier log does not carry on.
    InitTagWriter(&gAutoLoadXml)->file = xmlLog;
    gAutoLoadActive = 1;
}

void StopAutoLoadLog()
{
    gAutoLoadActive = 0;
    gAutoLoadText = nullptr;
    // The files are only forgotten here, not closed.
    gAutoLoadXml.file = nullptr;
}

int32_t IsAutoLoadLogging() { return gAutoLoadActive; }

TagWriter* AutoLoadXmlWriter() { return &gAutoLoadXml; }

// Any non-zero line ends the message with a newline in both logs. With element "note" and text
// "ok" at indent 0, the XML log gets <note>ok</note>.
void AutoLoadLog(const char* text, int32_t line, const char* element)
{
    if (!gAutoLoadActive) return;
    if (gAutoLoadText) {
        fprintf(gAutoLoadText, "%s", text);
        if (line) fputc('\n', gAutoLoadText);
    }
    if (gAutoLoadXml.file) {
        TagOpen(&gAutoLoadXml, element);
        TagIndentMore(&gAutoLoadXml);
        TagPrintf(&gAutoLoadXml, "%s", text);
        TagIndentLess(&gAutoLoadXml);
        TagClose(&gAutoLoadXml, element);
        if (line) TagNewline(&gAutoLoadXml);
    }
}
