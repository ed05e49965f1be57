import QtQuick
import Tavlo.Ui

// A quiet text button without a background.
MouseArea {
    id: button
    property string text
    property bool emphasised: false
    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 4
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text

    UiText {
        id: label
        anchors.centerIn: parent
        text: button.text
        size: 11.5
        color: button.emphasised ? Theme.secondary : Theme.tertiary
        opacity: button.pressed ? 0.6 : 1.0
    }
}
