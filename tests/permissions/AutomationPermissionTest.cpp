#include "permissions/AutomationPermission.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/sim/SimAppleEventConsent.h"
#include "backends/sim/SimWorkspace.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

const std::string kSpotify = "com.spotify.client";
const std::string kMusic = "com.apple.Music";
using Consent = SimAppleEventConsent;

class AutomationPermissionTest : public SimFixture {
  protected:
    AutomationPermissionTest() {
        mac->workspace().launch(kSpotify, "Spotify");
        mac->workspace().launch(kMusic, "Music");
    }

    Consent& consent() { return mac->consent(); }

    // Completions in the order they ran, with whether they ran on the main thread.
    struct Answer {
        std::string caller;
        AutomationStatus status;
        bool onMain;
        bool operator==(const Answer&) const = default;
    };
    AutomationPermission::Completion record(std::string caller) {
        return [this, caller](AutomationStatus status) {
            answers.push_back({caller, status, MainQueue::isCurrent()});
        };
    }
    std::vector<Answer> answers;
};

struct CodeCase {
    const char* name;
    std::optional<std::int32_t> code;  // none: no target descriptor
    AutomationStatus expected;
    std::size_t logLines;
};

class AutomationCodeMapping : public AutomationPermissionTest,
                              public ::testing::WithParamInterface<CodeCase> {};

TEST_P(AutomationCodeMapping, SystemAnswerBecomesAStatusAndIsCached) {
    const CodeCase& c = GetParam();
    if (c.code) {
        consent().setAnswer(kSpotify, *c.code);
    } else {
        consent().setNoDescriptor(kSpotify);
    }
    AutomationPermission::refreshStatus(kSpotify, record("only"));
    rt().runUntilIdle();

    EXPECT_EQ(answers, (std::vector<Answer>{{"only", c.expected, true}}));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), c.expected);
    EXPECT_EQ(logs().messages("automation").size(), c.logLines);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, AutomationCodeMapping,
    ::testing::Values(CodeCase{"granted", Consent::kGranted, AutomationStatus::granted, 0},
                      CodeCase{"denied", Consent::kDenied, AutomationStatus::denied, 0},
                      CodeCase{"undecided", Consent::kUndecided, AutomationStatus::notDetermined,
                               0},
                      CodeCase{"notRunning", Consent::kNotRunning, AutomationStatus::notRunning, 0},
                      CodeCase{"unknown", -1708, AutomationStatus::notDetermined, 1},
                      CodeCase{"noDescriptor", std::nullopt, AutomationStatus::notDetermined, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AutomationPermissionTest, UnknownCodeIsLoggedOncePerQuestion) {
    consent().setAnswer(kSpotify, -1708);
    AutomationPermission::refreshStatus(kSpotify);
    AutomationPermission::refreshStatus(kSpotify);
    rt().runUntilIdle();
    AutomationPermission::refreshStatus(kSpotify);  // cached: no second question
    rt().runUntilIdle();
    EXPECT_EQ(logs().count("unexpected AE permission status -1708 for com.spotify.client"), 1u);
    EXPECT_EQ(consent().questions(kSpotify), 1);
}

TEST_F(AutomationPermissionTest, ConcurrentCallersShareOneQuestionAndAreAnsweredInOrder) {
    consent().setAnswer(kSpotify, Consent::kGranted);
    consent().setDelay(kSpotify, seconds(1));
    AutomationPermission::refreshStatus(kSpotify, record("first"));
    AutomationPermission::refreshStatus(kSpotify, record("second"));
    AutomationPermission::refreshStatus(kSpotify);  // no completion, still coalesced

    rt().advance(seconds(0.5));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), std::nullopt);

    rt().advance(seconds(0.5));
    EXPECT_EQ(answers, (std::vector<Answer>{{"first", AutomationStatus::granted, true},
                                            {"second", AutomationStatus::granted, true}}));
    EXPECT_EQ(consent().questions(kSpotify), 1);

    // Another application is a question of its own.
    AutomationPermission::refreshStatus(kMusic, record("music"));
    rt().runUntilIdle();
    EXPECT_EQ(consent().questions(kMusic), 1);
    EXPECT_EQ(answers.back(), (Answer{"music", AutomationStatus::notDetermined, true}));
}

