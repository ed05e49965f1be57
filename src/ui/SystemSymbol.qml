import QtQuick

// A system symbol by name (our own SVG drawings), `size` points high, in one
// colour.
Image {
    id: symbol
    property string name
    property real size: 13
    property color tint: theme.primary
    // Heavier weights draw a little larger, as symbol fonts do.
    property real weightScale: 1.0

    readonly property string hex: tint.toString().substring(1)
    width: Math.round(size * 1.15 * weightScale * 2) / 2
    height: width
    sourceSize: Qt.size(width * 3, height * 3)
    smooth: true
    mipmap: true
    fillMode: Image.PreserveAspectFit
    source: visible && name.length > 0 ? "image://tavlo/symbol/" + name + "/" + hex : ""
}
