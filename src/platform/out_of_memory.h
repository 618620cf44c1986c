// Memory that runs out ends the game with one line on stderr and exit code 1,
// from whichever thread finds it out.
#pragma once

namespace tq::platform {

// Writes "TQ-316 SPEED: out of memory" and ends the process with exit code 1,
// without running destructors or exit handlers (another thread may still be
// drawing); a second thread that comes here waits for the first to end it.
[[noreturn]] void EndForOutOfMemory();

// Writes "TQ-316 SPEED: cannot start a thread" and ends the process with exit
// code 1, in the same way: the system refused a thread for another reason
// than memory (a limit on the number of a user's threads, `ulimit -u`).
[[noreturn]] void EndForNoThread();

// From now on an exception that nothing catches, on any thread, ends the
// process as EndForOutOfMemory does when it says that memory ran out
// (std::bad_alloc, or a thread or lock the system had no room to make), as
// EndForNoThread does for a thread refused while there was room for its
// stack, and as before (an abort) otherwise. Pictures and files that do not
// fit are still refused where they are loaded: only what nothing handles ends
// here.
void EndForOutOfMemoryWhenUncaught();

// For a build that catches no exception (the browser's page: there a failed
// allocation aborts at once, and no exception ever reaches the handler
// above): from now on an allocation that fails writes the same line and ends
// the process through `exit` with code 1 (the platform's own exit, which also
// tells the page). Where exceptions are caught this would take the refusals
// of pictures and files that do not fit, so it is for that build alone.
void EndForOutOfMemoryOnFailedAllocation(void (*exit)(int code));

}  // namespace tq::platform
