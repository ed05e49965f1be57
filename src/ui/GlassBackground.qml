import QtQuick
import Tavlo.Ui

// The translucent rounded material behind a window's content: the panel uses
// radius 17, the onboarding window 16. The content goes inside and sets the
// size. A platform that puts its own material behind the window turns
// Theme.drawsGlass off, and the content then lies on that.
Item {
    id: glass
    property real cornerRadius: 17
    property bool drawsMaterial: Theme.drawsGlass
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        objectName: "glassMaterial"
        visible: glass.drawsMaterial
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
