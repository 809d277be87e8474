// The Windows part of the tests' precompiled header (cmake/ZrTargets.cmake), which every test
// file gets whether it includes <windows.h> or not.
#pragma once

#include <windows.h>

// The kernel's property lists and files have their own GetProp, RemoveProp and CopyFile, which
// <windows.h> would turn into its A entries; tests that want the Win32 calls name them so.
#undef GetProp
#undef RemoveProp
#undef CopyFile
// <windows.h> also makes near and far empty words, which names in tests would lose.
#undef near
#undef far
