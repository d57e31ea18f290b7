#!/usr/bin/env bash
# Runs the built application headless and checks that it starts, shows its window, runs its
# audio device at the device rate, and quits cleanly with exit code 0 when its window is closed.
#
#   run_app.sh APP X_TOOL DRAIN_TOOL OUT_DIR NAME [--state STATE_TOOL]
#              [--earlier-state STATE_TOOL] [--language sv|en EDITOR_SHOT] [--picture FILE]
#
# Each run gets its own X server (Xvfb picks a free display) and a temporary HOME whose
# ~/.asoundrc gives an output paced at the device rate: ALSA's file plug-in writes the
# application's output into a FIFO that DRAIN_TOOL (paced_drain) takes at 44,100 stereo frames
# a second, so the audio thread waits for the device as it does on a sound card, and the audio
# clock (which the wheel and the strip show) keeps real time. The run checks that the output
# flows at about that rate and that the audio thread does not spin on a whole core. A
# screenshot of the screen is kept in OUT_DIR/NAME.png.
# With --state, the shell's settings file is first filled with a stored state block, and
# after the quit the block the shell wrote back must be the same, byte for byte.
# With --earlier-state, the settings file holds a block as an earlier version wrote it (only
# the parameters it had, no preset, no scenes); the block written back must hold those values,
# the newer parameters at their defaults, no preset and no scenes.
# With --language, the language setting is written first (the system's language is English);
# the window must hold the editor, and its header must match the editor drawn headless in that
# language (and not in the other).
# With --picture, the application's window is also cut out of the screenshot and written to
# FILE (scripts/screenshot.sh takes the README's picture this way).
set -uo pipefail

APP=$1
X_TOOL=$2
DRAIN_TOOL=$3
OUT_DIR=$4
NAME=$5
shift 5
STATE_TOOL=""
STATE_KIND=""
LANGUAGE_SETTING=""
EDITOR_SHOT=""
PICTURE=""
while [ $# -gt 0 ]; do
  case "$1" in
    --state) STATE_TOOL=$2; STATE_KIND=played; shift 2 ;;
    --earlier-state) STATE_TOOL=$2; STATE_KIND=earlier; shift 2 ;;
    --language) LANGUAGE_SETTING=$2; EDITOR_SHOT=$3; shift 3 ;;
    --picture) PICTURE=$2; shift 2 ;;
    *) echo "unknown argument $1"; exit 2 ;;
  esac
done

WORK=$(mktemp -d)
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config"
export LANG=C
unset LC_ALL LC_MESSAGES LANGUAGE
mkdir -p "$HOME/.config" "$OUT_DIR"

XVFB_PID=""
APP_PID=""
DRAIN_PID=""
# The application goes first: while it lives, its audio thread may still write into the FIFO,
# and a FIFO without its reader would block that write or end the application with SIGPIPE.
cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill -KILL "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
  fi
  if [ -n "$DRAIN_PID" ]; then kill "$DRAIN_PID" 2>/dev/null; wait "$DRAIN_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$WORK/app.log" ] && { echo "--- application output"; tail -n 40 "$WORK/app.log"; cp "$WORK/app.log" "$OUT_DIR/$NAME.log"; }
  [ -s "$WORK/drain.log" ] && { echo "--- output drain"; tail -n 10 "$WORK/drain.log"; }
  exit 1
}

# The sound card. The plug converts whatever sample format the application picks to 16-bit
# stereo and keeps the rate the application asks for; the file plug-in writes the samples into
# a file whose name carries that rate. Only the name for 44,100 Hz, the rate the shell asks
# for, is a FIFO with a reader: at any other rate the samples would go into a plain file,
# nothing would reach the reader, and the flow check below fails. Capture is a null device.
RATE=44100
BYTES_PER_SECOND=$((RATE * 2 * 2))
FIFO="$WORK/output-$RATE.raw"
mkfifo "$FIFO" || fail "cannot make the output FIFO"
cat > "$HOME/.asoundrc" <<EOF
pcm.!default { type asym; playback.pcm "paced"; capture.pcm "silent" }
pcm.paced { type plug; slave { pcm "tofile"; format S16_LE; channels 2 } }
pcm.tofile { type file; slave.pcm "silent"; file "$WORK/output-%r.raw"; format "raw" }
pcm.silent { type null }
EOF

