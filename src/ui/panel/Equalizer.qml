import QtQuick
import Tavlo.Ui

// Three bars that bounce while a track plays; hidden from accessibility.
Item {
    id: equalizer
    property bool animate: false
    width: 18
    height: 16
    Accessible.ignored: true

    Row {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 16
        spacing: 2
        Repeater {
            model: 3
            EqualizerBar {
                required property int index
                barIndex: index
                animate: equalizer.animate
                anchors.bottom: parent ? parent.bottom : undefined
            }
        }
    }
}
