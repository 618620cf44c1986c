// The fuzzers' property check: a violated property stops the run where libFuzzer sees it.
#pragma once

namespace tq::fuzz {

// A trap rather than an exception or assert: it survives NDEBUG, needs no
// handler, and libFuzzer (or the corpus replay) reports it as a crash.
inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace tq::fuzz