# The reader runs before the application opens the device: the file plug-in's open of the
# FIFO waits until there is a reader.
"$DRAIN_TOOL" "$FIFO" "$BYTES_PER_SECOND" "$WORK/drained" 2>"$WORK/drain.log" &
DRAIN_PID=$!

# An X server on a display number of its own choosing; -noreset keeps atoms interned by the
# close tool alive between clients.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 1 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$WORK/display")"
echo "display $DISPLAY, HOME $HOME"

# Without a window manager the close protocol's atoms exist only once someone interns them;
# the application looks them up (without creating them) when it makes its window.
"$X_TOOL" intern || fail "cannot reach the X server"

if [ -n "$LANGUAGE_SETTING" ]; then
  mkdir -p "$XDG_CONFIG_HOME/Oblanto"
  cat > "$XDG_CONFIG_HOME/Oblanto/QUENNITH.settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="sprak" val="$LANGUAGE_SETTING"/>
</PROPERTIES>
EOF
fi

case "$STATE_KIND" in
  played) "$STATE_TOOL" make-settings "$HOME/.config/NIRK.settings" "$WORK/stored.bin" \
            || fail "cannot write the settings file" ;;
  earlier) "$STATE_TOOL" make-earlier-settings "$HOME/.config/NIRK.settings" \
            || fail "cannot write the settings file" ;;
esac

"$APP" >"$WORK/app.log" 2>&1 &
APP_PID=$!

# The window appears (a fresh HOME has no font cache yet, so the first start can be slow).
for _ in $(seq 1 600); do
  "$X_TOOL" find NIRK && break
  kill -0 "$APP_PID" 2>/dev/null || fail "the application ended before showing its window"
  sleep 0.1
done
"$X_TOOL" find NIRK || fail "no window named NIRK after 60 s"
echo "window shown"

# The audio device runs: the shell's ALSA thread exists while the processor gets its blocks.
for _ in $(seq 1 100); do
  grep -qx "JUCE ALSA" /proc/"$APP_PID"/task/*/comm 2>/dev/null && break
  sleep 0.1
done
grep -qx "JUCE ALSA" /proc/"$APP_PID"/task/*/comm 2>/dev/null || fail "no audio device thread"
echo "audio device running"

# One line "tid ticks" per audio device thread ("JUCE ALSA"): the CPU time it has used so far,
# in clock ticks (utime and stime, the 12th and 13th fields after the thread's name).
audioThreadTicks() {
  local task stat fields
  for task in /proc/"$APP_PID"/task/*; do
    [ "$(cat "$task/comm" 2>/dev/null)" = "JUCE ALSA" ] || continue
    stat=$(cat "$task/stat" 2>/dev/null) || continue
    read -r -a fields <<<"${stat##*) }"
    echo "${task##*/} $((fields[11] + fields[12]))"
  done
}

# Pacing, over the next seconds: the output is drained at about the device rate (so the audio
# clock keeps real time), and the audio thread spends most of that time waiting for the device
# instead of spinning. The bounds are wide: the unpaced null device ran the audio thread on a
# whole core and the audio clock many times faster than real time. The rate of the output is
# taken between two of the reader's status lines (bytes taken and the time of that count).
declare -A TICKS0
while read -r tid ticks; do TICKS0[$tid]=$ticks; done < <(audioThreadTicks)
read -r BYTES0 NS0 < "$WORK/drained"
T0=$(date +%s%N)
sleep 3
kill -0 "$APP_PID" 2>/dev/null || fail "the application ended while processing audio"
T1=$(date +%s%N)
read -r BYTES1 NS1 < "$WORK/drained"
USED=0
MEASURED=0
while read -r tid ticks; do
  [ -n "${TICKS0[$tid]:-}" ] || continue
  USED=$((USED + ticks - TICKS0[$tid]))
  MEASURED=1
done < <(audioThreadTicks)
DRAINED=$((BYTES1 - BYTES0))
DRAIN_NS=$((NS1 - NS0))
NO_FLOW="the output did not flow at the device rate; was the device opened at $RATE Hz? ($(cd "$WORK" && echo output-*))"
# A reader that waits for data writes no new count.
[ "$DRAIN_NS" -gt 1000000000 ] || fail "$NO_FLOW"
DRAINED_PERCENT=$((DRAINED * 100 * 1000000000 / (BYTES_PER_SECOND * DRAIN_NS)))
echo "the output took $DRAINED bytes in $((DRAIN_NS / 1000000)) ms: $DRAINED_PERCENT% of the device rate"
[ "$DRAINED_PERCENT" -ge 25 ] || fail "$NO_FLOW"
[ "$DRAINED_PERCENT" -le 150 ] || fail "the output was drained faster than the device rate"
if [ "$MEASURED" -eq 1 ]; then
  ELAPSED_NS=$((T1 - T0))
  CPU_PERCENT=$((USED * 100 * 1000000000 / ($(getconf CLK_TCK) * ELAPSED_NS)))
  echo "the audio thread used $CPU_PERCENT% of a core"
  [ "$CPU_PERCENT" -lt 50 ] || fail "the audio thread is not paced by the device: it used $CPU_PERCENT% of a core"
