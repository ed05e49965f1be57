import QtQuick
import Tavlo.Ui

// What both steps share: a heading, a subline, the tray, the main button,
// the quiet actions under it, and the progress bar at the bottom.
Item {
    id: scaffold
    property string title
    property color titleColor: Theme.primary
    property string subline
    property string primaryTitle
    // The main button answers the Return key.
    property bool isDefaultAction: false
    property string step: "permission"
    // The card and the quiet actions, each as wide as the scaffold's column
    // (set their width to the parent's).
    property alias tray: trayHolder.data
    property alias quiet: quietHolder.data
    signal primaryAction()

    Column {
        x: 22
        y: 50
        width: scaffold.width - 44
        spacing: 0

        UiText {
            objectName: "title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: scaffold.title
            size: 20
            weight: Font.DemiBold
            font.letterSpacing: -0.44
            color: scaffold.titleColor
        }
        Item { width: 1; height: 4 }
        UiText {
            objectName: "subline"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            text: scaffold.subline
            size: 12.5
            color: Theme.secondary
        }
        Item { width: 1; height: 16 }
        Item {
            id: trayHolder
            width: parent.width
            height: childrenRect.height
        }
        Item { width: 1; height: 15 }
        PrimaryButtonStyle {
            objectName: "primaryButton"
            width: parent.width
            text: scaffold.primaryTitle
            onClicked: scaffold.primaryAction()
        }
        Item { width: 1; height: 9 }
        Item {
            id: quietHolder
            width: parent.width
            height: childrenRect.height
        }
    }
    ProgressSegments {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 22
        current: scaffold.step
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: scaffold.isDefaultAction && scaffold.visible
        onActivated: scaffold.primaryAction()
    }
}
