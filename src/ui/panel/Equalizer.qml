import QtQuick
import Tavlo.Ui

// Three bars that bounce while a track plays; hidden from accessibility.
Item {
    id: equalizer
    property bool animate: false
    readonly property bool swinging: first.swinging || second.swinging || third.swinging
    width: 18
    height: 16
    Accessible.ignored: true

    Row {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 16
        spacing: 2
        EqualizerBar { id: first; barIndex: 0; animate: equalizer.animate; anchors.bottom: parent.bottom }
        EqualizerBar { id: second; barIndex: 1; animate: equalizer.animate; anchors.bottom: parent.bottom }
        EqualizerBar { id: third; barIndex: 2; animate: equalizer.animate; anchors.bottom: parent.bottom }
    }
}
