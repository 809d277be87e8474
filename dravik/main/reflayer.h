// The deferred drawing order of straight runs of 2.5D sections: the series' sections queue
// themselves in place of renumbering at once, and after each command every queued run is
// renumbered once from its start.
#pragma once

#include <functional>

struct Snapper;

// Adds the object to the pending set unless it is there.
void DravikQueueRefLayer2(Snapper* obj);
// Makes the pending set and registers the flush with the update step that ends every command.
void DravikInitRefLayer2Queue();
// Renumbers each run of the pending objects once (DravikMirrorRefClass's updateRefLayer2) and
// empties the set.
void DravikFlushRefLayer2Queue();
// Objects waiting (the tests' view of the set).
int DravikCountRefLayer2Queue();
// Runs a step that changes no drawing order (a cabinet's door opened or shut): what it queues
// that was not waiting before is taken off the queue again, so that its runs are neither
// renumbered nor drawn again whole after the command.
void DravikWithoutReordering(const std::function<void()>& step);
