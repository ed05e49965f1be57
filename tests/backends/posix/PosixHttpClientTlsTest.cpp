#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/posix/PosixHttpClient.h"
#include "base/Context.h"
#include "base/Semaphore.h"
#include "support/ChildProgram.h"
#include "support/LoopbackHttpServer.h"
#include "support/TemporaryFolder.h"

namespace tavlo {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kStartLimit = 10s;

// Certificates the test makes itself: an authority, a server certificate for
// "localhost" that it signs, and a self-signed one for the same name.
class TestAuthority {
  public:
    TestAuthority() {
        made_ =
            openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                     "-nodes", "-days", "1", "-subj", "/CN=Tavlo Test Authority", "-keyout",
                     "ca.key", "-out", "ca.pem"}) &&
            openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                     "-subj", "/CN=localhost", "-keyout", "server.key", "-out", "server.csr"}) &&
            write("san.ext", "subjectAltName=DNS:localhost\n") &&
            openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                     "-CAcreateserial", "-days", "1", "-extfile", "san.ext", "-out",
                     "server.pem"}) &&
            openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                     "-nodes", "-days", "1", "-subj", "/CN=localhost", "-addext",
                     "subjectAltName=DNS:localhost", "-keyout", "self.key", "-out", "self.pem"});
    }
    bool made() const { return made_; }
    std::string path(const std::string& name) const { return folder_.path(name); }
    bool write(const std::string& name, const std::string& contents) const {
        TemporaryFolder::write(path(name), contents);
        return true;
    }

  private:
    bool openssl(std::vector<std::string> args) const {
        args.insert(args.begin(), "openssl");
        return ChildProgram::run(args, {}, ChildProgram::Milliseconds(10000), path("")) == 0;
    }

    TemporaryFolder folder_;
    bool made_ = false;
};

// `openssl s_server` on 127.0.0.1 and a free port, answering each GET with
// the file of that name in the authority's folder, sent as it stands (a
// whole HTTP response).
class TlsServer {
  public:
    TlsServer(const TestAuthority& authority, const std::string& name)
        : process_({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert",
                    authority.path(name + ".pem"), "-key", authority.path(name + ".key"), "-HTTP"},
                   {}, ChildProgram::StandardError::merged, authority.path("")) {
        if (auto line = process_.lineHolding("ACCEPT ", kStartLimit)) {
            port_ = std::stoi(line->substr(line->rfind(':') + 1));
        }
    }
    int port() const { return port_; }
    std::string url(const std::string& host, const std::string& path) const {
        return "https://" + host + ":" + std::to_string(port_) + path;
    }

  private:
    ChildProgram process_;
    int port_ = 0;
};

struct TlsOutcome {
    std::optional<std::string> data;
    std::optional<int> status;
    std::optional<std::string> error;
};

// The real client's TLS rules against a real TLS server on loopback: a
// certificate must chain to a trusted authority and name the host, and a
// redirect never leaves HTTPS.
class PosixHttpClientTls : public ::testing::Test {
  protected:
    PosixHttpClientTls() {
        authority.write("ok", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
        authority.write("downgrade", "HTTP/1.0 302 Found\r\nLocation: " + plain.url("/ok") +
                                         "\r\nContent-Length: 0\r\n\r\n");
        plain.route("/ok", LoopbackHttpServer::Route::answer(200, "plain"));
    }

    PosixHttpClient::Limits trustingTheAuthority() const {
        PosixHttpClient::Limits limits;
        limits.connectTimeout = 5s;
        limits.totalTimeout = 5s;
        limits.trustedAuthoritiesFile = authority.path("ca.pem");
        return limits;
    }

    TlsOutcome get(const PosixHttpClient::Limits& limits, const std::string& url) {
        auto client = std::make_shared<PosixHttpClient>(limits);
        auto done = std::make_shared<Semaphore>(0);
        auto outcome = std::make_shared<TlsOutcome>();
        client->dataTask(url, [=](auto data, auto status, auto error) {
            *outcome = {std::move(data), status, std::move(error)};
            done->signal();
        });
        EXPECT_TRUE(done->waitFor(20s)) << url;
        return *outcome;
    }

    ScopedContext context{Runtime::Mode::real};
    TestAuthority authority;
    LoopbackHttpServer plain;
};

TEST_F(PosixHttpClientTls, AcceptsOnlyACertificateOfATrustedAuthorityForTheHost) {
    ASSERT_TRUE(authority.made()) << "openssl could not make the test's certificates";
    TlsServer signedServer(authority, "server");
    TlsServer selfSigned(authority, "self");
    ASSERT_NE(signedServer.port(), 0) << "openssl s_server did not start";
    ASSERT_NE(selfSigned.port(), 0) << "openssl s_server did not start";

    auto accepted = get(trustingTheAuthority(), signedServer.url("localhost", "/ok"));
    EXPECT_EQ(accepted.status, 200) << accepted.error.value_or("");
    EXPECT_EQ(accepted.data, "ok");

    struct Refused {
        const char* what;
        std::string url;
    };
    for (const Refused& c :
         {Refused{"self-signed", selfSigned.url("localhost", "/ok")},
          Refused{"another host's name", signedServer.url("127.0.0.1", "/ok")}}) {
        auto outcome = get(trustingTheAuthority(), c.url);
        EXPECT_FALSE(outcome.status) << c.what;
        EXPECT_TRUE(outcome.error) << c.what;
    }
    // Without the test's authority, the system's do not know it either.
    PosixHttpClient::Limits systemAuthorities = trustingTheAuthority();
    systemAuthorities.trustedAuthoritiesFile.clear();
    EXPECT_TRUE(get(systemAuthorities, signedServer.url("localhost", "/ok")).error);
}

TEST_F(PosixHttpClientTls, NeverFollowsARedirectFromHttpsToPlainHttp) {
    ASSERT_TRUE(authority.made()) << "openssl could not make the test's certificates";
    TlsServer server(authority, "server");
    ASSERT_NE(server.port(), 0) << "openssl s_server did not start";
    // Even where plain HTTP is allowed, a chain that started on HTTPS stays there.
    PosixHttpClient::Limits limits = trustingTheAuthority();
    limits.allowsPlainHttp = true;
    auto outcome = get(limits, server.url("localhost", "/downgrade"));
    EXPECT_FALSE(outcome.status);
    EXPECT_TRUE(outcome.error);
    EXPECT_TRUE(plain.requests().empty());
}

}  // namespace
}  // namespace tavlo
