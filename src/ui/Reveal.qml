import QtQuick

// Shows its one child while `shown`, fading it in and out with an ease-out of
// 0.15 s; hidden, it takes no room (and no spacing in a column).
Item {
    id: reveal
    property bool shown: false
    default property alias content: holder.data
    readonly property bool fading: fade.running

    implicitWidth: holder.childrenRect.width
    implicitHeight: (shown || fade.running) ? holder.childrenRect.height : 0
    visible: shown || fade.running
    opacity: shown ? 1 : 0
    Behavior on opacity {
        NumberAnimation { id: fade; duration: 150; easing.type: Easing.OutCubic }
    }
    Item {
        id: holder
        width: reveal.width
        height: childrenRect.height
    }
}
