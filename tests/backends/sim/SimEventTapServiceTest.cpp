#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimEventTapService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/RunLoop.h"
#include "base/Semaphore.h"
#include "base/SerialQueue.h"
#include "base/Thread.h"
#include "keys/MediaKeyTap.h"
#include "platform/KeyCodes.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using Sim = SimEventTapService;
using Outcome = Sim::Outcome;
using KeyPhase = Sim::KeyPhase;
using KeyRepeat = Sim::KeyRepeat;

constexpr std::uint64_t kSystemDefinedMask = std::uint64_t{1} << 14;

EventTapParameters parameters(std::uint64_t mask = kSystemDefinedMask,
                              std::uint32_t placement = 0) {
    EventTapParameters p;
    p.eventMask = mask;
    p.placement = placement;
    return p;
}

// A client's tap on a thread of its own: the callback sees every event it is
// handed, records it with the thread it ran on, and answers with `answer`.
// The thread shares the client's state, so the client may go first.
class ClientTap {
  public:
    using Answer = std::function<TapDisposition(const TapEvent&)>;

    ClientTap() = default;
    ClientTap(const ClientTap&) = delete;
    ClientTap& operator=(const ClientTap&) = delete;
    // Ends the thread, whether or not the system still knows the tap.
    ~ClientTap() {
        if (state_->loop && !state_->ended) {
            stop();
        }
    }

    void answerWith(Answer answer) {
        std::lock_guard<std::mutex> guard(state_->mutex);
        state_->answer = std::move(answer);
    }

    // Creates the tap on a new thread, attaches it unless told not to, and
    // runs that thread's loop until stop(). False when the system refused.
    bool start(Sim& service, EventTapParameters p = parameters(), bool attach = true) {
        auto ready = std::make_shared<Semaphore>(0);
        Thread::detach("test.tap", QualityOfService::userInteractive,
                       [state = state_, &service, p, attach, ready] {
                           std::weak_ptr<State> weak = state;
                           auto port = service.createTap(p, [weak](const TapEvent& event) {
                               auto strong = weak.lock();
                               return strong ? strong->record(event) : TapDisposition::pass;
                           });
                           if (!port) {
                               ready->signal();
                               return;
                           }
                           auto loop = RunLoop::current();
                           state->port = port;
                           state->loop = loop;
                           state->thread = std::this_thread::get_id();
                           if (attach) {
                               service.attachToCurrentRunLoop(port);
                           }
                           ready->signal();
                           loop->run();
                           state->ended = true;
                       });
        ready->wait();
        return state_->port != nullptr;
    }
    void stop() {
        state_->loop->perform([port = state_->port] {
            port->invalidate();
            RunLoop::current()->stop();
        });
    }

    std::vector<TapEvent> seen() const {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->seen;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->threads;
    }
    const std::shared_ptr<EventTapPort>& port() const { return state_->port; }
    std::thread::id thread() const { return state_->thread; }
    bool ended() const { return state_->ended; }

  private:
    struct State {
        TapDisposition record(const TapEvent& event) {
            Answer decide;
            {
                std::lock_guard<std::mutex> guard(mutex);
                seen.push_back(event);
                threads.push_back(std::this_thread::get_id());
                decide = answer;
            }
            return decide(event);
        }

