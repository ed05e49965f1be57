import QtQuick
import Tavlo.Ui

// The "PLAYERS" header and one row per detected player, then per web player.
Column {
    id: section
    required property PanelViewAdaptor panel
    spacing: 1

    Item {
        width: section.width
        height: header.implicitHeight + 6
        UiText {
            id: header
            objectName: "playersHeader"
            x: 8
            y: 4
            size: 10.5
            weight: Font.DemiBold
            font.letterSpacing: 0.5
            color: Theme.primaryAt(0.42)
            text: section.panel.playersHeader
        }
    }

    Repeater {
        objectName: "playerRows"
        model: section.panel.rows
        PlayerRow {}
        // A row reaches the panel through the section (a delegate sees
        // nothing of the file it is written in).
        onItemAdded: function(index, item) {
            let row = item as PlayerRow;
            row.panel = section.panel;
            row.width = Qt.binding(() => section.width);
        }
    }
}
