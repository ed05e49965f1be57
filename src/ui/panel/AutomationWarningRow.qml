import QtQuick
import Tavlo.Ui

// The Automation warning: who cannot hear Tavlo and why; a click opens the
// Automation settings.
PressableRowStyle {
    id: row
    height: body.implicitHeight + 12
    tooltip: panel.automationHelp
    onClicked: panel.openAutomationSettings()

    Rectangle {
        width: row.width
        height: row.height
        radius: 8
        antialiasing: true
        color: theme.withOpacity(theme.orange, 0.12)

        SystemSymbol {
            id: triangle
            x: 8
            name: "exclamationmark.triangle.fill"
            size: 13
            tint: theme.orange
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
                text: panel.automationTitle
            }
            UiText {
                objectName: "automationExplanation"
                width: body.width
                size: 11
                color: theme.secondary
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                text: panel.automationExplanation
            }
        }
        SystemSymbol {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.up.forward.app"
            size: 11
            tint: theme.secondary
        }
    }
}
