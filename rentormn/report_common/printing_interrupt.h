#pragma once
namespace rentora {

class Session;

// Called by report loops between lines: a "Q" typed during printing offers to
// quit. Quitting keeps "Q" as InterruptAnswer, clears ListedCount, closes all
// files and ejects the page; the calling report then ends. Otherwise
// InterruptAnswer is empty and printing goes on.
void printing_interrupt_check(Session& s);

// True when the last check ended the report.
bool printing_interrupted(const Session& s);

}  // namespace rentora
