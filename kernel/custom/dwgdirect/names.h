// The exchange model under the names its users spell differently: a counted reference by handle
// is a CSymRef, an entity's tag dump is its Dump into an XmlDumpContext.
#pragma once

#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/symref.h"

using CSymRef = DwgHandleRef;
