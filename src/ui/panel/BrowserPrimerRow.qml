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

        source: Qt.resolvedUrl("BrowserPrimerDetails.qml")
        properties: ({ panel: primer.panel })
    }
}
