#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ChangeWaiter.h"
#include "app/AppCoordinator.h"
#include "backends/linux/LinuxPlayerServices.h"
#include "backends/linux/MprisPlayers.h"
#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Context.h"
#include "base/LogRouter.h"
#include "base/MainQueue.h"
#include "base/MemoryLogSink.h"
#include "base/SerialQueue.h"
#include "catalogue/MediaKey.h"
#include "keys/MediaKeyTap.h"
#include "platform/Platform.h"
#include "settings/Preferences.h"
#include "support/PrivateSessionBus.h"

namespace tavlo {

// The program over a private bus: the Linux player services, and the
// simulated Mac for the rest (its tap takes the keys). The coordinator is
// made by the test.
class LinuxAppFixture : public ::testing::Test {
  protected:
    // `soundServer`: the sound server the audio list asks (by default one
    // that is not there); `mode`: the context's clock.
    explicit LinuxAppFixture(const std::string& soundServer = "unix:/nonexistent",
                             Runtime::Mode mode = Runtime::Mode::real)
        : context(mode) {
        mac->installInto(platform());
        mac->accessibility().setTrusted(true);
        services = LinuxPlayerServices::install(platform(), {bus.address(), soundServer});
        waiter = std::make_unique<ChangeWaiter>(services->bus->changed);
    }
    ~LinuxAppFixture() override {
        if (coordinator) {
            coordinator->tap().stop();
        }
        context->runtime().runUntilIdle();
    }

    void startAutomatic() {
        Preferences::setSelectedTargetAppID(std::string(Preferences::autoSentinel));
        coordinator = AppCoordinator::make(platform());
        coordinator->start();
    }
    bool waitFor(const std::string& busName, const std::function<bool(const MprisPlayer&)>& check) {
        return waiter->waitUntil([&] {
            for (const MprisPlayer& p : services->bus->players()) {
                if (p.busName == busName) {
                    return check(p);
                }
            }
            return false;
        });
    }
    void press(MediaKey key) {
        using KeyPhase = SimEventTapService::KeyPhase;
        mac->eventTaps().inject(SimEventTapService::mediaKeyEvent(key, KeyPhase::down));
        mac->eventTaps().inject(SimEventTapService::mediaKeyEvent(key, KeyPhase::up));
        auto done = std::make_shared<std::atomic<bool>>(false);
        coordinator->commandQueue().async(
            [done] { MainQueue::shared().async([done] { *done = true; }); });
        ASSERT_TRUE(
            context->runtime().runUntil([&] { return done->load(); }, std::chrono::seconds(10)));
    }
    bool logged(const std::string& line) { return context->log().memory().contains(line); }

    ScopedContext context;
    std::shared_ptr<SimulatedMac> mac = std::make_shared<SimulatedMac>();
    PrivateSessionBus bus;
    std::shared_ptr<LinuxPlayerServices> services;
    std::unique_ptr<ChangeWaiter> waiter;
    std::shared_ptr<AppCoordinator> coordinator;
};

}  // namespace tavlo
