import QtQuick
import Tavlo.Ui

// The done step: where the media keys go now. It settles from 98% to full
// size when it first shows.
Item {
    id: done
    required property OnboardingViewAdaptor onboarding
    property bool didAppear: false

    StepScaffold {
        anchors.fill: parent
        transformOrigin: Item.Center
        scale: done.didAppear || Theme.reduceMotion ? 1.0 : 0.98
        Behavior on scale {
            enabled: !Theme.reduceMotion
            Spring { response: 0.5; dampingFraction: 0.72 }
        }

        title: done.onboarding.done.title
        titleColor: Theme.tavlo
        subline: done.onboarding.done.subline
        primaryTitle: done.onboarding.done.primaryTitle
        isDefaultAction: true
        onPrimaryAction: done.onboarding.finish()
        step: "done"
        tray: Tray {
            width: parent.width
            icon: done.onboarding.routedPlayerIcon
            name: done.onboarding.done.trayName
            facts: done.onboarding.done.facts
            control: SystemSymbol { name: "checkmark.circle.fill"; size: 18; tint: Theme.tavlo }
        }
        quiet: Item {
            width: parent.width
            implicitHeight: primer.visible ? primer.implicitHeight : 0
            UiText {
                id: primer
                objectName: "automationPrimer"
                visible: done.onboarding.automationPrimer.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                text: done.onboarding.automationPrimer
                size: 11.5
                color: Theme.tertiary
            }
        }
    }
    onVisibleChanged: if (done.visible) done.didAppear = true
    Component.onCompleted: if (done.visible) done.didAppear = true
}
