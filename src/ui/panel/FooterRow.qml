import QtQuick
import Tavlo.Ui

// A divider, then the gear menu at the left and Quit at the right, and under
// them the way the media keys come in where the desktop has several.
Column {
    id: footer
    required property PanelViewAdaptor panel
    spacing: 8

    Rectangle {
        width: footer.width
        height: 1
        color: Theme.primaryAt(0.1)
    }
    Item {
        width: footer.width
        height: Math.max(gear.height, quit.height)

        GearMenuButton {
            id: gear
            panel: footer.panel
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
            tooltip: footer.panel.quitHelp
            onClicked: footer.panel.quit()
            UiText {
                id: quitLabel
                objectName: "quitLabel"
                anchors.centerIn: parent
                size: 12
                text: footer.panel.quitTitle
            }
        }
    }
    UiText {
        objectName: "keyCaptureLine"
        visible: text.length > 0
        x: 8
        width: footer.width - 16
        size: 11
        color: Theme.primaryAt(0.5)
        text: footer.panel.keyCaptureLine
    }
}
