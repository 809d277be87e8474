// The toolbox joins of the program: the toolbox model, the toolbox pages, the page entries and
// the toolbox's controls reach each other and the main window through these registrations.
#pragma once

// Registers the toolbox's services and hooks (called by RegisterProgramCommands).
void RegisterToolboxJoins();
// Makes the package's page the one shown in the toolbox window, building it when needed. A
// package without a toolbox, or one that made no page, shows none and says nothing; a name no
// package has is reported.
void ShowPkgToolbox(const char* pkg);
// The page of the toolbox model's active tool, when it names one (start-up, after the packages).
void ShowActiveToolbox();
