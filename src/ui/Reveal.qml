import QtQuick

// Shows its one child while `shown`, fading it in and out with an ease-out of
// 0.15 s; hidden, it takes no room (and no spacing in a column). The child,
// the view in the file `source` with `properties` set as it is made, is made
// the first time it is shown and kept from then on: a view opens without
// building (or even loading) what it does not show. It is as wide as the
// reveal.
Item {
    id: reveal
    property bool shown: false
    property url source
    property var properties: ({})
    readonly property bool fading: fade.running

    implicitWidth: child.implicitWidth
    implicitHeight: (shown || fade.running) ? child.height : 0
    visible: shown || fade.running
    opacity: shown ? 1 : 0
    Behavior on opacity {
        NumberAnimation { id: fade; duration: 150; easing.type: Easing.OutCubic }
    }
    onShownChanged: reveal.make()
    Component.onCompleted: reveal.make()

    function make() {
        if (reveal.shown && child.status === Loader.Null) {
            child.setSource(reveal.source, reveal.properties);
        }
    }

    Loader {
        id: child
        width: reveal.width
    }
}
