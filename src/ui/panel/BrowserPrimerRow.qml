import QtQuick
import Tavlo.Ui

// The offer to let Tavlo see a browser's tabs: a header that folds open to
// say why, with "Allow for <browser>" and "No thanks". Each offer starts
// folded.
Column {
    id: primer
    required property PanelViewAdaptor panel
    property bool isExpanded: false
    spacing: 8

    Connections {
        target: primer.panel
        function onPrimerChanged() {
            if (primer.panel.hasPrimer) {
                primer.isExpanded = false;
            }
        }
    }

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
            color: Theme.secondary
            text: primer.panel.primerQuestion
        }
        SystemSymbol {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            name: primer.isExpanded ? "chevron.up" : "chevron.down"
            size: 9
            weightScale: 1.1
            tint: Theme.tertiary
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
                color: Theme.secondary
                wrapMode: Text.WordWrap
                maximumLineCount: 100
                elide: Text.ElideNone
                lineHeight: 1.08
                text: primer.panel.primerBody
            }
            Row {
                spacing: 10
                PressableTextStyle {
                    objectName: "primerAllow"
                    width: allowLabel.implicitWidth + 16
                    height: 22
                    onClicked: primer.panel.allowBrowser()
                    Rectangle {
                        width: parent.width
                        height: parent.height
                        radius: 6
                        antialiasing: true
                        color: Theme.tavlo
                        UiText {
                            id: allowLabel
                            objectName: "primerAllowLabel"
                            anchors.centerIn: parent
                            size: 11
                            weight: Font.Medium
                            color: "white"
                            text: primer.panel.primerAllowTitle
                        }
                    }
                }
                PressableTextStyle {
                    objectName: "primerDismiss"
                    width: noThanks.implicitWidth + 8
                    height: 22
                    onClicked: primer.panel.dismissBrowserPrimer()
                    UiText {
                        id: noThanks
                        objectName: "primerDismissLabel"
                        anchors.centerIn: parent
                        size: 11
                        color: Theme.secondary
                        text: primer.panel.primerDismissTitle
                    }
                }
            }
        }
    }
}
