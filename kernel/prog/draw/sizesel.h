// The joins of the size-select entries: the selection classes' grid slots, the rebuild of a
// size-select entry in a toolbox refresh, and the progress window that holds a refresh back.
#pragma once

// Called by RegisterProgramCommands after the toolbox joins.
void RegisterSizeSelectJoins();
