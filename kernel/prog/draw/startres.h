// The program's own resource texts at start-up.
#pragma once

// Chooses the resource language of the preferences ("Language" of "ZR", "default" when empty),
// declares the root, "ZR" and "ZRMain" resource packages and loads the kernel's text files. The
// language comes first: texts loaded while no language is chosen go to a table of their own that
// is no longer read once the preferences choose one.
void LoadProgramResources();
