import QtQuick
import Tavlo.Ui

// One short bar per step, only the current one lit.
Row {
    id: segments
    property string current: "permission"
    spacing: 5
    Accessible.ignored: true

    Rectangle {
        objectName: "segment-permission"
        width: 24
        height: 3
        radius: 1.5
        antialiasing: true
        color: segments.current === "permission" ? Theme.tavlo : OnboardingMaterial.track
    }
    Rectangle {
        objectName: "segment-done"
        width: 24
        height: 3
        radius: 1.5
        antialiasing: true
        color: segments.current === "done" ? Theme.tavlo : OnboardingMaterial.track
    }
}