TEST_F(AutomationPermissionTest, CachedAnswerIsStillDeliveredLaterOnTheMainQueue) {
    consent().setAnswer(kSpotify, Consent::kDenied);
    AutomationPermission::refreshStatus(kSpotify);
    rt().runUntilIdle();
    ASSERT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::denied);

    AutomationPermission::refreshStatus(kSpotify, record("cached"));
    EXPECT_TRUE(answers.empty()) << "the completion must not run inside the call";
    rt().runUntilIdle();
    EXPECT_EQ(answers, (std::vector<Answer>{{"cached", AutomationStatus::denied, true}}));
    EXPECT_EQ(consent().questions(kSpotify), 1);
}

TEST_F(AutomationPermissionTest, NotRunningStaysCachedUntilInvalidated) {
    mac->workspace().quit(kSpotify);
    consent().setAnswer(kSpotify, Consent::kGranted);
    AutomationPermission::refreshStatus(kSpotify);
    rt().runUntilIdle();
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::notRunning);

    mac->workspace().launch(kSpotify, "Spotify");
    AutomationPermission::refreshStatus(kSpotify, record("after launch"));
    rt().runUntilIdle();
    EXPECT_EQ(answers.back().status, AutomationStatus::notRunning);
    EXPECT_EQ(consent().questions(kSpotify), 1);

    AutomationPermission::invalidate(kSpotify);
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), std::nullopt);
    AutomationPermission::refreshStatus(kSpotify, record("after invalidate"));
    rt().runUntilIdle();
    EXPECT_EQ(answers.back().status, AutomationStatus::granted);
    EXPECT_EQ(consent().questions(kSpotify), 2);
}

TEST_F(AutomationPermissionTest, InvalidateAllDoesNotLoseAnAnswerInFlight) {
    consent().setAnswer(kSpotify, Consent::kGranted);
    AutomationPermission::refreshStatus(kMusic);
    rt().runUntilIdle();
    consent().setDelay(kSpotify, seconds(2));
    AutomationPermission::refreshStatus(kSpotify, record("waiting"));
    rt().advance(seconds(1));

    AutomationPermission::invalidateAll();
    EXPECT_EQ(AutomationPermission::cachedStatus(kMusic), std::nullopt);
    // The question in flight still has its callers, and takes new ones.
    AutomationPermission::refreshStatus(kSpotify, record("joined"));
    rt().advance(seconds(1));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::granted);
    EXPECT_EQ(answers, (std::vector<Answer>{{"waiting", AutomationStatus::granted, true},
                                            {"joined", AutomationStatus::granted, true}}));
    EXPECT_EQ(consent().questions(kSpotify), 1);
}

TEST_F(AutomationPermissionTest, QuestionsWithoutPromptRunOneAtATimeAcrossApplications) {
    consent().setAnswer(kSpotify, Consent::kGranted);
    consent().setAnswer(kMusic, Consent::kDenied);
    consent().setDelay(seconds(1));
    AutomationPermission::refreshStatus(kSpotify, record("spotify"));
    AutomationPermission::refreshStatus(kMusic, record("music"));
    rt().advance(seconds(1));
    EXPECT_EQ(answers, (std::vector<Answer>{{"spotify", AutomationStatus::granted, true}}));
    rt().advance(seconds(1));
    EXPECT_EQ(answers, (std::vector<Answer>{{"spotify", AutomationStatus::granted, true},
                                            {"music", AutomationStatus::denied, true}}));
}

