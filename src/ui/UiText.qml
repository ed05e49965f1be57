import QtQuick

// Text in the system font at `size` points.
Text {
    property real size: 13
    property int weight: Font.Normal
    font.pointSize: size * theme.fontScale
    font.weight: weight
    color: theme.primary
    elide: Text.ElideRight
    maximumLineCount: 1
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
}
