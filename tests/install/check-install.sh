#!/usr/bin/env bash
# Installs the build in $1 into a temporary prefix and checks what the
# desktop reads from it. Fails with the first problem found.
set -euo pipefail

build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

id=com.quillfen.Velmorin
share=$prefix/share
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml

[ -x "$prefix/bin/velmorin" ] || fail "no velmorin in bin"
[ -x "$prefix/bin/velmorin-hook" ] || fail "no velmorin-hook beside velmorin"
[ -f "$desktop" ] || fail "no launcher entry"
[ -f "$metainfo" ] || fail "no metainfo"
[ -f "$share/mime/packages/$id.xml" ] || fail "no song file type"
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}px icon"
  # The PNG's own header gives its width and height.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "${size}px icon is ${width}x${height}"
done

# The desktop's own checkers.
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the launcher entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo"

# The entry starts the installed program with the files it is given, shows
# the installed icon and claims the song file type.
grep -qx 'Exec=velmorin %F' "$desktop" || fail "Exec line"
grep -qx "Icon=$id" "$desktop" || fail "Icon line"
grep -qx 'MimeType=application/x-velmorin-song;' "$desktop" || fail "MimeType line"

# The file type compiles and maps *.velmorin to it.
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the type"
grep -q '^50:application/x-velmorin-song:\*\.velmorin$' "$share/mime/globs2" ||
  fail "*.velmorin is not the song type"

echo "install checks passed"
