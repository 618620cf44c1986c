// sleep_loop: a 5 ms sleep, for ever. The floor of the CPU that a program which
// wakes every 5 ms costs, as the game's play loop does between moves.
#include <chrono>
#include <thread>

int main() {
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
