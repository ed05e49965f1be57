#include "control/ControllerFactory.h"

#include <gtest/gtest.h>

#include "control/KeystrokeController.h"
#include "control/ScriptingBridgeController.h"
#include "keys/TargetAppRegistry.h"
#include "support/SimFixture.h"

namespace tavlo {
namespace {

using ControllerFactoryTest = SimFixture;

TEST_F(ControllerFactoryTest, EveryNativePlayerGetsAFreshControllerOfItsKind) {
    for (const TargetApp& target : TargetAppRegistry::all()) {
        auto controller = ControllerFactory::controller(target);
        ASSERT_NE(controller, nullptr) << target.id;
        EXPECT_EQ(controller->targetApp(), target);
        EXPECT_NE(controller, ControllerFactory::controller(target)) << target.id;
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

}  // namespace
}  // namespace tavlo
