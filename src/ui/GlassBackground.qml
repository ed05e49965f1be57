import QtQuick
import Tavlo.Ui

// The translucent rounded material behind a window's content: the panel uses
// radius 17, the onboarding window 16. The content goes inside and sets the
// size.
Item {
    id: glass
    property real cornerRadius: 17
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        objectName: "glassMaterial"
        anchors.fill: parent
        radius: glass.cornerRadius
        color: Theme.glass
        border.width: 0.5
        border.color: Theme.glassEdge
        antialiasing: true
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
