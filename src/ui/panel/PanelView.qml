import QtQuick
import Tavlo.Ui

// The panel's content: the now-playing card, the notice rows, the players and
// the footer, 300 points wide and as high as its content. Every change of its
// size goes to the window through panel.reportSize.
Item {
    id: root
    required property PanelViewAdaptor panel
    width: 300
    implicitWidth: 300
    implicitHeight: stack.implicitHeight + 20
    height: implicitHeight

    onImplicitHeightChanged: root.panel.reportSize(width, implicitHeight)
    Component.onCompleted: root.panel.reportSize(width, implicitHeight)

    Column {
        id: stack
        x: 10
        y: 10
        width: root.width - 20
        spacing: 10

        NowPlayingCard { width: stack.width; panel: root.panel }

        Reveal {
            width: stack.width
            shown: root.panel.permissionText.length > 0
            source: Qt.resolvedUrl("PermissionWarningRow.qml")
            properties: ({ panel: root.panel })
        }
        Reveal {
            width: stack.width
            shown: root.panel.hasAutomationWarning
            source: Qt.resolvedUrl("AutomationWarningRow.qml")
            properties: ({ panel: root.panel })
        }

        PlayersSection { width: stack.width; panel: root.panel }

        Reveal {
            width: stack.width
            shown: root.panel.hasPrimer
            source: Qt.resolvedUrl("BrowserPrimerRow.qml")
            properties: ({ panel: root.panel })
        }

        FooterRow { width: stack.width; panel: root.panel }
    }
}
