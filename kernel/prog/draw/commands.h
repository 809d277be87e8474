// The program's joins of the drawing UI's commands: the main menus' items, the drawing canvas's
// context menu and keys, and the routes of the file commands to the popups and pictures that sit
// above them. Called once at start-up, before the main window is built.
#pragma once

void RegisterProgramCommands();
