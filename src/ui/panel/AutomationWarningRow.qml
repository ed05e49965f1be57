import QtQuick
import Tavlo.Ui

// The Automation warning: who cannot hear Tavlo and why; a click opens the
// Automation settings.
PressableRowStyle {
    id: row
    required property PanelViewAdaptor panel
    height: body.implicitHeight + 12
    tooltip: row.panel.automationHelp
    onClicked: row.panel.openAutomationSettings()

    Rectangle {
        width: row.width
        height: row.height
        radius: 8
        antialiasing: true
        color: Theme.withOpacity(Theme.orange, 0.12)

        SystemSymbol {
            id: triangle
            x: 8
            name: "exclamationmark.triangle.fill"
            size: 13
            tint: Theme.orange
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            id: body
            anchors.left: triangle.right
            anchors.leftMargin: 8
            anchors.right: arrow.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            UiText {
                objectName: "automationTitle"
                width: body.width
                size: 12.5
                weight: Font.Medium
                text: row.panel.automationTitle
            }
            UiText {
                objectName: "automationExplanation"
                width: body.width
                size: 11
                color: Theme.secondary
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                text: row.panel.automationExplanation
            }
        }
        SystemSymbol {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.up.forward.app"
            size: 11
            tint: Theme.secondary
        }
    }
}
