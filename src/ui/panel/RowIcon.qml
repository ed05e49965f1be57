import QtQuick
import Tavlo.Ui

// A row's icon in a 24 x 24 frame: the application's icon (the "app.dashed"
// symbol when it has none), a resource image with corners of 5.4, or a
// symbol in the accent colour.
Item {
    id: icon
    property string kind: "app"
    property string name: ""
    property string image: ""
    width: 24
    height: 24

    Image {
        objectName: "appIcon"
        visible: icon.kind === "app" && icon.image.length > 0
        anchors.fill: parent
        sourceSize.width: 72
        sourceSize.height: 72
        smooth: true
        // A picture never holds the panel up.
        asynchronous: true
        source: visible ? "image://tavlo/image/" + icon.image + "/0/24" : ""
    }
    Image {
        objectName: "assetIcon"
        visible: icon.kind === "asset"
        anchors.fill: parent
        sourceSize.width: 24
        sourceSize.height: 24
        smooth: true
        source: visible ? "image://tavlo/asset/" + icon.name + "/-/5.4/24" : ""
    }
    SystemSymbol {
        objectName: "symbolIcon"
        visible: icon.kind === "symbol" || (icon.kind === "app" && icon.image.length === 0)
        anchors.centerIn: parent
        name: icon.name
        size: icon.kind === "symbol" ? 15 : 18
        weightScale: icon.kind === "symbol" ? 1.05 : 1.0
        tint: icon.kind === "symbol" ? Theme.tavlo : Theme.secondary
    }
}
