import QtQuick
import Tavlo.Ui

// The step's main button: an inverted pill the full width, 42 high, dark with
// light text in the light appearance and light with dark text in the dark one.
MouseArea {
    id: button
    property string text
    implicitHeight: 42
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text

    scale: pressed && !Theme.reduceMotion ? 0.97 : 1.0
    Behavior on scale { Spring { response: 0.12; dampingFraction: 1.0 } }

    Rectangle {
        anchors.fill: parent
        radius: 12
        antialiasing: true
        color: Theme.primary
        opacity: button.pressed ? 0.85 : 1.0
    }
    UiText {
        anchors.centerIn: parent
        text: button.text
        size: 14.5
        weight: Font.DemiBold
        // The platform's text-background colour.
        color: Theme.dark ? "#1E1E1E" : "#FFFFFF"
    }
}
