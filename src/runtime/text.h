// Byte-string values and the string operations the game builds its screen from.
#pragma once

#include <string>

namespace tq {

// Every byte 0..255 may occur, code 0 included; the length says where a string ends.
using Text = std::string;

double TextLength(const Text& s);

// One byte; the code is truncated toward zero. Code 0 gives a one-byte string, not "".
Text CharString(double code);

// Positions count from 1 and are truncated toward zero. A start outside the string
// gives "", a length of 0 means the rest of the string, a longer one is clipped.
Text SubString(const Text& s, double start, double length);

Text Concat(const Text& a, const Text& b);

enum class Order { Less, Equal, Greater };

// Collated by the installed TextServices, which ignore code-0 characters: an idle
// key string (CharString(0)) therefore equals "".
Order CompareText(const Text& a, const Text& b);
bool TextEquals(const Text& a, const Text& b);

}  // namespace tq
