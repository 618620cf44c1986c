// File descriptors that run out end the game with one line on stderr and exit code 1.
#pragma once

#include <cerrno>

namespace tq::platform {

// The descriptors a start of the desktop game needs at most at once: the
// three standard ones, two connections to the display (and one of the game's
// own while it asks the display), the pictures' folder and one of its files,
// and a sound server's few, with some to spare.
inline constexpr int kDescriptorsNeeded = 16;

// An open that failed this way found every descriptor taken.
inline bool DescriptorsRanOut(int error) { return error == EMFILE || error == ENFILE; }

// Writes "TQ-316 SPEED: out of file descriptors (ulimit -n N; the game needs
// 16)" and ends the process with exit code 1, without running destructors or
// exit handlers; a second thread that comes here waits for the first.
[[noreturn]] void EndForNoDescriptors();

// At the start: a soft limit below kDescriptorsNeeded is raised as far as the
// hard limit lets it; still below, the game ends as EndForNoDescriptors does
// (rather than failing later in ways that say nothing of it: no pictures
// found, no window, a display that seems not to be there).
void EndUnlessDescriptorsForTheGame();

}  // namespace tq::platform
