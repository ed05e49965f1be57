import QtQuick
import Tavlo.Ui

// The panel's content: the now-playing card, the notice rows, the players and
// the footer, 300 points wide and as high as its content. Every change of its
// size goes to the window through panel.reportSize.
Item {
    id: root
    width: 300
    implicitWidth: 300
    implicitHeight: stack.implicitHeight + 20
    height: implicitHeight

    onImplicitHeightChanged: panel.reportSize(width, implicitHeight)
    Component.onCompleted: panel.reportSize(width, implicitHeight)

    Column {
        id: stack
        x: 10
        y: 10
        width: root.width - 20
        spacing: 10

        NowPlayingCard { width: stack.width }

        Reveal {
            width: stack.width
            shown: panel.permissionText.length > 0
            PermissionWarningRow { width: stack.width; text: panel.permissionText }
        }
        Reveal {
            width: stack.width
            shown: panel.hasAutomationWarning
            AutomationWarningRow { width: stack.width }
        }

        PlayersSection { width: stack.width }

        Reveal {
            width: stack.width
            shown: panel.hasPrimer
            // Built anew for each offer, so it starts collapsed.
            Loader {
                width: stack.width
                active: panel.hasPrimer
                sourceComponent: BrowserPrimerRow { width: stack.width }
            }
        }

        FooterRow { width: stack.width }
    }
}
