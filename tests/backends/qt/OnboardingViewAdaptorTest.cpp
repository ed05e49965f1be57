#include "backends/qt/OnboardingViewAdaptor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "backends/qt/QtImageStore.h"
#include "backends/sim/SimWorkspace.h"
#include "keys/TargetAppRegistry.h"
#include "support/ChangeSignals.h"
#include "support/SimFixture.h"
#include "ui/onboarding/OnboardingModel.h"

namespace tavlo {
namespace {

using Signals = std::map<std::string, int>;

// A change of the model and the change signals it must emit, each once.
struct ModelChange {
    std::function<void(OnboardingModel&)> change;
    Signals emitted;
};

// How each property of the adaptor changes. A property missing here fails
// the test: every change signal is checked.
const std::map<std::string, ModelChange>& onboardingChanges() {
    static const std::map<std::string, ModelChange> table = [] {
        auto routed = [](OnboardingModel& m) {
            m.routedPlayer().set(TargetAppRegistry::app("spotify"));
        };
        // The done step's tray names the routed player.
        Signals routedSignals{{"routedPlayerChanged", 1}, {"doneChanged", 1}};
        auto primer = [](OnboardingModel& m) {
            m.automationPrimerPlayerName().set(std::string("Spotify"));
        };
        return std::map<std::string, ModelChange>{
            {"step",
             {[](OnboardingModel& m) { m.step().set(OnboardingModel::Step::done); },
              {{"stepChanged", 1}}}},
            {"showReopenHelper",
             {[](OnboardingModel& m) { m.showReopenHelper().set(true); },
              {{"showReopenHelperChanged", 1}}}},
            {"showTapFailed",
             {[](OnboardingModel& m) { m.showTapFailed().set(true); },
              {{"showTapFailedChanged", 1}}}},
            {"hasRoutedPlayer", {routed, routedSignals}},
            {"routedPlayerName", {routed, routedSignals}},
            {"routedPlayerIcon", {routed, routedSignals}},
            {"done", {routed, routedSignals}},
            {"automationPrimerPlayerName", {primer, {{"automationPrimerPlayerNameChanged", 1}}}},
            {"automationPrimer", {primer, {{"automationPrimerPlayerNameChanged", 1}}}},
        };
    }();
    return table;
}

class OnboardingViewAdaptorTest : public SimFixture {
  protected:
    OnboardingViewAdaptorTest() { mac->workspace().install("com.spotify.client", "Spotify"); }

    std::shared_ptr<QtImageStore> images = std::make_shared<QtImageStore>();
};

TEST_F(OnboardingViewAdaptorTest, EveryPropertySignalsItsChangeAndNoOtherSignals) {
    auto properties = ChangeSignals::notifyingProperties(OnboardingViewAdaptor::staticMetaObject);
    ASSERT_FALSE(properties.empty());
    for (const QMetaProperty& property : properties) {
        SCOPED_TRACE(property.name());
        auto change = onboardingChanges().find(property.name());
        ASSERT_NE(change, onboardingChanges().end()) << "no change of this property is tested";
        auto model = OnboardingModel::make(OnboardingModel::Services::of(platform()), {});
        OnboardingViewAdaptor adaptor(model, images);
        QVariant before = property.read(&adaptor);
        ChangeSignals spies(adaptor);

        change->second.change(*model);
        EXPECT_NE(property.read(&adaptor), before);
        EXPECT_EQ(spies.takeEmitted(), change->second.emitted);
        // The same state again changes nothing.
        change->second.change(*model);
        EXPECT_TRUE(spies.takeEmitted().empty());
    }
}

TEST_F(OnboardingViewAdaptorTest, FormsCarryTheStepsTexts) {
    auto model = OnboardingModel::make(OnboardingModel::Services::of(platform()), {});
    OnboardingViewAdaptor adaptor(model, images);
    QVariantMap waiting = adaptor.waiting().toMap();
    EXPECT_EQ(waiting["title"].toString(), "One switch.");
    EXPECT_EQ(waiting["primaryTitle"].toString(), "Open System Settings");
    QVariantList facts = waiting["facts"].toList();
    ASSERT_EQ(facts.size(), 2);
    EXPECT_EQ(facts[0].toMap()["symbol"].toString(), "music.note");
    EXPECT_EQ(facts[0].toMap()["text"].toString(), "Catches your media keys");
    EXPECT_EQ(adaptor.tapFailed().toMap()["title"].toString(), "Almost.");
    EXPECT_EQ(adaptor.done().toMap()["trayName"].toString(), "No player yet");
    EXPECT_EQ(adaptor.waitingLine(), "Waiting for the switch.");
    EXPECT_EQ(adaptor.laterTitle(), "Later");
}

}  // namespace
}  // namespace tavlo
