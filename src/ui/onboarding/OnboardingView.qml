import QtQuick
import Tavlo.Ui

// The onboarding window's content, 400 by 352: the permission step, then the
// done step. The steps slide 24 points as they fade (only fade with reduce
// motion).
Item {
    id: root
    required property OnboardingViewAdaptor onboarding
    width: 400
    height: 352
    implicitWidth: 400
    implicitHeight: 352
    readonly property bool isDone: root.onboarding.step === "done"
    readonly property real slide: Theme.reduceMotion ? 0 : 24
    // spring(0.4, 0.85); the platform's default animation with reduce motion.
    readonly property int stepDuration: Theme.reduceMotion ? 250 : 450

    Binding {
        target: OnboardingMaterial
        property: "dark"
        value: Theme.dark
    }

    PermissionStepView {
        objectName: "permissionStep"
        onboarding: root.onboarding
        width: root.width
        height: root.height
        x: root.isDone ? -root.slide : 0
        opacity: root.isDone ? 0 : 1
        visible: opacity > 0
        Behavior on x { NumberAnimation { duration: root.stepDuration; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: root.stepDuration; easing.type: Easing.OutCubic } }
    }
    DoneStepView {
        objectName: "doneStep"
        onboarding: root.onboarding
        width: root.width
        height: root.height
        x: root.isDone ? 0 : root.slide
        opacity: root.isDone ? 1 : 0
        visible: opacity > 0
        Behavior on x { NumberAnimation { duration: root.stepDuration; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: root.stepDuration; easing.type: Easing.OutCubic } }
    }
}
