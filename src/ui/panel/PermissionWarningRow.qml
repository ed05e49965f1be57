import QtQuick
import Tavlo.Ui

// The Accessibility warning: a triangle and what to do about it, on orange.
PressableRowStyle {
    id: row
    property string text
    height: Math.max(label.implicitHeight, 16) + 12
    onClicked: panel.activatePermissionWarning()

    Rectangle {
        width: row.width
        height: row.height
        radius: 8
        antialiasing: true
        color: theme.withOpacity(theme.orange, 0.12)

        Row {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            SystemSymbol {
                name: "exclamationmark.triangle.fill"
                size: 13
                tint: theme.orange
                anchors.verticalCenter: parent.verticalCenter
            }
            UiText {
                id: label
                objectName: "permissionText"
                size: 12.5
                weight: Font.Medium
                text: row.text
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
