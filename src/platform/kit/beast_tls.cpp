/* wss:// for the Beast link: the TLS step of a session, over OpenSSL.
 *
 * Implements: MakeTlsSession of beast_session.h. The context trusts the
 *   system's certificates (OpenSSL's default paths: Debian's ca-certificates)
 *   and, when the environment's TQ316_CA_FILE names a PEM file, the
 *   certificates in it too (a server's own, self-made one); it speaks TLS 1.2
 *   and 1.3. Each connection checks the server's certificate chain and the
 *   server's name against it (its IP address, when the address is one), and
 *   sends the name (SNI) when it is not an address. A handshake that fails its
 *   check is reported as kLinkUntrusted, with OpenSSL's reason on stderr.
 * Limitations: no client certificates, no revocation checks (as browsers
 *   without OCSP stapling); the trust is read once, at the link's first
 *   wss:// open.
 * Dependencies: OpenSSL (libssl, libcrypto), Boost.Asio's ssl and Beast's.
 */
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <cstdio>
#include <cstdlib>

#include "platform/kit/beast_session.h"

namespace tq::platform::beast_link {

namespace ssl = asio::ssl;

struct TlsTrust {
  ssl::context context{ssl::context::tls_client};
};

namespace {

std::shared_ptr<TlsTrust> MakeTrust() {
  // OpenSSL would clean itself up at exit before the link's thread, which a
  // game ends with its last static objects, has given back what OpenSSL keeps
  // for it; that thread's share then stays behind. Without the clean-up at
  // exit, the thread's ending gives it back.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
  auto trust = std::make_shared<TlsTrust>();
  ssl::context& c = trust->context;
  SSL_CTX_set_min_proto_version(c.native_handle(), TLS1_2_VERSION);
  beast::error_code ec;
  c.set_default_verify_paths(ec);
  if (ec) std::fprintf(stderr, "TQ-316 SPEED: the system's certificates cannot be read: %s\n", ec.message().c_str());
  if (const char* file = std::getenv("TQ316_CA_FILE"); file && *file) {
    c.load_verify_file(file, ec);
    if (ec) std::fprintf(stderr, "TQ-316 SPEED: TQ316_CA_FILE=%s cannot be read: %s\n", file, ec.message().c_str());
  }
  c.set_verify_mode(ssl::verify_peer);
  return trust;
}

struct TlsStep {
  using Stream = beast::ssl_stream<beast::tcp_stream>;

  template <class Ws>
  static void Prepare(Ws& ws, const LinkAddress& address) {
    SSL* handle = ws.next_layer().native_handle();
    // OpenSSL's own check of the name (or the address) in the certificate.
    beast::error_code notAddress;
    asio::ip::make_address(address.host, notAddress);
    if (notAddress) {
      SSL_set_tlsext_host_name(handle, address.host.c_str());
      SSL_set1_host(handle, address.host.c_str());
    } else {
      X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), address.host.c_str());
    }
  }

  template <class Ws, class Done>
  static void Handshake(Ws& ws, Done&& done) {
    ws.next_layer().async_handshake(ssl::stream_base::client, std::forward<Done>(done));
  }

  static int FailureCode(websocket::stream<Stream>& ws, const beast::error_code&) {
    const long result = SSL_get_verify_result(ws.next_layer().native_handle());
    if (result == X509_V_OK) return kLinkLost;
    std::fprintf(stderr, "TQ-316 SPEED: the server's certificate is not trusted: %s\n",
                 X509_verify_cert_error_string(result));
    return kLinkUntrusted;
  }
};

}  // namespace

std::shared_ptr<Session> MakeTlsSession(asio::io_context& io, LinkAddress address, Push push,
                                        std::shared_ptr<TlsTrust>& trust) {
  if (!trust) trust = MakeTrust();
  // (Each connection's SSL holds a reference to the context of its own.)
  return std::make_shared<StreamSession<TlsStep>>(io, std::move(address), std::move(push), trust->context);
}

bool BuiltWithTls() { return true; }

}  // namespace tq::platform::beast_link
