import QtQuick
import Tavlo.Ui

// Text in the system font at `size` points.
Text {
    property real size: 13
    property int weight: Font.Normal
    font.pointSize: size * Theme.fontScale
    font.weight: weight
    color: Theme.primary
    elide: Text.ElideRight
    maximumLineCount: 1
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
}
