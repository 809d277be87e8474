// Compiled help (.chm) shown by the system's viewer inside the program, owned by the top window
// the user works in: it stays in front of that window as the system's help windows do, and asked
// for again, the one viewer comes to the front instead of a second one opening.
#pragma once

// 1 when the viewer shows the document; 0 when the system has no viewer to give or the viewer
// would not open it.
int ZrShowCompiledHelp(const char* path);