TEST_F(AutomationPermissionTest, AQueuedQuestionTakesAnAnswerCachedWhileItWaited) {
    consent().setDelay(kMusic, seconds(1));
    AutomationPermission::refreshStatus(kMusic);
    AutomationPermission::refreshStatus(kSpotify, record("queued"));
    // Spotify is undecided; the prompt's decision (granted) is cached at once.
    AutomationPermission::request(kSpotify, record("request"));
    rt().runUntilIdle();
    EXPECT_EQ(answers, (std::vector<Answer>{{"request", AutomationStatus::granted, true}}));

    rt().advance(seconds(1));
    EXPECT_EQ(answers.back(), (Answer{"queued", AutomationStatus::granted, true}));
    EXPECT_EQ(consent().questions(kSpotify), 1) << "only the request asked the system";
}

TEST_F(AutomationPermissionTest, RequestDuringAQuestionNeitherJoinsNorEndsIt) {
    consent().setDelay(kSpotify, seconds(2));
    AutomationPermission::refreshStatus(kSpotify, record("refresh"));
    rt().advance(seconds(0.5));
    consent().setDelay(kSpotify, seconds(0));
    AutomationPermission::request(kSpotify, record("request"));
    rt().runUntilIdle();
    EXPECT_EQ(answers, (std::vector<Answer>{{"request", AutomationStatus::granted, true}}));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::granted);

    // The user changes the decision in the settings before the question ends:
    // its later answer overwrites the request's.
    consent().setAnswer(kSpotify, Consent::kDenied);
    rt().advance(seconds(1.5));
    EXPECT_EQ(answers, (std::vector<Answer>{{"request", AutomationStatus::granted, true},
                                            {"refresh", AutomationStatus::denied, true}}));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::denied);
    EXPECT_EQ(consent().questions(kSpotify), 2);
}

// blockingStatus runs on a queue of the test, as it does on the scan's queue.
class BlockingStatusTest : public AutomationPermissionTest {
  protected:
    void startBlocking(Duration timeout = seconds(3)) {
        worker.async([this, timeout] {
            auto status = AutomationPermission::blockingStatus(kSpotify, timeout);
            std::lock_guard<std::mutex> guard(mutex);
            result = status;
            returnedAt = elapsed();
        });
    }
    std::optional<double> returnedAfter() {
        std::lock_guard<std::mutex> guard(mutex);
        return returnedAt;
    }
    std::optional<AutomationStatus> returned() {
        std::lock_guard<std::mutex> guard(mutex);
        return result;
    }

    std::mutex mutex;
    std::optional<AutomationStatus> result;
    std::optional<double> returnedAt;
    SerialQueue worker{"test.blocking"};
};

TEST_F(BlockingStatusTest, ReturnsNoneAtItsLimitAndTheAnswerArrivesLater) {
    consent().setAnswer(kSpotify, Consent::kDenied);
    consent().setDelay(kSpotify, seconds(5));
    startBlocking();
    rt().advance(seconds(3));
    EXPECT_EQ(returnedAfter(), 3.0);
    EXPECT_EQ(returned(), std::nullopt);
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), std::nullopt);

    rt().advance(seconds(2));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::denied);
    EXPECT_EQ(consent().questions(kSpotify), 1);
}

TEST_F(BlockingStatusTest, ReturnsAsSoonAsTheAnswerArrives) {
    consent().setAnswer(kSpotify, Consent::kGranted);
    consent().setDelay(kSpotify, seconds(1.25));
    startBlocking();
    rt().advance(seconds(3));
    EXPECT_EQ(returnedAfter(), 1.25);
    EXPECT_EQ(returned(), AutomationStatus::granted);
}

TEST_F(BlockingStatusTest, CachedAnswerReturnsAtOnceWithoutAsking) {
    consent().setAnswer(kSpotify, Consent::kGranted);
    AutomationPermission::refreshStatus(kSpotify);
    rt().runUntilIdle();
    consent().setDelay(kSpotify, seconds(5));
    startBlocking();
    rt().advance(seconds(1));
    EXPECT_EQ(returnedAfter(), 0.0);
    EXPECT_EQ(returned(), AutomationStatus::granted);
    EXPECT_EQ(consent().questions(kSpotify), 1);
}

