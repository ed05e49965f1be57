import QtQuick
import Tavlo.Ui

// The "Playing" capsule: solid accent on the pinned row, a light accent wash
// elsewhere; it fades in and out.
Rectangle {
    id: chip
    property string text
    property bool shown: false
    // On the pinned row.
    property bool solid: false

    objectName: "playingChip"
    visible: opacity > 0
    opacity: chip.shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    width: label.implicitWidth + 14
    height: label.implicitHeight + 7
    radius: height / 2
    antialiasing: true
    color: chip.solid ? Theme.tavlo : Theme.withOpacity(Theme.tavlo, 0.12)
    Behavior on color { ColorAnimation { duration: Theme.motion(200); easing.type: Easing.OutQuad } }

    UiText {
        id: label
        objectName: "playingChipLabel"
        anchors.centerIn: parent
        size: 9.5
        weight: Font.DemiBold
        font.letterSpacing: 0.3
        color: chip.solid ? Qt.rgba(1, 1, 1, 0.85) : Theme.withOpacity(Theme.tavlo, 0.9)
        text: chip.text
    }
}
