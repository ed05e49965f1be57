import QtQuick
import Tavlo.Ui

// A divider, then the gear menu at the left and Quit at the right.
Column {
    id: footer
    spacing: 8

    Rectangle {
        width: footer.width
        height: 1
        color: theme.primaryAt(0.1)
    }
    Item {
        width: footer.width
        height: Math.max(gear.height, quit.height)

        GearMenuButton {
            id: gear
            x: 8
            anchors.verticalCenter: parent.verticalCenter
        }
        PressableTextStyle {
            id: quit
            objectName: "quitButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: quitLabel.implicitWidth
            height: quitLabel.implicitHeight + 4
            tooltip: "Quit Tavlo"
            onClicked: panel.quit()
            UiText {
                id: quitLabel
                anchors.centerIn: parent
                size: 12
                text: "Quit"
            }
        }
    }
}
