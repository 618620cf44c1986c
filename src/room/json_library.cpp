// Boost.JSON's compiled part, built into tq_room once (header-only use): whatever links the room has it, so nothing else may compile it too.
#include <boost/json/src.hpp>
