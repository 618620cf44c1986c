// wss:// of the native link against a TLS WebSocket server of the test's, with certificates made for each case.
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "link_server.h"

namespace tq::platform {
namespace {

namespace ssl = asio::ssl;

// A self-signed certificate (a server's own, as packaging/haproxy's script makes one) and its key, as PEM.
struct SelfMade {
  std::string certificate;
  std::string key;
};

// Runs the given writer on a memory BIO and copies out what it wrote. The data pointer leads into
// the BIO's own buffer, which has no closing zero, so the string is built from the size and before
// the BIO is freed.
std::string Pem(const std::function<int(BIO*)>& write) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  write(bio.get());
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

// subjectAltName as openssl writes it, e.g. "DNS:localhost,IP:127.0.0.1".
SelfMade MakeCertificate(const std::string& altNames) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  // The field counts from zero, so 2 means X.509 version 3, the one that may carry the extensions
  // added below.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Valid from a minute ago to an hour ahead, so a time check made right away does not fall on the
  // very edge.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  // Every certificate made here has this same name and serial number. Two of them differ by their
  // key, and by altNames if those differ, so a match by name alone cannot pass for trust.
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("tq316 test"), -1, -1, 0);
  // Issuer and subject are the same and the certificate's own key signs it below, so it can serve
  // as its own authority in the trusted file.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                            std::pair{NID_subject_alt_name, altNames.c_str()}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    // The certificate takes a copy of the extension, so the one made here must still be freed.
    X509_add_ext(cert.get(), extension, -1);
    X509_EXTENSION_free(extension);
  }
  // Signing comes last because the signature covers all that was set above; a later change would
  // make it invalid.
  X509_sign(cert.get(), key.get(), EVP_sha256());
  return {Pem([&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); }),
          Pem([&](BIO* b) { return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); })};
}

// The certificate in a file the link is told to trust (TQ316_CA_FILE), or none.
class Trusted {
 public:
  // Sets a variable of the whole process and a file named by process id, so only one object may
  // live at a time. With null it clears the variable, so that a value from outside cannot lend
  // trust to the case.
  explicit Trusted(const std::string* certificate) {
    if (!certificate) {
      unsetenv("TQ316_CA_FILE");
      return;
    }
    path_ = std::filesystem::temp_directory_path() / ("tq316-ca-" + std::to_string(getpid()) + ".pem");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the variable points to it.
    std::ofstream(path_) << *certificate;
    setenv("TQ316_CA_FILE", path_.c_str(), 1);
  }
  ~Trusted() {
    unsetenv("TQ316_CA_FILE");
    if (!path_.empty()) std::filesystem::remove(path_);
  }

 private:
  std::filesystem::path path_;
};

// A TLS WebSocket server for one connection: it sends a pong and closes with 4004; a handshake the
// client refuses ends it.
OneConnection TlsServer(const SelfMade& made) {
  // The lambda holds its own copy of the PEM texts and so does not depend on how long the caller's
  // object lives.
  return OneConnection([made](tcp::socket& socket) {
    ssl::context context(ssl::context::tls_server);
    context.use_certificate_chain(asio::buffer(made.certificate));
    context.use_private_key(asio::buffer(made.key), ssl::context::pem);
    // WebSocket over TLS over TCP: next_layer() is the TLS stream. It uses the context by
    // reference, so the context is declared first and outlives it.
    websocket::stream<beast::ssl_stream<tcp::socket>> ws(std::move(socket), context);
    beast::error_code ec;
    // TLS has to be set up before accept() can read the upgrade request through it. A client that
    // turns the certificate down shows up here as an error, not as an exception.
    ws.next_layer().handshake(ssl::stream_base::server, ec);
    if (ec) return;
    ws.accept(ec);
    if (ec) return;
    ws.text(true);
    ws.write(asio::buffer(std::string(R"({"t":"pong","seq":7})")), ec);
    ws.close(websocket::close_reason(4004), ec);
    beast::flat_buffer buffer;
    while (!ec) ws.read(buffer, ec);
  });
}

TEST(BeastTls, ATrustedCertificateForTheServersNameOrAddressOpens) {
  const SelfMade made = MakeCertificate("DNS:localhost,IP:127.0.0.1");
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    // Declared before the link, so the variable is set when the link opens and is cleared only
    // after the link is gone.
    Trusted trusted(&made.certificate);
    OneConnection server = TlsServer(made);
    BeastLink link;
    ASSERT_TRUE(link.speaksTls());
    link.open(server.url("/new", "wss", host));
    const std::vector<LinkEvent> events = EventsToTheClose(link);
    // This server sends its pong without waiting for a hello, so all three events can be collected
    // in one go.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, LinkEvent::Type::Opened);
    EXPECT_EQ(events[1].frame.type, ServerFrame::Type::Pong);
    EXPECT_EQ(events[2].code, 4004);
  }
}

TEST(BeastTls, ACertificateNotTrustedOrForAnotherNameIsRefused) {
  const SelfMade forLocalhost = MakeCertificate("DNS:localhost");
  const SelfMade other = MakeCertificate("DNS:localhost,IP:127.0.0.1");
  struct Case {
    const char* why;
    const std::string* trusted;
    const char* host;
  };
  // The server shows forLocalhost in every case. The second case trusts a certificate of the same
  // name but another key; in the third the certificate is trusted, but its only alternative name
  // is DNS:localhost, which does not cover the address 127.0.0.1.
  const Case cases[] = {
      {"trusted by nobody", nullptr, "localhost"},
      {"another certificate trusted", &other.certificate, "localhost"},
      {"trusted, but not for this address", &forLocalhost.certificate, "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Trusted trusted(c.trusted);
    OneConnection server = TlsServer(forLocalhost);
    BeastLink link;
    link.open(server.url("/new", "wss", c.host));
    const std::vector<LinkEvent> events = EventsToTheClose(link);
    // The refusal comes during the handshake, so no Opened goes before it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, kLinkUntrusted);
  }
}

// A server that speaks no TLS on that port is no certificate's fault: the connection is lost.
TEST(BeastTls, APlainServerAskedForTlsIsLostNotUntrusted) {
  OneConnection server([](tcp::socket& socket) {
    const std::string answer = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
    beast::error_code ec;
    char some[256];
    // Takes whatever part of the client's TLS greeting comes first, up to 256 bytes, and ignores
    // it. The plain HTTP answer is no TLS record, so the handshake fails before any certificate
    // has been seen.
    socket.read_some(asio::buffer(some), ec);
    asio::write(socket, asio::buffer(answer), ec);
  });
  BeastLink link;
  link.open(server.url("/new", "wss"));
  const std::vector<LinkEvent> events = EventsToTheClose(link);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, kLinkLost);
}

}  // namespace
}  // namespace tq::platform
