import QtQuick
import Tavlo.Ui

// A spring with a response (seconds) and a damping fraction, as an eased
// animation: under-damped springs overshoot a little, critically damped ones
// settle smoothly. With reduce motion on it changes at once.
NumberAnimation {
    property real response: 0.4
    property real dampingFraction: 1.0
    duration: Theme.reduceMotion ? 0 : Math.round(response * 1000 * (dampingFraction < 0.8 ? 1.5 : 1.25))
    easing.type: dampingFraction < 0.8 ? Easing.OutBack : Easing.OutCubic
    easing.overshoot: (1 - dampingFraction) * 2.2
}
