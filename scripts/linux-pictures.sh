#!/usr/bin/env bash
# Takes the pictures of Tavlo on a Linux desktop: a virtual display with a
# tray (trayer) at its top right, a private session bus, a real mpv playing a
# generated tone, and tavlo started for the first time.
# - linux-onboarding.png: the first launch's onboarding window, naming the
#   key capture in use (the X11 grab) and the first player found (mpv);
# - linux-tray-panel.png: after onboarding and a play/pause key pressed on the
#   display (which pauses mpv, checked over the bus), the panel opened by a
#   click on the tray icon, under it;
# - linux-onboarding-key-held.png, linux-panel-key-held.png: a second Tavlo,
#   on a session of its own, refused the keys the first one holds: its
#   onboarding and its panel (opened at the pointer, as a third `tavlo` asks)
#   name the key held and the commands to bind;
# - linux-panel-mpv.png: the first panel opened where the desktop has no tray
#   (TAVLO_OPEN_PANEL), at the pointer, with mpv playing again after another
#   key.
# Usage: scripts/linux-pictures.sh [build/dev] [docs/pictures]
set -euo pipefail
build=${1:-build/dev}
out=${2:-docs/pictures}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec 5> >(cat > "$work/display")
Xvfb -displayfd 5 -noreset -screen 0 1024x768x24 -nolisten tcp &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display=":$(head -1 "$work/display")"
export DISPLAY=$display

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
mpvStatus() {
    dbus-send --bus="$bus" --print-reply --dest=org.mpris.MediaPlayer2.mpv /org/mpris/MediaPlayer2 \
        org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player \
        string:PlaybackStatus | grep -o '"[A-Za-z]*"' || true
}
shot() {
    xwd -root -silent > "$work/shot.xwd"
    ffmpeg -loglevel error -y -i "$work/shot.xwd" "$out/$1"
}
# Return on the done step ends onboarding, once the window takes the key;
# `$1` is the settings folder that records it.
finishOnboarding() {
    for _ in $(seq 50); do
        xdotool search --name "^Welcome to Tavlo$" windowfocus key Return 2>/dev/null || true
        grep -q '"hasCompletedOnboarding":true' "$1/tavlo/defaults.json" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
viewable() {
    for _ in $(seq 100); do
        xwininfo -name "$1" 2>/dev/null | grep -q IsViewable && return 0
        sleep 0.1
    done
    return 1
}

# A tray one icon wide, at the top right.
trayer --edge top --align right --widthtype pixel --width 24 --heighttype pixel --height 24 \
    --SetDockType true --transparent false --tint 0x222222 &
pids+=($!)
trayer=$!
for _ in $(seq 50); do xdotool search --class trayer >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$work/config"
DBUS_SESSION_BUS_ADDRESS=$bus XDG_CONFIG_HOME=$work/config "$build/src/tavlo" 2> "$work/log" &
pids+=($!)
tavlo=$!
viewable "Welcome to Tavlo"
sleep 1
shot linux-onboarding.png

# Tavlo stays in the tray once onboarding ends.
finishOnboarding "$work/config"
xdotool key XF86AudioPlay
sleep 1
status=$(mpvStatus)
echo "mpv after the key: $status"
# The tray's icon fills its window: a click on its middle.
tray=$(xdotool search --class trayer | tail -1)
eval "$(xdotool getwindowgeometry --shell "$tray")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
viewable "Tavlo panel"
sleep 1
shot linux-tray-panel.png
kill "$tavlo"
wait "$tavlo" || true

# Without a tray: one Tavlo holds the keys, and a second one on a session of
# its own (its own bus and mpv) is refused them; its panel opens at the
# pointer when a third `tavlo` asks it to.
echo '{"hasCompletedOnboarding": true, "selectedTargetAppID": "auto"}' > "$work/config/tavlo/defaults.json"
kill "$trayer"
DBUS_SESSION_BUS_ADDRESS=$bus XDG_CONFIG_HOME=$work/config "$build/src/tavlo" 2>> "$work/log" &
pids+=($!)
holder=$!
for _ in $(seq 50); do grep -q "Key capture: X11 key grabs" "$work/log" && break; sleep 0.1; done
dbus-daemon --session --nofork --print-address > "$work/bus2" &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/bus2" ]] && break; sleep 0.1; done
bus2=$(head -1 "$work/bus2")
DBUS_SESSION_BUS_ADDRESS=$bus2 mpv --no-config --no-terminal --vo=null --ao=null --loop-file=inf \
    --script=/usr/lib/mpv-mpris/mpris.so "$work/tone.wav" &
pids+=($!)
sleep 1
mkdir -p "$work/config2"
DBUS_SESSION_BUS_ADDRESS=$bus2 XDG_CONFIG_HOME=$work/config2 "$build/src/tavlo" 2> "$work/log2" &
pids+=($!)
refused=$!
viewable "Welcome to Tavlo"
sleep 1
shot linux-onboarding-key-held.png
finishOnboarding "$work/config2"
xdotool mousemove 400 300
DBUS_SESSION_BUS_ADDRESS=$bus2 "$build/src/tavlo" 2>> "$work/log2"
viewable "Tavlo panel"
sleep 1
shot linux-panel-key-held.png
kill "$refused" "$holder"
wait "$refused" "$holder" || true

# The panel with the keys, where the desktop has no tray.
DBUS_SESSION_BUS_ADDRESS=$bus XDG_CONFIG_HOME=$work/config TAVLO_OPEN_PANEL=1 \
    "$build/src/tavlo" 2>> "$work/log" &
pids+=($!)
viewable "Tavlo panel"
# mpv plays again; the card shows it at the panel's next reading.
xdotool key XF86AudioPlay
sleep 3
shot linux-panel-mpv.png

grep -E "keys|desktop|onboarding|coordinator\] error" "$work/log2" || true

grep -E "keys|desktop|auto:|mpris|onboarding" "$work/log" || true
[[ "$status" == '"Paused"' ]]
