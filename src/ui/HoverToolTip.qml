import QtQuick

// A pressable view's tool tip, `text` shown while `shown`. The tool tip itself
// (HoverToolTipPopup, of Qt Quick Controls) is made the first time it is
// shown, so that a view opens without loading Qt Quick Controls; until then
// the tip is this one loader and nothing else.
Loader {
    id: tip
    property string text: ""
    property bool shown: false

    objectName: "toolTipPopup"
    anchors.fill: parent
    onShownChanged: {
        if (tip.shown && tip.status === Loader.Null) {
            tip.setSource("HoverToolTipPopup.qml", { text: tip.text, shown: true });
        }
    }
    onLoaded: {
        tip.item.text = Qt.binding(() => tip.text);
        tip.item.shown = Qt.binding(() => tip.shown);
    }
}
