import QtQuick
import Tavlo.Ui

// The done step: where the media keys go now. It settles from 98% to full
// size when it first shows.
Item {
    id: done
    property bool didAppear: false

    StepScaffold {
        anchors.fill: parent
        transformOrigin: Item.Center
        scale: done.didAppear || theme.reduceMotion ? 1.0 : 0.98
        Behavior on scale {
            enabled: !theme.reduceMotion
            Spring { response: 0.5; dampingFraction: 0.72 }
        }

        title: "Done."
        titleColor: theme.tavlo
        subline: "Play/pause now plays and pauses."
        primaryTitle: "Start listening"
        isDefaultAction: true
        onPrimaryAction: onboarding.finish()
        step: "done"
        tray: Tray {
            icon: onboarding.routedPlayerIcon
            name: onboarding.hasRoutedPlayer ? onboarding.routedPlayerName : "No player yet"
            facts: [{symbol: "arrow.right",
                     text: onboarding.hasRoutedPlayer ? "Your keys route here now"
                                                      : "Install one and Tavlo finds it"},
                    {symbol: "slider.horizontal.3", text: "Change it anytime from the menu bar"}]
            control: SystemSymbol { name: "checkmark.circle.fill"; size: 18; tint: theme.tavlo }
        }
        quiet: Item {
            implicitHeight: primer.visible ? primer.implicitHeight : 0
            UiText {
                id: primer
                objectName: "automationPrimer"
                visible: onboarding.automationPrimerPlayerName.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                text: "macOS will ask once to let Tavlo talk to " + onboarding.automationPrimerPlayerName + "."
                size: 11.5
                color: theme.tertiary
            }
        }
    }
    Component.onCompleted: didAppear = true
}
