#include "backends/posix/PosixHttpClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MemoryLogSink.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "nowplaying/NowPlaying.h"
#include "platform/Platform.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestPaths.h"

namespace tavlo {
namespace {

using namespace std::chrono_literals;
using Route = LoopbackHttpServer::Route;

constexpr std::size_t kCap = 4096;
constexpr Duration kTotalLimit = 500ms;
// How long a test waits for a completion before it calls the run a hang.
constexpr Duration kHang = 10s;

std::string imageFixture(const std::string& name) {
    std::ifstream in(fixturesFolder() + "/images/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

PosixHttpClient::Limits loopbackLimits() {
    PosixHttpClient::Limits limits;
    limits.connectTimeout = kTotalLimit;
    limits.totalTimeout = kTotalLimit;
    limits.maxBodyBytes = kCap;
    limits.maxRedirects = 2;
    limits.allowsPlainHttp = true;
    limits.maxHeaderBytes = 2 * kCap;
    return limits;
}

struct Outcome {
    std::optional<std::string> data;
    std::optional<int> status;
    std::optional<std::string> error;
    Duration took{};
};

// The real client against a server of the test's own on 127.0.0.1, on the
// real clock, with the simulated Mac for everything else.
class PosixHttpClientTest : public ::testing::Test {
  protected:
    PosixHttpClientTest() {
        mac->installInto(platform());
        platform().http = client;
        server.route("/search", Route::answer(200, searchAnswer()));
        server.route("/cover/300x300bb.png", Route::answer(200, imageFixture("cover.png")));
        server.route("/text", Route::answer(200, "just some text"));
        server.route("/html", Route::answer(200, "<html><body>busy</body></html>"));
        server.route("/silent", Route::silence());
        server.route("/huge", Route::answer(200, std::string(kCap + 1, 'x')));
        server.route("/huge-unannounced", Route::unannounced(std::string(kCap * 4, 'x')));
        server.route("/moved", Route::redirect("/cover/300x300bb.png"));
        server.route("/loop", Route::redirect("/loop"));
        server.route("/trailers", Route::trailerFlood("body"));
    }

    std::string searchAnswer() const {
        Json result{{"trackName", "Song"},
                    {"artistName", "Band"},
                    {"artworkUrl100", server.url("/cover/100x100bb.png")}};
        return Json{{"resultCount", 1}, {"results", Json::array({result})}}.dump();
    }

    Outcome get(const std::string& url) {
        auto done = std::make_shared<Semaphore>(0);
        auto outcome = std::make_shared<Outcome>();
        TimePoint started = now();
        client->dataTask(url, [=](auto data, auto status, auto error) {
            outcome->data = std::move(data);
            outcome->status = status;
            outcome->error = std::move(error);
            outcome->took = now() - started;
            done->signal();
        });
        EXPECT_TRUE(done->waitFor(kHang)) << url;
        return *outcome;
    }

    std::size_t lines() { return context->log().memory().messages("now-playing").size(); }

    ScopedContext context{Runtime::Mode::real};
    std::shared_ptr<SimulatedMac> mac = std::make_shared<SimulatedMac>();
    std::shared_ptr<PosixHttpClient> client = std::make_shared<PosixHttpClient>(loopbackLimits());
    LoopbackHttpServer server;
};

struct RequestCase {
    const char* name;
    const char* path;
    std::optional<int> status;  // none: the request fails
    const char* errorContains;
};
class Requests : public PosixHttpClientTest, public ::testing::WithParamInterface<RequestCase> {};
TEST_P(Requests, EndWithinTheLimitWithOneLine) {
    const auto& c = GetParam();
    auto outcome = get(server.url(c.path));
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.data.has_value(), c.status.has_value());
    if (c.status) {
        EXPECT_FALSE(outcome.error) << *outcome.error;
    } else {
        ASSERT_TRUE(outcome.error);
        EXPECT_NE(outcome.error->find(c.errorContains), std::string::npos) << *outcome.error;
    }
    EXPECT_LT(outcome.took, kTotalLimit + 2s);
    EXPECT_EQ(lines(), 1u);
}
INSTANTIATE_TEST_SUITE_P(
    PosixHttpClient, Requests,
    ::testing::Values(RequestCase{"SearchEndpoint", "/search?term=Band%20Song", 200, ""},
                      RequestCase{"Image", "/cover/300x300bb.png", 200, ""},
                      RequestCase{"NotFound", "/nothing-here", 404, ""},
                      RequestCase{"RedirectFollowed", "/moved", 200, ""},
                      RequestCase{"RedirectsLimited", "/loop", std::nullopt, "redirect"},
                      RequestCase{"AcceptsAndNeverAnswers", "/silent", std::nullopt, "timed out"},
                      RequestCase{"AnnouncedBodyOverTheCap", "/huge", std::nullopt,
                                  "over the limit of 4096 bytes"},
                      RequestCase{"BodyOverTheCap", "/huge-unannounced", std::nullopt,
                                  "over the limit of 4096 bytes"},
                      RequestCase{"TrailersWithoutEnd", "/trailers", std::nullopt,
                                  "headers over the limit of 8192 bytes"}),
    [](const auto& p) { return std::string(p.param.name); });

// What the application gets without a test's limits.
TEST(PosixHttpClientLimits, TheDefaultsAreStrict) {
    PosixHttpClient::Limits limits = PosixHttpClient().limits();
    EXPECT_EQ(limits.connectTimeout, 10s);
    EXPECT_EQ(limits.totalTimeout, 30s);
    EXPECT_EQ(limits.maxBodyBytes, 8u * 1024 * 1024);
    EXPECT_EQ(limits.maxHeaderBytes, 256u * 1024);
    EXPECT_EQ(limits.maxRedirects, 5);
    EXPECT_FALSE(limits.allowsPlainHttp);
    EXPECT_EQ(limits.trustedAuthoritiesFile, "");
}

// A search address carries the track and the artist: no log line shows them,
// and a failure is one debug line, the caller's to report.
TEST_F(PosixHttpClientTest, LogsOneDebugLineWithoutTheQuery) {
    get(server.url("/search?term=Secret%20Song"));
    get(server.url("/silent?term=Secret%20Song"));
    std::size_t lines = 0;
    for (const auto& record : context->log().memory().records()) {
        if (record.category != "now-playing") {
            continue;
        }
        ++lines;
        EXPECT_EQ(record.level, LogLevel::debug) << record.message;
        EXPECT_EQ(record.message.find("Secret"), std::string::npos) << record.message;
        EXPECT_EQ(record.message.find('?'), std::string::npos) << record.message;
    }
    EXPECT_EQ(lines, 2u);
}

TEST_F(PosixHttpClientTest, SendsItsNameAndVersion) {
    EXPECT_EQ(PosixHttpClient::userAgent(), "Tavlo/" TAVLO_VERSION);
    get(server.url("/search"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("User-Agent: Tavlo/" TAVLO_VERSION "\r\n"),
              std::string::npos);
}

TEST_F(PosixHttpClientTest, RefusesWhatItCannotFetch) {
    PosixHttpClient::Limits strict = loopbackLimits();
    strict.allowsPlainHttp = false;
    client = std::make_shared<PosixHttpClient>(strict);
    for (std::string url :
         {server.url("/search"), std::string("ftp://127.0.0.1/x"), std::string("not an address")}) {
        auto outcome = get(url);
        EXPECT_TRUE(outcome.error) << url;
        EXPECT_FALSE(outcome.status) << url;
    }
    EXPECT_TRUE(server.requests().empty());
    // Nobody listens on a port that was just released.
    int closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    client = std::make_shared<PosixHttpClient>(loopbackLimits());
    EXPECT_TRUE(get("http://127.0.0.1:" + std::to_string(closedPort) + "/").error);
}

// The artwork lookups over the real client end as the card expects.
class ArtworkOverTheNetwork : public PosixHttpClientTest {
  protected:
    ArtworkOverTheNetwork() { nowPlaying->setSearchService({"http", "127.0.0.1", server.port()}); }
    template <class Start>
    std::shared_ptr<const Image> resolve(Start start) {
        auto done = std::make_shared<Semaphore>(0);
        auto image = std::make_shared<std::shared_ptr<const Image>>();
        nowPlaying->queue().async([=, self = nowPlaying] {
            start(*self, [=](std::shared_ptr<const Image> got) {
                *image = std::move(got);
                done->signal();
            });
        });
        EXPECT_TRUE(done->waitFor(kHang));
        return *image;
    }
    std::shared_ptr<const Image> spotify(const std::string& path) {
        return resolve([url = server.url(path)](NowPlaying& np, auto completion) {
            np.resolveSpotifyArtwork(url, completion);
        });
    }
    std::shared_ptr<const Image> lookUp(const std::string& track) {
        return resolve([track](NowPlaying& np, auto completion) {
            np.resolveLookupArtwork(track, "Band", completion);
        });
    }
    bool fetchFailedLogged() {
        for (const auto& m : context->log().memory().messages("now-playing")) {
            if (m.starts_with("Artwork fetch failed: ")) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<NowPlaying> nowPlaying =
        NowPlaying::create(NowPlaying::Services::of(platform()));
};

TEST_F(ArtworkOverTheNetwork, SearchThenCover) {
    auto image = lookUp("Song");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 4);
}

TEST_F(ArtworkOverTheNetwork, SearchAnswersThatGiveNothing) {
    server.route("/search", Route::answer(200, "<html>not json</html>"));
    EXPECT_FALSE(lookUp("Song"));
    server.route("/search", Route::answer(200, std::string(kCap + 1, '{')));
    EXPECT_FALSE(lookUp("Other"));
    server.route("/search", Route::silence());
    EXPECT_FALSE(lookUp("Third"));
    EXPECT_FALSE(fetchFailedLogged());
}

TEST_F(ArtworkOverTheNetwork, SpotifyCoverFetches) {
    EXPECT_TRUE(spotify("/cover/300x300bb.png"));
    // Not a picture, or a 404: nothing, and no message.
    EXPECT_FALSE(spotify("/text"));
    EXPECT_FALSE(spotify("/nothing-here"));
    EXPECT_FALSE(fetchFailedLogged());
    // A server that never answers: the time limit, then the message.
    EXPECT_FALSE(spotify("/silent"));
    EXPECT_TRUE(fetchFailedLogged());
}

}  // namespace
}  // namespace tavlo
