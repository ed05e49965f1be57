import QtQuick
import Tavlo.Ui

// A button over a text-like label, drawn at 45% opacity while pressed.
MouseArea {
    id: button
    default property alias label: holder.data
    property string tooltip: ""

    hoverEnabled: true
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: button.pressed ? 0.45 : 1.0
        Behavior on opacity { NumberAnimation { duration: Theme.motion(120); easing.type: Easing.OutQuad } }
    }

    HoverToolTip {
        text: button.tooltip
        shown: button.tooltip.length > 0 && button.containsMouse && !button.pressed
    }
}
