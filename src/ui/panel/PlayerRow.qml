import QtQuick
import Tavlo.Ui

// One player: its icon, its name and, while it plays, the "Playing" chip. A
// click pins the keys to it (or, on the pinned row, back to following).
PressableRowStyle {
    id: row
    // Set by the section as the row is made.
    property PanelViewAdaptor panel: null
    required property string rowId
    required property string title
    required property string iconKind
    required property string iconName
    required property string iconImage
    required property bool isSelected
    required property bool isAudioActive
    required property bool isKeyboardHighlighted
    required property bool isKeyboardHighlightActive
    required property string helpText
    required property bool isWeb

    property bool isHovering: false
    // A keyboard highlight anywhere suppresses hover highlights.
    readonly property bool highlighted: row.isKeyboardHighlighted || (row.isHovering && !row.isKeyboardHighlightActive)

    objectName: "row:" + rowId
    height: 36
    tooltip: helpText
    onClicked: row.panel.activateRow(row.rowId)
    onEntered: {
        row.isHovering = true;
        row.panel.clearKeyboardHighlight();
    }
    onExited: row.isHovering = false

    // Web rows fade in when they come.
    opacity: 0
    Component.onCompleted: row.opacity = 1
    Behavior on opacity {
        enabled: row.isWeb
        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
    }

    Rectangle {
        objectName: "rowBackground"
        width: row.width
        height: row.height
        radius: 8
        antialiasing: true
        color: row.isSelected ? Theme.withOpacity(Theme.tavlo, 0.16)
                              : Theme.primaryAt(row.highlighted ? 0.08 : 0)
        Behavior on color { ColorAnimation { duration: Theme.motion(180); easing.type: Easing.OutQuad } }

        RowIcon {
            id: icon
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            kind: row.iconKind
            name: row.iconName
            image: row.iconImage
        }
        UiText {
            objectName: "rowTitle"
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: chip.visible ? chip.left : parent.right
            anchors.rightMargin: chip.visible ? 4 : 8
            anchors.verticalCenter: parent.verticalCenter
            size: 13
            text: row.title
        }
        PlaybackChip {
            id: chip
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.panel ? row.panel.playingChip : ""
            shown: row.isAudioActive
            solid: row.isSelected
        }
    }
}
