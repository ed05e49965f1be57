#include "app/ControllerFactory.h"

#include <gtest/gtest.h>

#include "control/KeystrokeController.h"
#include "control/ScriptingBridgeController.h"
#include "keys/TargetAppRegistry.h"
#include "support/SimFixture.h"
#include "web/WebPlayerController.h"

namespace tavlo {
namespace {

using ControllerFactoryTest = SimFixture;

TEST_F(ControllerFactoryTest, EveryNativePlayerGetsAFreshControllerOfItsKind) {
    for (const TargetApp& target : TargetAppRegistry::all()) {
        auto controller = ControllerFactory::controller(target, platform());
        ASSERT_NE(controller, nullptr) << target.id;
        EXPECT_EQ(controller->targetApp(), target);
        EXPECT_NE(controller, ControllerFactory::controller(target, platform())) << target.id;
        if (const KeyMap* keyMap = target.method.keyMap()) {
            auto* keystrokes = dynamic_cast<KeystrokeController*>(controller.get());
            ASSERT_NE(keystrokes, nullptr) << target.id;
            EXPECT_EQ(keystrokes->keyMap(), *keyMap);
        } else {
            EXPECT_NE(dynamic_cast<ScriptingBridgeController*>(controller.get()), nullptr)
                << target.id;
        }
    }
}

TEST_F(ControllerFactoryTest, EveryWebPlayerGetsAWebPlayerControllerForItsPlayer) {
    for (const TargetApp& target : TargetAppRegistry::webApps()) {
        auto controller = ControllerFactory::controller(target, platform());
        auto* web = dynamic_cast<WebPlayerController*>(controller.get());
        ASSERT_NE(web, nullptr) << target.id;
        EXPECT_EQ(web->targetApp(), target);
        EXPECT_EQ(web->target(), *target.webTarget());
    }
}

}  // namespace
}  // namespace tavlo
