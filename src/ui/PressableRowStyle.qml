import QtQuick
import Tavlo.Ui

// A button over a row-like label: while pressed, a rounded rectangle of
// radius 8 filled with primary at 7% lies over the label.
MouseArea {
    id: button
    default property alias label: holder.data
    property string tooltip: ""

    hoverEnabled: true
    acceptedButtons: Qt.LeftButton
    cursorShape: Qt.ArrowCursor
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        antialiasing: true
        color: Theme.primaryAt(button.pressed ? 0.07 : 0)
        Behavior on color { ColorAnimation { duration: Theme.motion(120); easing.type: Easing.OutQuad } }
    }

    HoverToolTip {
        text: button.tooltip
        shown: button.tooltip.length > 0 && button.containsMouse && !button.pressed
    }
}
