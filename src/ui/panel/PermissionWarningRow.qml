import QtQuick
import Tavlo.Ui

// The Accessibility warning: a triangle and what to do about it, on orange.
PressableRowStyle {
    id: row
    required property PanelViewAdaptor panel
    height: Math.max(label.implicitHeight, 16) + 12
    onClicked: row.panel.activatePermissionWarning()

    Rectangle {
        width: row.width
        height: row.height
        radius: 8
        antialiasing: true
        color: Theme.withOpacity(Theme.orange, 0.12)

        Row {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            SystemSymbol {
                name: "exclamationmark.triangle.fill"
                size: 13
                tint: Theme.orange
                anchors.verticalCenter: parent.verticalCenter
            }
            UiText {
                id: label
                objectName: "permissionText"
                size: 12.5
                weight: Font.Medium
                text: row.panel.permissionText
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
