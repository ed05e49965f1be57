import QtQuick
import QtQuick.Controls

// The tool tip HoverToolTip makes: over the view it fills, 900 ms after it
// is to be shown.
Item {
    id: holder
    property string text: ""
    property bool shown: false

    ToolTip {
        delay: 900
        text: holder.text
        visible: holder.shown
    }
}
