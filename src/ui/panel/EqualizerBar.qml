import QtQuick
import Tavlo.Ui

// One equaliser bar: 2.5 wide, its base height (5, 10 or 7), and 1.7 times
// that while tall. Animated it swings between the two for ever, 0.5 s each
// way, starting `barIndex` x 0.12 s late; still, it settles at its base.
Rectangle {
    id: bar
    property int barIndex: 0
    property bool animate: false
    readonly property real baseHeight: [5, 10, 7][barIndex]
    readonly property real tallHeight: baseHeight * 1.7
    // Whether it swings now (every frame redraws while it does).
    readonly property bool swinging: bounce.running

    width: 2.5
    height: baseHeight
    radius: 1
    antialiasing: true
    color: Theme.tavlo

    onAnimateChanged: swing()
    Component.onCompleted: swing()

    function swing() {
        if (animate) {
            settle.stop();
            bounce.restart();
        } else {
            bounce.stop();
            settle.restart();
        }
    }

    SequentialAnimation {
        id: bounce
        PauseAnimation { duration: bar.barIndex * 120 }
        SequentialAnimation {
            loops: Animation.Infinite
            NumberAnimation { target: bar; property: "height"; to: bar.tallHeight; duration: 500; easing.type: Easing.InOutQuad }
            NumberAnimation { target: bar; property: "height"; to: bar.baseHeight; duration: 500; easing.type: Easing.InOutQuad }
        }
    }
    NumberAnimation {
        id: settle
        target: bar
        property: "height"
        to: bar.baseHeight
        duration: Theme.motion(250)
        easing.type: Easing.OutQuad
    }
}
