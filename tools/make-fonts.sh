#!/usr/bin/env bash
# Copies the six type families Velmorin ships into resources/Fonts, each file
# named after the face the type presets ask for (VMin-Regular.otf, …), with the
# family's licence beside it. The families come from Debian packages:
#   VMsg  League Spartan   fonts-league-spartan   (display)
#   VMin  Inter            fonts-inter            (text)
#   VMso  Sora             fonts-sora             (display)
#   VMfi  Fira Code        fonts-firacode         (text, fixed-width figures)
#   VMmr  Manrope          fonts-manrope          (display)
#   VMpx  JetBrains Mono   fonts-jetbrains-mono   (text, fixed-width figures)
# fonts-sora has no Medium; it is made halfway between Regular and SemiBold,
# which Sora's evenly spaced weights put exactly where Medium lies.
#
# Every face's digits are then given one advance (tools/tabular-figures.py),
# since readouts ask for fixed-width digits and Qt 6.4 cannot switch the fonts'
# own feature on. Each face is then named after its file (family VMsg, face
# VMsg-Light, …; tools/face-names.py): the same packages are on the system,
# and a font database given two faces of one family and style may draw the
# unmodified one. The families are under the SIL Open Font License (JetBrains
# Mono also Apache 2.0): modified faces stay under it, with the licence beside
# them. None of the six declares a Reserved Font Name (neither their copyright
# notices nor the licence texts do).
# Needs python3-fonttools (scripts/install-deps). The output is the same for
# the same packages: the fonts keep the dates they came with.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/resources/Fonts"
mkdir -p "$out"
rm -f "$out"/VM*.ttf "$out"/VM*.otf "$out"/VM*-LICENCE.txt

weights=(Light Regular Medium SemiBold Bold)

copy_family() { # face-prefix package source-folder source-prefix extension
    local face=$1 package=$2 folder=$3 prefix=$4 ext=$5
    for w in "${weights[@]}"; do
        local src="$folder/$prefix-$w.$ext"
        if [ -f "$src" ]; then
            cp "$src" "$out/$face-$w.$ext"
        else
            echo "make-fonts: $face has no $w face ($src missing); it falls back to the system font" >&2
        fi
    done
    cp "/usr/share/doc/$package/copyright" "$out/$face-LICENCE.txt"
}

copy_family VMsg fonts-league-spartan /usr/share/fonts/opentype/league-spartan LeagueSpartan otf
copy_family VMin fonts-inter /usr/share/fonts/opentype/inter Inter otf
copy_family VMso fonts-sora /usr/share/fonts/opentype/sora Sora otf
copy_family VMfi fonts-firacode /usr/share/fonts/truetype/firacode FiraCode ttf
copy_family VMmr fonts-manrope /usr/share/fonts/truetype/manrope Manrope ttf
copy_family VMpx fonts-jetbrains-mono /usr/share/fonts/truetype/jetbrains-mono JetBrainsMono ttf

sora=/usr/share/fonts/opentype/sora
/usr/bin/python3 "$here/tools/middle-weight.py" "$sora/Sora-Regular.otf" "$sora/Sora-SemiBold.otf" \
    "$out/VMso-Medium.otf" Medium 500

# One advance for the digits of every face, and names of their own.
/usr/bin/python3 "$here/tools/tabular-figures.py" "$out"/VM*.otf "$out"/VM*.ttf
/usr/bin/python3 "$here/tools/face-names.py" "$out"/VM*.otf "$out"/VM*.ttf

# What was changed, beside each licence.
for licence in "$out"/VM*-LICENCE.txt; do
    {
        echo
        echo "Velmorin's copies (made by tools/make-fonts.sh): the digits 0-9 of each face"
        echo "are given one advance, each centred in it, where they had more than one, and"
        echo "each face is named after its file (family $(basename "$licence" -LICENCE.txt))."
    } >>"$licence"
done
echo "Sora Medium is made halfway between Sora Regular and Sora SemiBold." >>"$out/VMso-LICENCE.txt"

ls -la "$out"
