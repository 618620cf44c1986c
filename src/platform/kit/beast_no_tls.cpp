// The Beast link where the build has no TLS (the Windows cross build, which has no OpenSSL): wss:// is not available.
#include "platform/kit/beast_session.h"

namespace tq::platform::beast_link {

struct TlsTrust {};

std::shared_ptr<Session> MakeTlsSession(asio::io_context&, LinkAddress, Push, std::shared_ptr<TlsTrust>&) {
  return nullptr;
}

bool BuiltWithTls() { return false; }

}  // namespace tq::platform::beast_link
