// Copying a resource file as another language ("CopyFileAsLang"): the texts of one language of a
// file from elsewhere (another installation or country) come into one of the editor's files as
// the texts of another language, through the import of differences, which asks about texts
// that differ from the current ones.
#pragma once

void OpenCopyFileAsLang();
