import QtQuick
import Tavlo.Ui

// The permission step: waiting for the Accessibility switch (with help after
// a while), or, when the grant came but the key listener did not start, the
// offer to relaunch. The tap-failed form wins.
Item {
    id: view
    required property OnboardingViewAdaptor onboarding
    readonly property bool tapFailed: view.onboarding.showTapFailed
    readonly property string tavloIcon: "image://tavlo/asset/AppIcon/-/0/26"

    StepScaffold {
        objectName: "waiting"
        anchors.fill: parent
        opacity: view.tapFailed ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { Spring { response: 0.35; dampingFraction: 0.9 } }

        title: view.onboarding.waiting.title
        subline: view.onboarding.waiting.subline
        primaryTitle: view.onboarding.waiting.primaryTitle
        onPrimaryAction: view.onboarding.openSystemSettings()
        step: "permission"
        tray: Tray {
            width: parent.width
            icon: view.tavloIcon
            name: view.onboarding.waiting.trayName
            facts: view.onboarding.waiting.facts
            control: SettingsToggleMock {}
        }
        quiet: Item {
            width: parent.width
            implicitHeight: Math.max(helper.implicitHeight, waitingLine.implicitHeight)
            Column {
                id: helper
                objectName: "reopenHelper"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3
                opacity: view.onboarding.showReopenHelper ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { Spring { response: 0.35; dampingFraction: 0.9 } }
                GhostButtonStyle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    objectName: "reopenSettings"
                    text: view.onboarding.reopenSettingsTitle
                    emphasised: true
                    onClicked: view.onboarding.openSystemSettings()
                }
                GhostButtonStyle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    objectName: "fixAndRetry"
                    text: view.onboarding.fixAndRetryTitle
                    onClicked: view.onboarding.fixAndRetry()
                }
            }
            Column {
                id: waitingLine
                objectName: "waitingLine"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3
                opacity: view.onboarding.showReopenHelper ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { Spring { response: 0.35; dampingFraction: 0.9 } }
                UiText {
                    objectName: "waitingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: view.onboarding.waitingLine
                    size: 11.5
                    color: Theme.tertiary
                }
                GhostButtonStyle {
                    objectName: "later"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: view.onboarding.laterTitle
                    onClicked: view.onboarding.skipPermission()
                }
            }
        }
    }

    StepScaffold {
        objectName: "tapFailed"
        anchors.fill: parent
        opacity: view.tapFailed ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { Spring { response: 0.35; dampingFraction: 0.9 } }

        title: view.onboarding.tapFailed.title
        subline: view.onboarding.tapFailed.subline
        primaryTitle: view.onboarding.tapFailed.primaryTitle
        onPrimaryAction: view.onboarding.quitAndReopen()
        step: "permission"
        tray: Tray {
            width: parent.width
            icon: view.tavloIcon
            name: view.onboarding.tapFailed.trayName
            facts: view.onboarding.tapFailed.facts
            control: SystemSymbol { name: "exclamationmark.triangle.fill"; size: 15; tint: Theme.tavlo }
        }
        quiet: Item {
            width: parent.width
            implicitHeight: later.implicitHeight
            GhostButtonStyle {
                id: later
                objectName: "later"
                anchors.horizontalCenter: parent.horizontalCenter
                text: view.onboarding.laterTitle
                onClicked: view.onboarding.skipPermission()
            }
        }
    }
}