TEST_F(AutomationPermissionTest, BlockingStatusOnTheMainThreadDoesNotWait) {
    consent().setAnswer(kSpotify, Consent::kGranted);
    consent().setDelay(kSpotify, seconds(1));
    EXPECT_EQ(AutomationPermission::blockingStatus(kSpotify), std::nullopt);
    EXPECT_EQ(elapsed(), 0.0);
    EXPECT_EQ(logs().messages("automation").size(), 1u);
    rt().advance(seconds(1));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::granted)
        << "the question it started still fills the cache";
}

TEST_F(AutomationPermissionTest, RequestAsksAgainWithThePromptAndCachesTheFreshAnswer) {
    consent().setAnswer(kSpotify, Consent::kGranted);
    AutomationPermission::refreshStatus(kSpotify);
    rt().runUntilIdle();
    consent().setAnswer(kSpotify, Consent::kDenied);

    AutomationPermission::request(kSpotify, record("request"));
    rt().runUntilIdle();
    EXPECT_EQ(answers, (std::vector<Answer>{{"request", AutomationStatus::denied, true}}));
    EXPECT_EQ(AutomationPermission::cachedStatus(kSpotify), AutomationStatus::denied);
    EXPECT_EQ(consent().questions(kSpotify), 2);
    EXPECT_EQ(logs().count("automation request for com.spotify.client \u2192 denied"), 1u);
}

TEST_F(AutomationPermissionTest, RequestForAnUndecidedApplicationTakesThePromptsDecision) {
    consent().setPromptDecision(kMusic, Consent::kDenied);
    AutomationPermission::request(kMusic, record("request"));
    rt().runUntilIdle();
    EXPECT_EQ(answers, (std::vector<Answer>{{"request", AutomationStatus::denied, true}}));
    EXPECT_EQ(consent().prompts(kMusic), 1);

    // The decision sticks: a later question without prompt reads it.
    AutomationPermission::invalidate(kMusic);
    AutomationPermission::refreshStatus(kMusic, record("refresh"));
    rt().runUntilIdle();
    EXPECT_EQ(answers.back().status, AutomationStatus::denied);
    EXPECT_EQ(consent().prompts(kMusic), 1);
}

TEST_F(AutomationPermissionTest, RefreshStatusesAnswersOnceWithOneEntryPerApplication) {
    consent().setAnswer(kSpotify, Consent::kGranted);
    consent().setDelay(kMusic, seconds(1));
    std::vector<AutomationPermission::StatusMap> maps;
    AutomationPermission::refreshStatuses({kSpotify, kMusic, kSpotify, "com.example.gone"},
                                          [&](const auto& map) { maps.push_back(map); });
    rt().advance(seconds(1));
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0], (AutomationPermission::StatusMap{
                           {kSpotify, AutomationStatus::granted},
                           {kMusic, AutomationStatus::notDetermined},
                           {"com.example.gone", AutomationStatus::notRunning}}));
    EXPECT_EQ(consent().questions(kSpotify), 1);
}

TEST_F(AutomationPermissionTest, RefreshStatusesWithAnEmptyListAnswersAsynchronously) {
    std::vector<AutomationPermission::StatusMap> maps;
    AutomationPermission::refreshStatuses({}, [&](const auto& map) { maps.push_back(map); });
    EXPECT_TRUE(maps.empty());
    rt().runUntilIdle();
    EXPECT_EQ(maps, (std::vector<AutomationPermission::StatusMap>{{}}));
}

TEST_F(AutomationPermissionTest, OpenSettingsOpensTheAutomationPage) {
    AutomationPermission::openSettings();
    auto opened = mac->workspace().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target,
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Automation");
}

}  // namespace
}  // namespace tavlo
