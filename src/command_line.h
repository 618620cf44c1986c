// What the game does with its command line: --help and --version, nothing else.
#pragma once

#include <optional>

namespace tq {

// Handles --help and --version (printing to stdout) and returns the exit code;
// nullopt for any other command line, which the game ignores.
std::optional<int> HandleCommandLine(int argc, char** argv);

}  // namespace tq
