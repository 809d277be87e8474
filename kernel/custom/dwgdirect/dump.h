// The indented tag dumps of the exchange model: the building blocks every class writes itself
// with (class elements, lists, value elements of at most 199 characters).
#pragma once

#include <cstdint>
#include <string>

#include "kernel/custom/tagwriter.h"

class CBasic;

// The writer a dump goes to (its file, or the developer console for stdout and stderr).
using XmlDumpContext = TagWriter;

void DumpValue(XmlDumpContext* w, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// "<Class>" or "<Class name=\"...\">" on its own line; the children one level deeper.
void DumpClassOpen(XmlDumpContext* w, const CBasic* object, const char* name);
void DumpClassClose(XmlDumpContext* w, const CBasic* object);
// A list element with one attribute, e.g. " nr=\"%d\"".
void DumpListOpen(XmlDumpContext* w, const char* list, const char* attribute, int32_t count);
void DumpListClose(XmlDumpContext* w, const char* list);
const char* DumpTypeName(const CBasic* object);
// A drawing's own text (names, values) as XML character data or attribute text: & < > " and '
// as entities, so that a name such as "A&<B>" cannot break the file a dump is read from.
std::string DumpEscaped(const char* text);
