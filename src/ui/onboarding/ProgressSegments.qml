import QtQuick

// One short bar per step, only the current one lit.
Row {
    property string current: "permission"
    spacing: 5
    Accessible.ignored: true

    Repeater {
        model: ["permission", "done"]
        Rectangle {
            objectName: "segment-" + modelData
            width: 24
            height: 3
            radius: 1.5
            antialiasing: true
            color: modelData === current ? theme.tavlo : OnboardingMaterial.track
        }
    }
}
