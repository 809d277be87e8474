// The random test's joins: the developer window's test buttons, the stop key of the window and
// object classes, the table of the test's operations, and the start from the command line.
#pragma once

void RegisterRandomTestCommands();
// In developer mode, a first argument "rand" queues the random test when the main loop starts;
// "seed=N" fixes its seed and "seconds=N" ends it after so many seconds; a drawing the program
// opens at its start becomes the test's own files that its loads read; "detail" logs every
// action on the console.
void StartRandomTestFromCommandLine();
