// The indented tag dumps of the exchange model (see dump.h).
#include "kernel/custom/dwgdirect/dump.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/custom/dwgdirect/symref.h"

namespace {

// Formats into a buffer of 200 characters; a longer text is cut and noted.
void Format(char* buffer, const char* format, va_list args)
{
    // vsnprintf returns the length the whole text would have had: for 250 characters n is 250,
    // while the buffer holds the first 199 and the terminator. That is why 200 already counts as
    // cut.
    const int n = vsnprintf(buffer, 200, format, args);
    if (n >= 200) zprintf("mSafeSPrintf: buffer overwrite, size %d written '%s'\n", 200, buffer);
}

}  // namespace

std::string DumpEscaped(const char* text)
{
    std::string out;
    // One pass over the source, so the ampersand of an entity just written is not escaped again.
    // Null gives an empty string.
    for (const char* c = text ? text : ""; *c; ++c) {
        switch (*c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += *c;
        }
    }
    return out;
}

const char* DumpTypeName(const CBasic* object)
{
    const char* n = GetTypeName(object);
    return n ? n : "unknown";
}

void DumpValue(XmlDumpContext* w, const char* name, const char* format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    // The text is formatted and cut first and escaped afterwards, so the cut at 199 characters
    // cannot fall inside an entity.
    Format(text, format, args);
    va_end(args);
    if (!*text) {
        TagEmpty(w, name);
    } else {
        TagOpen(w, name);
        TagPrintf(w, "%s", DumpEscaped(text).c_str());
        TagPrintf(w, "</%s>", name);
    }
    TagNewline(w);
}

void DumpClassOpen(XmlDumpContext* w, const CBasic* object, const char* name)
{
    // Whole, never cut: a cut could end inside an entity and break the file.
    const std::string attribute = name ? " name=\"" + DumpEscaped(name) + "\"" : "";
    TagIndent(w);
    TagPrintf(w, "<%s%s>", DumpTypeName(object), attribute.c_str());
    TagNewline(w);
    TagIndentMore(w);
}

void DumpClassClose(XmlDumpContext* w, const CBasic* object)
{
    // The indent goes back before the closing tag, to line it up with the opening one. Calls must
    // pair with DumpClassOpen on the same object, or names and depth no longer match.
    TagIndentLess(w);
    TagClose(w, DumpTypeName(object));
    TagNewline(w);
}

void DumpListOpen(XmlDumpContext* w, const char* list, const char* attribute, int32_t count)
{
    char text[64];
    // The attribute is itself the printf format and takes the count: " size=\"%d\"" with 3 gives
    // size="3". Text beyond 63 characters is cut.
    snprintf(text, sizeof text, attribute, count);
    TagIndent(w);
    TagPrintf(w, "<%s%s>", list, text);
    TagNewline(w);
    TagIndentMore(w);
}

void DumpListClose(XmlDumpContext* w, const char* list)
{
    TagIndentLess(w);
    TagClose(w, list);
    TagNewline(w);
}
