pragma Singleton
import QtQuick

// The onboarding window's translucent fills, for the appearance in `dark`
// (OnboardingView keeps it bound to the theme's).
QtObject {
    property bool dark: false
    // The tray card's fill.
    readonly property color tray: dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(1, 1, 1, 0.55)
    // The tray's border and divider.
    readonly property color hairline: dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0, 0, 0, 0.08)
    // Unlit progress segments, the switch's off track, the empty icon slot.
    readonly property color track: dark ? Qt.rgba(1, 1, 1, 0.17) : Qt.rgba(0, 0, 0, 0.13)
}
