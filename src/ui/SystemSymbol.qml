import QtQuick
import Tavlo.Ui

// A system symbol by name (our own SVG drawings), `size` points high, in one
// colour.
Image {
    id: symbol
    property string name
    property real size: 13
    property color tint: Theme.primary
    // Heavier weights draw a little larger, as symbol fonts do.
    property real weightScale: 1.0

    readonly property string hex: symbol.tint.toString().substring(1)
    width: Math.round(symbol.size * 1.15 * symbol.weightScale * 2) / 2
    height: symbol.width
    // In points: the image is drawn at the screen's pixels for that size.
    sourceSize.width: width
    sourceSize.height: height
    smooth: true
    mipmap: true
    fillMode: Image.PreserveAspectFit
    source: symbol.visible && symbol.name.length > 0 ? "image://tavlo/symbol/" + symbol.name + "/" + symbol.hex : ""
}
