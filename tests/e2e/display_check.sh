#!/usr/bin/env bash
# End-to-end check of the desktop game's presentation and its drawn keys:
#   - on a screen of twice the density (Xft.dpi 192) the window is twice the
#     size, and its picture taken at half size is, pixel for pixel, the one
#     the game shows at the designed size;
#   - in the large window a mouse click on the drawn "1" ends the title screen,
#     and a held click on the drawn key of a playable card plays it; with a
#     device picture of the user's own a click presses nothing.
#
# Whether a click ended the title is told from the X server's own times of
# the game's frames (x11_wm_helper frames): left alone, the title ends five
# seconds after its last glyph at the earliest, whenever a screenshot comes.
#
# Usage: display_check.sh TQ316_SPEED READ_LCD DRAWN_KEYS_TABLE X11_WM_HELPER
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 4 4 "display_check.sh TQ316_SPEED READ_LCD DRAWN_KEYS_TABLE X11_WM_HELPER" "$@"
{ read -r game; read -r read_lcd; read -r table; read -r helper; } < <(realpath -m "$1" "$2" "$3" "$4")
e2e_begin
frames_pid=""
trap 'end_process "$frames_pid"; e2e_cleanup' EXIT
if tool=$(missing_tool compare convert xrdb); then echo "FAIL: missing program: $tool"; exit 1; fi

size_is() { [ "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" = "WIDTH=$1 HEIGHT=$2 " ]; }

# --- twice the density ----------------------------------------------------------
start_xvfb || exit 1
launch_game "0,0" || exit 1
wait_for 15 title_shown || fail "the title did not show at the designed size" || exit 1
import -window root -crop 880x330+0+0 +repage "$work/n1.png"
# The designed picture with every pixel a 2 x 2 square.
convert "$work/n1.png" -sample 200% "$work/n1x2.png"
stop_game
end_process "$xvfb_pid"

# A server that keeps its resources between clients, with the desktop's scale at 200 %.
start_xvfb 1920x1080x24 -noreset || exit 1
printf 'Xft.dpi: 192\n' | xrdb -nocpp -merge || { echo "FAIL: xrdb could not set Xft.dpi"; exit 1; }
launch_game "0,0" || exit 1
wait_for 10 size_is 1760 660 ||
  fail "at twice the density the window is not 1760 x 660: $(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')"
# Every pixel of the title's picture is the designed one's, as a 2 x 2 square.
same_as_designed() {
  import -window root -crop 1760x660+0+0 +repage "$work/n2.png" 2>/dev/null &&
    [ "$(compare -metric AE "$work/n2.png" "$work/n1x2.png" null: 2>&1)" = 0 ]
}
wait_for 15 same_as_designed &&
  pass "at twice the density: a 1760 x 660 window whose every 2 x 2 square is the designed pixel" ||
  fail "at twice the density $(compare -metric AE "$work/n2.png" "$work/n1x2.png" null: 2>&1) pixels differ from the designed picture's 2 x 2 squares"
stop_game
end_process "$xvfb_pid"
xvfb_pid=""

# --- the drawn keys -----------------------------------------------------------------
# The centre of the drawn key that presses the virtual key $1 (hex, as the table has it).
key_centre() {
  local vk x y w h
  while read -r vk x y w h; do
    [[ $vk == "$1" ]] && { echo "$((x + w / 2)) $((y + h / 2))"; return 0; }
  done < <(grep -v '^#' "$table")
  return 1
}
click_key() {  # VK: a held click on its drawn key
  local xy
  xy=$(key_centre "$1") || return 1
  xdotool mousemove $xy mousedown 1
  sleep 0.15
  xdotool mouseup 1
}
# The game window's last frame before the latest mark and its first after it,
# "LAST NEXT" in the X server's ms ("-" for none).
frames_around_mark() {
  awk -v w="$wid" 'NR == FNR { if ($1 == "mark") m = $2 + 0; next }
    $1 == "frame" && $2 == w { if ($3 + 0 < m) last = $3; else if (after == "") after = $3 }
    END { print (last == "" ? "-" : last), (after == "" ? "-" : after) }' "$work/frames" "$work/frames"
}
frame_after_mark() { read -r title_drawn next_frame < <(frames_around_mark) && [ "$next_frame" != - ]; }
# Clicks the drawn 1 on the title, a mark before it; sets title_drawn and
# next_frame (the title's last frame and the next), "-" when they never came.
click_on_the_title() {
  wait_for 15 title_shown || fail "the title did not show $1" || return 1
  "$helper" mark
  click_key 0x61 || fail "the table has no drawn key for the number pad's 1" || return 1
  wait_for 20 frame_after_mark
  [ "$title_drawn" != - ] || fail "no frame of the title was seen" || return 1
}
start_xvfb 1920x1080x24 || exit 1
"$helper" frames >"$work/frames" &
frames_pid=$!
wait_for 10 grep -q '^ready$' "$work/frames" || fail "x11_wm_helper frames did not start" || exit 1
launch_game "1,0" || exit 1
wait_for 10 size_is 1280 560 || fail "the large window is not 1280 x 560"
click_on_the_title "in the large window" || exit 1
if [ "$next_frame" = - ]; then
  fail "nothing was drawn after a click on the drawn 1"
elif [ $((next_frame - title_drawn)) -lt 5000 ]; then
  pass "a click on the drawn 1 ended the title screen: the next frame $((next_frame - title_drawn)) ms after the title's"
else
  fail "the next frame came $((next_frame - title_drawn)) ms after the title's: the click did not end it"
fi
wait_for 10 level_1_or_deal_shown || fail "a click on the drawn 1 did not bring up LEVEL 1" || exit 1

wait_for 20 field_shown || fail "the field of the first deal did not show" || exit 1
click_card() { click_key "0x6$1"; }  # the number pad's 1 to 4
play_a_card click_card "held click on the drawn key"
stop_game

# On a device picture of the user's own the keys are unknown: a click is no
# key, and the title lasts its five seconds.
launch_game "1,0" own || exit 1
if click_on_the_title "with the user's own device picture"; then
  if [ "$next_frame" = - ]; then
    fail "with the user's own device picture the title never ended"
  elif [ $((next_frame - title_drawn)) -ge 5000 ]; then
    pass "on a device picture of the user's own a click on the drawn 1 pressed nothing: the title lasted $((next_frame - title_drawn)) ms"
  else
    fail "a click pressed a key on a device picture whose keys are not known: the title ended $((next_frame - title_drawn)) ms after it showed"
  fi
fi
stop_game
e2e_end display
