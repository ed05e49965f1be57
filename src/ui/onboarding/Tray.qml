import QtQuick
import Tavlo.Ui

// The card in the middle of a step: a header with the mark, a name and a
// control, a hairline, then a few short facts.
Rectangle {
    id: tray
    // An image source for the mark; empty shows the empty slot.
    property string icon: ""
    property string name
    // [{symbol, text}]
    property var facts: []
    property Component control

    implicitHeight: content.implicitHeight
    radius: 13
    antialiasing: true
    color: OnboardingMaterial.tray
    border.width: 1
    border.color: OnboardingMaterial.hairline

    Column {
        id: content
        width: tray.width
        spacing: 0

        Item {
            width: parent.width
            height: 26 + 22
            Row {
                x: 13
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Item {
                    objectName: "mark"
                    width: 26
                    height: 26
                    Image {
                        objectName: "markIcon"
                        visible: tray.icon.length > 0
                        anchors.fill: parent
                        sourceSize.width: 78
                        sourceSize.height: 78
                        smooth: true
                        source: tray.icon
                    }
                    Rectangle {
                        objectName: "markSlot"
                        visible: tray.icon.length === 0
                        anchors.fill: parent
                        radius: 7.5
                        antialiasing: true
                        color: OnboardingMaterial.track
                    }
                }
                UiText {
                    objectName: "trayName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: tray.name
                    size: 14
                    weight: Font.DemiBold
                }
            }
            Loader {
                anchors.right: parent.right
                anchors.rightMargin: 13
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: tray.control
            }
        }
        Rectangle {
            x: 13
            width: parent.width - 26
            height: 1
            color: OnboardingMaterial.hairline
        }
        Column {
            x: 13
            width: parent.width - 26
            topPadding: 9
            bottomPadding: 11
            spacing: 6
            Repeater {
                model: tray.facts
                Row {
                    id: line
                    required property var modelData
                    spacing: 0
                    Item {
                        width: 13
                        height: fact.implicitHeight
                        SystemSymbol {
                            anchors.centerIn: parent
                            name: line.modelData.symbol
                            size: 11
                            tint: Theme.tertiary
                        }
                    }
                    Item { width: 8; height: 1 }
                    UiText {
                        id: fact
                        objectName: "fact"
                        text: line.modelData.text
                        size: 12
                        color: Theme.secondary
                    }
                }
            }
        }
    }
}
