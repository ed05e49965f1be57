import QtQuick
import Tavlo.Ui

// What plays (or where the keys go) at the top of the panel: the artwork
// tile, a title and subtitle, and the equaliser while a track plays.
Rectangle {
    id: card
    required property PanelViewAdaptor panel
    implicitHeight: 56
    height: implicitHeight
    radius: 8
    antialiasing: true
    color: Theme.primaryAt(0.06)

    Item {
        id: tile
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40

        Rectangle {
            anchors.fill: parent
            radius: 8
            antialiasing: true
            color: Theme.primaryAt(0.08)
        }
        Image {
            objectName: "placeholder"
            visible: card.panel.cardArtwork.length === 0
            anchors.centerIn: parent
            width: 18
            height: 18
            sourceSize.width: 18
            sourceSize.height: 18
            smooth: true
            fillMode: Image.PreserveAspectFit
            source: "image://tavlo/asset/MenuBarIcon/" + Theme.secondary.toString().substring(1) + "/0/18"
        }
        Image {
            objectName: "artwork"
            visible: card.panel.cardArtwork.length > 0
            anchors.fill: parent
            sourceSize.width: 120
            sourceSize.height: 120
            // A picture never holds the panel up.
            asynchronous: true
            smooth: true
            source: card.panel.cardArtwork.length > 0 ? "image://tavlo/image/" + card.panel.cardArtwork + "/8/40" : ""
        }
    }

    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 10
        anchors.right: equalizer.visible ? equalizer.left : parent.right
        anchors.rightMargin: equalizer.visible ? 4 : 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        FadingText {
            objectName: "cardTitle"
            width: texts.width
            size: 12.5
            weight: Font.DemiBold
            text: card.panel.cardTitle
        }
        FadingText {
            objectName: "cardSubtitle"
            width: texts.width
            visible: text.length > 0
            size: 11
            color: Theme.secondary
            text: card.panel.cardSubtitle
        }
    }

    Equalizer {
        id: equalizer
        objectName: "equalizer"
        visible: card.panel.showsEqualizer
        // Only a shown equaliser moves.
        animate: visible && card.panel.equalizerAnimates
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
    }
}
