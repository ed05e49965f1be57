#!/usr/bin/env bash
# Takes the picture of the panel on a Linux desktop: a virtual display, a
# private session bus, a real mpv playing a generated tone, and tavlo with
# its panel open; it presses play/pause, which routes to mpv and pauses it
# (checked over the bus), and the picture shows the panel after that key.
# Usage: scripts/linux-panel-picture.sh [build/dev] [docs/pictures/linux-panel-mpv.png]
set -euo pipefail
build=${1:-build/dev}
out=${2:-docs/pictures/linux-panel-mpv.png}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec 5> >(cat > "$work/display")
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display=":$(head -1 "$work/display")"

dbus-daemon --session --nofork --print-address > "$work/bus" &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/bus" ]] && break; sleep 0.1; done
bus=$(head -1 "$work/bus")

# Two seconds of A (440 Hz) as a WAV file, looping.
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=2" -ar 8000 -ac 1 "$work/tone.wav"
DBUS_SESSION_BUS_ADDRESS=$bus mpv --no-config --no-terminal --vo=null --ao=null --loop-file=inf \
    --script=/usr/lib/mpv-mpris/mpris.so --force-media-title="A Tone in A" "$work/tone.wav" &
pids+=($!)
# The panel lists the players found when it opens: mpv first.
for _ in $(seq 50); do
    dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames | grep -q org.mpris.MediaPlayer2.mpv && break
    sleep 0.1
done

mkdir -p "$work/config/tavlo"
echo '{"hasCompletedOnboarding": true, "selectedTargetAppID": "auto"}' > "$work/config/tavlo/defaults.json"
DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus XDG_CONFIG_HOME=$work/config TAVLO_OPEN_PANEL=1 \
    TAVLO_PRESS_KEY=play-pause TAVLO_PRESS_KEY_AFTER_MS=2000 "$build/src/tavlo" 2> "$work/log" &
pids+=($!)

sleep 5
xwd -root -display "$display" -silent > "$work/shot.xwd"
ffmpeg -loglevel error -y -i "$work/shot.xwd" "$out"
sleep 1
status=$(dbus-send --bus="$bus" --print-reply --dest=org.mpris.MediaPlayer2.mpv /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:PlaybackStatus |
    grep -o '"[A-Za-z]*"' || true)
echo "mpv after the key: $status"
grep -E "desktop|auto:|mpris|mediaplayers" "$work/log" || true
[[ "$status" == '"Paused"' ]]
