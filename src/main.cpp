// The game's entry: the linked backend's platform, and the game thread's life on it.
#include "game/program.h"

int main() { tq::RunProgram(tq::platform::ThePlatform()); }
