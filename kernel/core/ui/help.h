// Help documents: one folder per resource language plus "default"; the document of the current
// language is opened with its associated program, else the default language's, else the user is
// told which paths were tried.
#pragma once

void ShowHelpFile(const char* folder, const char* fileName);
