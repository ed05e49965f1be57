import QtQuick
import Tavlo.Ui

// What the browser offer says once folded open: why, then "Allow for
// <browser>" and "No thanks".
Column {
    id: details
    required property PanelViewAdaptor panel
    leftPadding: 8
    rightPadding: 8
    spacing: 8

    UiText {
        objectName: "primerBody"
        width: details.width - details.leftPadding - details.rightPadding
        size: 11.5
        color: Theme.secondary
        wrapMode: Text.WordWrap
        maximumLineCount: 100
        elide: Text.ElideNone
        lineHeight: 1.08
        text: details.panel.primerBody
    }
    Row {
        spacing: 10
        PressableTextStyle {
            objectName: "primerAllow"
            width: allowLabel.implicitWidth + 16
            height: 22
            onClicked: details.panel.allowBrowser()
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
                    text: details.panel.primerAllowTitle
                }
            }
        }
        PressableTextStyle {
            objectName: "primerDismiss"
            width: noThanks.implicitWidth + 8
            height: 22
            onClicked: details.panel.dismissBrowserPrimer()
            UiText {
                id: noThanks
                objectName: "primerDismissLabel"
                anchors.centerIn: parent
                size: 11
                color: Theme.secondary
                text: details.panel.primerDismissTitle
            }
        }
    }
}