        std::mutex mutex;
        Answer answer = [](const TapEvent&) { return TapDisposition::drop; };
        std::vector<TapEvent> seen;
        std::vector<std::thread::id> threads;
        // Written by the tap thread before start() returns.
        std::shared_ptr<EventTapPort> port;
        std::shared_ptr<RunLoop> loop;
        std::thread::id thread;
        std::atomic<bool> ended{false};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class SimEventTapServiceTest : public SimFixture {
  protected:
    SimEventTapServiceTest() { mac->accessibility().setTrusted(true); }
    ~SimEventTapServiceTest() override {
        taps().removeAllTaps();
        rt().runUntilIdle();
    }
    Sim& taps() { return mac->eventTaps(); }
    Outcome press(MediaKey key, KeyPhase phase) {
        return taps().inject(Sim::mediaKeyEvent(key, phase));
    }
    std::vector<std::uint32_t> types(const ClientTap& tap) {
        std::vector<std::uint32_t> out;
        for (const auto& event : tap.seen()) {
            out.push_back(event.type);
        }
        return out;
    }
};

TEST_F(SimEventTapServiceTest, RefusesTapsWhileNotAllowedAndRecordsEveryRequest) {
    ClientTap refused;
    taps().setTapsAllowed(false);
    EXPECT_FALSE(refused.start(taps(), parameters(0xFF, 1)));
    EXPECT_TRUE(taps().taps().empty());
    EXPECT_TRUE(logs().contains("event tap refused"));

    taps().setTapsAllowed(true);
    ClientTap accepted;
    ASSERT_TRUE(accepted.start(taps()));
    ASSERT_EQ(taps().requests().size(), 2u);
    EXPECT_EQ(taps().requests()[0].eventMask, 0xFFu);
    EXPECT_EQ(taps().requests()[0].placement, 1u);
    EXPECT_EQ(taps().requests()[1].eventMask, kSystemDefinedMask);
    ASSERT_EQ(taps().taps().size(), 1u);
    EXPECT_TRUE(taps().taps()[0].enabled);
    EXPECT_TRUE(accepted.port()->isEnabled());
    EXPECT_EQ(taps().taps()[0].threadName, "test.tap");
    EXPECT_TRUE(logs().contains("event tap installed"));
}

TEST_F(SimEventTapServiceTest, InjectedEventsRunOnTheTapThreadFromAnyThread) {
    ClientTap client;
    client.answerWith([](const TapEvent& event) {
        return event.fields->data1 == 0x00100A00 ? TapDisposition::drop : TapDisposition::pass;
    });
    ASSERT_TRUE(client.start(taps()));

    EXPECT_EQ(press(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);
    SerialQueue keyboard("test.keyboard");
    Outcome fromQueue = Outcome::swallowed;
    keyboard.sync([&] { fromQueue = press(MediaKey::next, KeyPhase::up); });
    EXPECT_EQ(fromQueue, Outcome::passed);

    EXPECT_EQ(client.threads(), (std::vector<std::thread::id>{client.thread(), client.thread()}));
    const auto deliveries = taps().deliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].outcome, Outcome::swallowed);
    EXPECT_EQ(deliveries[0].description, "playPause down");
    EXPECT_EQ(deliveries[1].outcome, Outcome::passed);
    EXPECT_EQ(deliveries[1].event.fields->data1, 0x00110B00);
    EXPECT_EQ(logs().messages("sim"),
              (std::vector<std::string>{"event tap installed", "playPause down swallowed",
                                        "next up passed"}));
}

TEST_F(SimEventTapServiceTest, EventsPassWhenNoTapTakesThem) {
    EXPECT_EQ(press(MediaKey::previous, KeyPhase::down), Outcome::passed);
    EXPECT_TRUE(logs().contains("previous down passed"));

    ClientTap detached;
    ASSERT_TRUE(detached.start(taps(), parameters(), false));
    ClientTap keyboardOnly;
    ASSERT_TRUE(keyboardOnly.start(taps(), parameters(std::uint64_t{1} << 10)));
    ClientTap removed;
    ASSERT_TRUE(removed.start(taps()));
    removed.stop();
    rt().runUntilIdle();
    EXPECT_TRUE(removed.ended());

    EXPECT_EQ(press(MediaKey::previous, KeyPhase::up), Outcome::passed);
    EXPECT_TRUE(detached.seen().empty());
    EXPECT_TRUE(keyboardOnly.seen().empty());
    EXPECT_TRUE(removed.seen().empty());
    EXPECT_TRUE(taps().taps()[2].invalidated);
    EXPECT_TRUE(logs().contains("event tap removed"));
}

TEST_F(SimEventTapServiceTest, HeadInsertedTapsSeeEventsFirstAndADropEndsTheChain) {
    ClientTap tail;
    ASSERT_TRUE(tail.start(taps(), parameters(kSystemDefinedMask, 1)));
    ClientTap olderHead;
    olderHead.answerWith([](const TapEvent&) { return TapDisposition::pass; });
    ASSERT_TRUE(olderHead.start(taps()));
    ClientTap newerHead;
    newerHead.answerWith([](const TapEvent& event) {
        return event.fields->data1 >> 16 == 16 ? TapDisposition::drop : TapDisposition::pass;
    });
    ASSERT_TRUE(newerHead.start(taps()));

    EXPECT_EQ(press(MediaKey::playPause, KeyPhase::down), Outcome::swallowed);
    EXPECT_EQ(newerHead.seen().size(), 1u);
    EXPECT_TRUE(olderHead.seen().empty());
    EXPECT_TRUE(tail.seen().empty());

    EXPECT_EQ(press(MediaKey::next, KeyPhase::down), Outcome::swallowed);
    EXPECT_EQ(newerHead.seen().size(), 2u);
    EXPECT_EQ(olderHead.seen().size(), 1u);
    EXPECT_EQ(tail.seen().size(), 1u);
}

class SimEventTapDisabling : public SimEventTapServiceTest,
                             public ::testing::WithParamInterface<Sim::DisableReason> {};

TEST_P(SimEventTapDisabling, DisabledTapIsToldAndGetsNothingUntilReenabled) {
    const bool timeout = GetParam() == Sim::DisableReason::byTimeout;
    const std::uint32_t notification = timeout ? 0xFFFFFFFE : 0xFFFFFFFF;
    ClientTap client;
    ASSERT_TRUE(client.start(taps()));

    taps().disableTap(GetParam());
    EXPECT_EQ(types(client), (std::vector<std::uint32_t>{notification}));
    EXPECT_FALSE(client.port()->isEnabled());
    EXPECT_FALSE(taps().taps()[0].enabled);
    EXPECT_TRUE(logs().contains(timeout ? "event tap disabled by timeout"
                                        : "event tap disabled by user input"));
    EXPECT_EQ(press(MediaKey::playPause, KeyPhase::down), Outcome::passed);
    // A tap that is already off is not turned off again.
    taps().disableTap(GetParam());
    EXPECT_EQ(client.seen().size(), 1u);

    client.port()->setEnabled(true);
    EXPECT_TRUE(logs().contains("event tap enabled"));
    EXPECT_EQ(press(MediaKey::playPause, KeyPhase::up), Outcome::swallowed);
    EXPECT_EQ(types(client), (std::vector<std::uint32_t>{notification, 14}));
}

TEST_P(SimEventTapDisabling, CallbackThatReenablesItsPortKeepsEventsFlowing) {
    ClientTap client;
    client.answerWith([&client](const TapEvent& event) {
        if (event.type >= 0xFFFFFFFE) {
            client.port()->setEnabled(true);
        }
        return TapDisposition::drop;
    });
    ASSERT_TRUE(client.start(taps()));
    taps().disableTap(GetParam());
    EXPECT_TRUE(taps().taps()[0].enabled);
    EXPECT_EQ(press(MediaKey::fast, KeyPhase::down), Outcome::swallowed);
}

INSTANTIATE_TEST_SUITE_P(BothReasons, SimEventTapDisabling,
                         ::testing::Values(Sim::DisableReason::byTimeout,
                                           Sim::DisableReason::byUserInput),
                         [](const auto& test) {
                             return test.param == Sim::DisableReason::byTimeout ? "ByTimeout"
                                                                                : "ByUserInput";
                         });

TEST_F(SimEventTapServiceTest, RemovingAllTapsEndsTheirThreads) {
    ClientTap first;
    ClientTap second;
    ASSERT_TRUE(first.start(taps()));
    ASSERT_TRUE(second.start(taps()));
    taps().removeAllTaps();
    rt().runUntilIdle();
    EXPECT_TRUE(first.ended());
    EXPECT_TRUE(second.ended());
    EXPECT_EQ(press(MediaKey::next, KeyPhase::down), Outcome::passed);
    EXPECT_TRUE(first.seen().empty());
}

TEST(SimEventTapServiceTeardown, ContextTeardownEndsTapThreadsNobodyStopped) {
    ClientTap forgotten;
    {
        ScopedContext context(Runtime::Mode::virtualTime);
        auto mac = std::make_shared<SimulatedMac>();
        mac->installInto(platform());
        mac->accessibility().setTrusted(true);
        ASSERT_TRUE(forgotten.start(mac->eventTaps()));
    }
    // The runtime joined the tap thread, so its loop returned.
    EXPECT_TRUE(forgotten.ended());
}

TEST(SimEventTapEvents, SpecialKeysCarryKeyStateAndRepeatInTheirFirstDataWord) {
    struct Case {
        TapEvent event;
        std::int64_t data1;
        const char* description;
    };
    const Case cases[] = {
        {Sim::mediaKeyEvent(MediaKey::playPause, KeyPhase::down), 0x00100A00, "playPause down"},
        {Sim::mediaKeyEvent(MediaKey::next, KeyPhase::up), 0x00110B00, "next up"},
        {Sim::mediaKeyEvent(MediaKey::previous, KeyPhase::down, KeyRepeat::yes), 0x00120A01,
         "previous down repeat"},
        {Sim::mediaKeyEvent(MediaKey::rewind, KeyPhase::up), 0x00140B00, "rewind up"},
        {Sim::specialKeyEvent(SpecialKey::kSoundUp, KeyPhase::down), 0x00000A00,
         "special key 0 down"},
        {Sim::specialKeyEvent(SpecialKey::kMute, KeyPhase::up), 0x00070B00, "special key 7 up"},
        {Sim::specialKeyEvent(21, KeyPhase::down), 0x00150A00, "special key 21 down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.event.type, 14u);
        ASSERT_TRUE(c.event.fields.has_value());
        EXPECT_EQ(c.event.fields->subtype, 8);
        EXPECT_EQ(c.event.fields->data1, c.data1);
        EXPECT_EQ(Sim::describe(c.event), c.description);
    }
    EXPECT_EQ(Sim::describe(Sim::systemDefinedEvent(7, 0x00100A00)), "system-defined subtype 7");
    EXPECT_FALSE(Sim::unconvertibleEvent().fields.has_value());
    EXPECT_EQ(Sim::describe(Sim::unconvertibleEvent()), "unconvertible system-defined event");
}

TEST(SimEventTapEvents, EveryMediaKeyEventDecodesToWhatItWasBuiltFrom) {
    for (std::int32_t raw = 16; raw <= 20; ++raw) {
        const MediaKey key = *mediaKeyFromRawValue(raw);
        for (KeyPhase phase : {KeyPhase::down, KeyPhase::up}) {
            for (KeyRepeat repeat : {KeyRepeat::no, KeyRepeat::yes}) {
                const TapEvent event = Sim::mediaKeyEvent(key, phase, repeat);
                EXPECT_EQ(MediaKeyTap::decode(event.fields->data1),
                          (MediaKeyTap::DecodedKey{key, phase == KeyPhase::down,
                                                   repeat == KeyRepeat::yes}))
                    << Sim::describe(event);
            }
        }
    }
}

}  // namespace
}  // namespace tavlo
