#!/usr/bin/env bash
# Makes resources/Art/nebula-loop.mp4 from nebula-2k.jpg with ffmpeg: 12 s at
# 24 frames a second, a slow drift and a gentle hue sway that both complete one
# period in those 12 s, so the last frame runs straight into the first.
# Muted (no audio track), H.264 for any decoder.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
art="$here/resources/Art"
[ -f "$art/nebula-2k.jpg" ] || "$here/tools/make-art.sh"

ffmpeg -v error -y -loop 1 -framerate 24 -i "$art/nebula-2k.jpg" -t 12 \
    -vf "scale=1536:864,crop=1280:720:x='128+120*sin(2*PI*t/12)':y='72+60*cos(2*PI*t/12)',hue=h='14*sin(2*PI*t/12)':s='1.1+0.1*cos(2*PI*t/12)',format=yuv420p" \
    -r 24 -an -c:v libx264 -preset slow -crf 30 -tune grain -movflags +faststart \
    "$art/nebula-loop.mp4"
ls -la "$art/nebula-loop.mp4"