else
  echo "the audio thread was restarted while it was measured: no CPU figure"
fi

import -window root "$OUT_DIR/$NAME.png" || fail "no screenshot"
echo "screenshot $OUT_DIR/$NAME.png"

if [ -n "$PICTURE" ]; then
  read -r WX WY WW WH < <("$X_TOOL" geometry NIRK) || fail "no window geometry"
  convert "$OUT_DIR/$NAME.png" -crop "${WW}x${WH}+${WX}+${WY}" +repage "$PICTURE" \
    || fail "cannot write $PICTURE"
  echo "window picture $PICTURE"
fi

if [ -n "$LANGUAGE_SETTING" ]; then
  # The editor fills the window inside its thin border, below the title bar; its header band
  # (title, tagline, language button, scene row) is static, so it is compared with the headless
  # drawing of each language.
  read -r WX WY WW WH < <("$X_TOOL" geometry NIRK) || fail "no window geometry"
  BORDER=$(((WW - 1120) / 2))
  [ "$BORDER" -ge 0 ] && [ "$BORDER" -le 4 ] || fail "the window is $WW px wide: it does not hold the 1120 px editor"
  EX=$((WX + BORDER))
  EY=$((WY + WH - BORDER - 790))
  convert "$OUT_DIR/$NAME.png" -crop "520x100+$EX+$EY" +repage "$WORK/shown.png" || fail "cannot crop the screenshot"
  declare -A DIFF
  for l in sv en; do
    mkdir -p "$WORK/ref-$l"
    HOME="$WORK/ref-$l" XDG_CONFIG_HOME="$WORK/ref-$l/.config" "$EDITOR_SHOT" "$l" "$WORK/ref-$l.png" \
      || fail "cannot draw the reference editor ($l)"
    convert "$WORK/ref-$l.png" -crop 520x100+0+0 +repage "$WORK/ref-$l-crop.png"
    DIFF[$l]=$(compare -metric AE -fuzz 8% "$WORK/shown.png" "$WORK/ref-$l-crop.png" null: 2>&1)
  done
  cp "$WORK/ref-$LANGUAGE_SETTING.png" "$OUT_DIR/$NAME-reference.png"
  echo "header pixels differing from the Swedish drawing: ${DIFF[sv]}, from the English: ${DIFF[en]}"
  OTHER=sv; [ "$LANGUAGE_SETTING" = sv ] && OTHER=en
  [ "${DIFF[$LANGUAGE_SETTING]}" -lt 100 ] || fail "the header does not match the $LANGUAGE_SETTING editor"
  [ "${DIFF[$LANGUAGE_SETTING]}" -lt "${DIFF[$OTHER]}" ] || fail "the header looks more like the $OTHER editor"
  echo "editor shown in the stored language ($LANGUAGE_SETTING)"
fi

# Quit as a user does: close the window.
"$X_TOOL" close NIRK || fail "the close request found no window"
for _ in $(seq 1 300); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && fail "the application did not quit within 30 s"
wait "$APP_PID"
RC=$?
APP_PID=""
cp "$WORK/app.log" "$OUT_DIR/$NAME.log"
[ "$RC" -eq 0 ] || fail "exit code $RC"
echo "quit with exit code 0"

[ -f "$HOME/.config/NIRK.settings" ] || fail "the shell wrote no settings file"
case "$STATE_KIND" in
  played)
    "$STATE_TOOL" check-settings "$HOME/.config/NIRK.settings" "$WORK/stored.bin" \
      || fail "the state written back differs"
    echo "state restored and written back unchanged" ;;
  earlier)
    "$STATE_TOOL" check-earlier-settings "$HOME/.config/NIRK.settings" \
      || fail "the earlier version's state was not written back whole"
    echo "the earlier version's state restored and written back whole" ;;
esac
echo "PASS"
