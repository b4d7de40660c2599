#!/usr/bin/env bash
# Makes the backdrop art in resources/Art with ImageMagick. Deterministic: the
# same seeds give the same pictures.
#   nebula-2k.jpg    2048×1152 dark nebula (drifting backdrop, still under the video)
#   grain-512.png    512×512 tile of film grain: black and white specks of varying alpha
#   glow-sprite.png  256×256 soft white disc that fades to transparent
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/resources/Art"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Nebula: two plasma clouds, softened, mapped through a night-sky palette
# (ink, indigo, violet, cyan, a touch of pink), with a sprinkle of stars.
convert -seed 11 -size 1024x576 plasma:fractal -blur 0x10 -colorspace Gray -auto-level "$work/cloud-a.png"
convert -seed 29 -size 1024x576 plasma:fractal -blur 0x3 -colorspace Gray -auto-level "$work/cloud-b.png"
convert "$work/cloud-a.png" "$work/cloud-b.png" -compose Blend -define compose:args=65 -composite \
    -auto-level -sigmoidal-contrast 5x58% "$work/cloud.png"
convert -size 1x1 xc:'#03040E' xc:'#0A0C2A' xc:'#22185E' xc:'#4A35A8' xc:'#3F9ED6' xc:'#A8ECFF' \
    +append -filter Triangle -resize 256x1! "$work/palette.png"
convert "$work/cloud.png" "$work/palette.png" -clut "$work/nebula.png"
convert -seed 5 -size 2048x1152 xc:black -attenuate 1 +noise Random -channel G -separate +channel \
    -threshold 99.85% -blur 0x0.7 -level 0,40% "$work/stars.png"
convert "$work/nebula.png" -resize 2048x1152! "$work/stars.png" -compose Screen -composite \
    -quality 84 -strip "$out/nebula-2k.jpg"

# Grain: Gaussian noise around mid grey, turned into black (darker than mid
# grey) or white (lighter) specks whose alpha grows with the distance from it.
convert -seed 3 -size 512x512 xc:gray50 -attenuate 0.6 +noise Gaussian -colorspace Gray "$work/noise.png"
convert "$work/noise.png" -threshold 50% "$work/specks.png"
convert "$work/noise.png" -fx 'min(1, abs(u-0.5)*2.2)' "$work/alpha.png"
convert "$work/specks.png" "$work/alpha.png" -alpha off -compose CopyOpacity -composite \
    -define png:color-type=6 -strip "$out/grain-512.png"

# Glow sprite: a soft disc, full white at the centre, gone at the edge.
convert -size 256x256 radial-gradient:white-black -evaluate Pow 2.2 "$work/falloff.png"
convert -size 256x256 xc:white "$work/falloff.png" -alpha off -compose CopyOpacity -composite \
    -define png:color-type=6 -strip "$out/glow-sprite.png"

ls -la "$out"
