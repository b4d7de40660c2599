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

# Plain digits become the tabular ones where a face has both (python3-fonttools).
/usr/bin/python3 "$here/tools/tabular-figures.py" "$out"/VM*.otf "$out"/VM*.ttf

ls -la "$out"
