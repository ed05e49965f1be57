import QtQuick
import Tavlo.Ui

// A picture of the system switch the user is about to flip: it turns itself
// on once, 0.55 s after it is first shown (at once with reduce motion).
Item {
    id: toggle
    property bool isOn: false
    width: 40
    height: 24
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: toggle.isOn ? Theme.tavlo : OnboardingMaterial.track
        Behavior on color { ColorAnimation { duration: Theme.reduceMotion ? 0 : 450; easing.type: Easing.OutCubic } }
    }
    Item {
        id: knob
        width: 20
        height: 20
        y: 2
        x: toggle.isOn ? toggle.width - width - 2 : 2
        Behavior on x { Spring { response: 0.55; dampingFraction: 1.0 } }

        // The knob's shadow: black at 25%, 1.5 soft, 1 downward.
        Rectangle {
            x: -0.75
            y: 0.25
            width: 21.5
            height: 21.5
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            y: 1
            width: 20
            height: 20
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            antialiasing: true
            color: "#FFFFFF"
        }
    }
    Timer {
        interval: 550
        running: !Theme.reduceMotion
        onTriggered: toggle.isOn = true
    }
    Component.onCompleted: if (Theme.reduceMotion) toggle.isOn = true
}
