import QtQuick
import Tavlo.Ui

// One line of text whose changes cross-fade over 0.25 s: the old text fades
// out as the new one fades in. A fade has no motion, so it stays with reduce
// motion on.
Item {
    id: root
    property string text
    property real size: 13
    property int weight: Font.Normal
    property color color: Theme.primary
    property string shownText: ""
    property bool ready: false

    implicitHeight: current.implicitHeight
    height: implicitHeight
    Component.onCompleted: {
        shownText = text;
        ready = true;
    }
    onTextChanged: {
        if (!ready) {
            return;
        }
        previous.text = shownText;
        shownText = text;
        crossFade.restart();
    }

    UiText {
        id: previous
        width: root.width
        size: root.size
        weight: root.weight
        color: root.color
        opacity: 0
    }
    UiText {
        id: current
        width: root.width
        size: root.size
        weight: root.weight
        color: root.color
        text: root.text
    }
    ParallelAnimation {
        id: crossFade
        NumberAnimation { target: previous; property: "opacity"; from: 1; to: 0; duration: 250; easing.type: Easing.OutCubic }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }
}
