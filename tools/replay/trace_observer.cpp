// Writes the replay trace: one line per screen event and beep, in order.
#include "replay/trace_observer.h"

namespace tq::replay {

void TraceObserver::onClear() {
  if (started_) out_ << elapsed() << " clear\n";
}

void TraceObserver::onScroll() {
  if (started_) out_ << elapsed() << " scroll\n";
}

void TraceObserver::onPut(int column, int row, std::uint8_t code) {
  if (started_) out_ << elapsed() << " put " << column << ' ' << row << ' ' << int{code} << '\n';
}

void TraceObserver::onBeep(int tone) {
  if (started_) out_ << elapsed() << " beep " << tone << '\n';
}

}  // namespace tq::replay
