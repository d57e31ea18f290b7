#!/usr/bin/env bash
# Runs the built application headless and checks that it starts, shows its window, runs its
# audio device, and quits cleanly with exit code 0 when its window is closed.
#
#   run_app.sh APP X_TOOL OUT_DIR NAME [--state STATE_TOOL] [--language sv|en EDITOR_SHOT]
#
# Each run gets its own X server (Xvfb picks a free display) and a temporary HOME whose
# ~/.asoundrc gives a null ALSA device. A screenshot of the screen is kept in OUT_DIR/NAME.png.
# With --state, the shell's settings file is first filled with a stored state block, and
# after the quit the block the shell wrote back must be the same, byte for byte.
# With --language, the language setting is written first (the system's language is English);
# the window must hold the editor, and its header must match the editor drawn headless in that
# language (and not in the other).
set -uo pipefail

APP=$1
X_TOOL=$2
OUT_DIR=$3
NAME=$4
shift 4
STATE_TOOL=""
LANGUAGE_SETTING=""
EDITOR_SHOT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --state) STATE_TOOL=$2; shift 2 ;;
    --language) LANGUAGE_SETTING=$2; EDITOR_SHOT=$3; shift 3 ;;
    *) echo "unknown argument $1"; exit 2 ;;
  esac
done

WORK=$(mktemp -d)
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config"
export LANG=C
unset LC_ALL LC_MESSAGES LANGUAGE
mkdir -p "$HOME/.config" "$OUT_DIR"
echo 'pcm.!default { type null }' > "$HOME/.asoundrc"

XVFB_PID=""
APP_PID=""
cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill -KILL "$APP_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$WORK/app.log" ] && { echo "--- application output"; tail -n 40 "$WORK/app.log"; cp "$WORK/app.log" "$OUT_DIR/$NAME.log"; }
  exit 1
}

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

if [ -n "$STATE_TOOL" ]; then
  "$STATE_TOOL" make-settings "$HOME/.config/NIRK.settings" "$WORK/stored.bin" || fail "cannot write the settings file"
fi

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

sleep 3
kill -0 "$APP_PID" 2>/dev/null || fail "the application ended while processing audio"
import -window root "$OUT_DIR/$NAME.png" || fail "no screenshot"
echo "screenshot $OUT_DIR/$NAME.png"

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
if [ -n "$STATE_TOOL" ]; then
  "$STATE_TOOL" check-settings "$HOME/.config/NIRK.settings" "$WORK/stored.bin" || fail "the state written back differs"
  echo "state restored and written back unchanged"
fi
echo "PASS"
