import QtQuick
import Tavlo.Ui

// The offer to let Tavlo see a browser's tabs: a header that folds open to
// say why, with "Allow for <browser>" and "No thanks". Starts folded each
// time it is made.
Column {
    id: primer
    property bool isExpanded: false
    spacing: 8

    PressableRowStyle {
        id: header
        objectName: "primerHeader"
        width: primer.width
        height: question.implicitHeight + 12
        onClicked: primer.isExpanded = !primer.isExpanded

        UiText {
            id: question
            objectName: "primerQuestion"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            size: 12
            color: theme.secondary
            text: "SoundCloud or YouTube in a browser?"
        }
        SystemSymbol {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            name: primer.isExpanded ? "chevron.up" : "chevron.down"
            size: 9
            weightScale: 1.1
            tint: theme.tertiary
        }
    }

    Reveal {
        objectName: "primerDetails"
        width: primer.width
        shown: primer.isExpanded

        Column {
            x: 8
            width: primer.width - 16
            spacing: 8

            UiText {
                objectName: "primerBody"
                width: parent.width
                size: 11.5
                color: theme.secondary
                wrapMode: Text.WordWrap
                maximumLineCount: 100
                elide: Text.ElideNone
                lineHeight: 1.08
                text: panel.primerBody
            }
            Row {
                spacing: 10
                PressableTextStyle {
                    objectName: "primerAllow"
                    width: allowLabel.implicitWidth + 16
                    height: 22
                    onClicked: panel.allowBrowser()
                    Rectangle {
                        width: parent.width
                        height: parent.height
                        radius: 6
                        antialiasing: true
                        color: theme.tavlo
                        UiText {
                            id: allowLabel
                            anchors.centerIn: parent
                            size: 11
                            weight: Font.Medium
                            color: "white"
                            text: panel.primerAllowTitle
                        }
                    }
                }
                PressableTextStyle {
                    objectName: "primerDismiss"
                    width: noThanks.implicitWidth + 8
                    height: 22
                    onClicked: panel.dismissBrowserPrimer()
                    UiText {
                        id: noThanks
                        anchors.centerIn: parent
                        size: 11
                        color: theme.secondary
                        text: "No thanks"
                    }
                }
            }
        }
    }
}
