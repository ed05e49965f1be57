import QtQuick
import Tavlo.Ui

// The gear: a borderless image button whose menu opens left-aligned with it,
// 4 points below.
MouseArea {
    id: gear
    required property PanelViewAdaptor panel
    objectName: "gearButton"
    width: 18
    height: 18
    hoverEnabled: true
    Accessible.name: gear.panel.optionsName
    Accessible.role: Accessible.Button
    onClicked: {
        var at = gear.mapToItem(null, 0, gear.height + 4);
        gear.panel.showGearMenu(at.x, at.y);
    }

    SystemSymbol {
        anchors.centerIn: parent
        name: "gearshape"
        size: 14
        tint: gear.pressed ? Theme.secondary : Theme.primary
    }
}
