import QtQuick
import Tavlo.Ui

// The permission step: waiting for the Accessibility switch (with help after
// a while), or, when the grant came but the key listener did not start, the
// offer to relaunch. The tap-failed form wins.
Item {
    id: step
    readonly property bool tapFailed: onboarding.showTapFailed
    readonly property string tavloIcon: "image://tavlo/asset/AppIcon/-/0/26"

    StepScaffold {
        objectName: "waiting"
        anchors.fill: parent
        opacity: step.tapFailed ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { Spring { response: 0.35; dampingFraction: 0.9 } }

        title: "One switch."
        subline: "macOS makes you flip this one yourself."
        primaryTitle: "Open System Settings"
        onPrimaryAction: onboarding.openSystemSettings()
        step: "permission"
        tray: Tray {
            icon: step.tavloIcon
            name: "Tavlo"
            facts: [{symbol: "music.note", text: "Catches your media keys"},
                    {symbol: "eye.slash", text: "Can't read your screen or files"}]
            control: SettingsToggleMock {}
        }
        quiet: Item {
            implicitHeight: Math.max(helper.implicitHeight, waitingLine.implicitHeight)
            Column {
                id: helper
                objectName: "reopenHelper"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3
                opacity: onboarding.showReopenHelper ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { Spring { response: 0.35; dampingFraction: 0.9 } }
                GhostButtonStyle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Can't find it? Reopen System Settings"
                    emphasised: true
                    onClicked: onboarding.openSystemSettings()
                }
                GhostButtonStyle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Still stuck? Fix and retry"
                    onClicked: onboarding.fixAndRetry()
                }
            }
            Column {
                id: waitingLine
                objectName: "waitingLine"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3
                opacity: onboarding.showReopenHelper ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { Spring { response: 0.35; dampingFraction: 0.9 } }
                UiText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Waiting for the switch."
                    size: 11.5
                    color: theme.tertiary
                }
                GhostButtonStyle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Later"
                    onClicked: onboarding.skipPermission()
                }
            }
        }
    }

    StepScaffold {
        objectName: "tapFailed"
        anchors.fill: parent
        opacity: step.tapFailed ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { Spring { response: 0.35; dampingFraction: 0.9 } }

        title: "Almost."
        subline: "Access is granted, but Tavlo's key listener didn't come up."
        primaryTitle: "Quit & Reopen Tavlo"
        onPrimaryAction: onboarding.quitAndReopen()
        step: "permission"
        tray: Tray {
            icon: step.tavloIcon
            name: "Tavlo"
            facts: [{symbol: "checkmark.circle", text: "Accessibility access granted"},
                    {symbol: "arrow.clockwise", text: "A quick relaunch sorts it out"}]
            control: SystemSymbol { name: "exclamationmark.triangle.fill"; size: 15; tint: theme.tavlo }
        }
        quiet: Item {
            implicitHeight: later.implicitHeight
            GhostButtonStyle {
                id: later
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Later"
                onClicked: onboarding.skipPermission()
            }
        }
    }
}
