import QtQuick

// A pressable view's tool tip, `text` shown while `shown`. The tool tip itself
// (HoverToolTipPopup, of Qt Quick Controls) is made the first time it is
// shown, so that a view opens without loading Qt Quick Controls.
Item {
    id: tip
    property string text: ""
    property bool shown: false

    anchors.fill: parent
    onShownChanged: if (shown) popup.active = true

    Loader {
        id: popup
        objectName: "toolTipPopup"
        anchors.fill: parent
        active: false
        source: "HoverToolTipPopup.qml"
    }
    Binding {
        target: popup.item
        property: "text"
        value: tip.text
        when: popup.status === Loader.Ready
    }
    Binding {
        target: popup.item
        property: "shown"
        value: tip.shown
        when: popup.status === Loader.Ready
    }
}
