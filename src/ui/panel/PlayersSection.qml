import QtQuick
import Tavlo.Ui

// The "PLAYERS" header and one row per detected player, then per web player.
Column {
    id: section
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
            color: theme.primaryAt(0.42)
            text: "PLAYERS"
        }
    }

    Repeater {
        objectName: "playerRows"
        model: panel.rows
        PlayerRow { width: section.width }
    }
}
