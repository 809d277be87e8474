// The program's joins of the handles' stretch marker to the heads-up display, and of the drag
// shapes to the update step. Called once by RegisterProgramCommands.
#pragma once

void RegisterHandleJoins();
