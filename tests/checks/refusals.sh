#!/usr/bin/env bash
# Runs one of the project's checks over a small tree of its own and fails
# unless the check refuses every breach planted there and passes the rest.
#
#   refusals.sh layering SOURCE_ROOT
#   refusals.sh qmllint SOURCE_ROOT BUILD_DIR
set -uo pipefail

check=$1
root=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# `expect_named OUTPUT WORD...`: each word appears in the output.
expect_named() {
  local output=$1
  shift
  for word in "$@"; do
    grep -qF -- "$word" <<<"$output" || fail "not refused: $word"
  done
}

# `expect_unnamed OUTPUT WORD...`: no word appears in the output.
expect_unnamed() {
  local output=$1
  shift
  for word in "$@"; do
    ! grep -qF -- "$word" <<<"$output" || fail "refused although allowed: $word"
  done
}

layering() {
  mkdir -p "$tree/src/play/view/parts" "$tree/src/play/model" "$tree/src/lanes/view" \
    "$tree/src/lanes/model" "$tree/tests"
  # Breaches, one per form the check reads.
  printf 'import QtQuick\nimport Velmorin.Lanes\nItem {}\n' >"$tree/src/play/view/ModuleImport.qml"
  printf 'import QtQuick\nimport "../../lanes/view"\nItem {}\n' >"$tree/src/play/view/FolderImport.qml"
  printf 'import QtQuick\nimport "../../lanes/view/" as Lanes\nItem {}\n' \
    >"$tree/src/play/view/FolderImportAs.qml"
  printf 'import "qrc:/qt/qml/Velmorin/Lanes"\nItem {}\n' >"$tree/src/play/view/UrlImport.qml"
  printf 'import "../../../outside"\nItem {}\n' >"$tree/src/play/view/OutsideImport.qml"
  printf '#include <lanes/model/Mixer.h>\n' >"$tree/src/play/model/AngleInclude.cpp"
  printf '#include "lanes/model/Mixer.h"\n' >"$tree/src/play/model/QuotedInclude.cpp"
  # What stays allowed: its own module and folder, the shared look, the engine.
  printf 'import QtQuick\nimport Velmorin.UI\nimport Velmorin.Play\nimport "."\nimport "parts"\nItem {}\n' \
    >"$tree/src/play/view/Allowed.qml"
  printf 'import QtQuick\nimport ".."\nItem {}\n' >"$tree/src/play/view/parts/AllowedPart.qml"
  printf '#include "engine/model/EngineClient.h"\n#include "Neighbour.h"\n#include <QObject>\n' \
    >"$tree/src/play/model/Allowed.cpp"

  local output status=0
  output=$(cmake -DVELMORIN_LAYERING_SUBSYSTEMS=play,lanes "-DVELMORIN_LAYERING_SOURCE=$tree/src" \
    "-DVELMORIN_LAYERING_TESTS=$tree/tests" -P "$root/cmake/VelmorinLayering.cmake" 2>&1) || status=$?
  ((status != 0)) || fail "the layering check passed a tree with breaches"
  expect_named "$output" ModuleImport.qml FolderImport.qml FolderImportAs.qml UrlImport.qml \
    OutsideImport.qml AngleInclude.cpp QuotedInclude.cpp
  expect_unnamed "$output" Allowed.qml AllowedPart.qml Allowed.cpp
}

qmllint() {
  local build=$1
  # The lint step reads the files git tracks under a module's folder: a
  # repository of its own holds the planted files.
  mkdir -p "$tree/scripts" "$tree/src/ui"
  cp "$root/scripts/qmllint-modules" "$tree/scripts/"
  git -C "$tree" init -q
  printf 'import QtQuick\n\nItem {\n    width: 10\n}\n' >"$tree/src/ui/Clean.qml"
  git -C "$tree" add -A

  local output status
  # One case a run: the planted file, and whether the step must refuse it.
  for case in "Clean.qml:pass" \
    "Unparsable.qml:refuse:Item {\n    width: \n" \
    "Unqualified.qml:refuse:import QtQuick\n\nItem {\n    width: nowhere.width\n}\n"; do
    IFS=: read -r file verdict content <<<"$case"
    if [ -n "$content" ]; then
      printf "$content" >"$tree/src/ui/$file"
      git -C "$tree" add "src/ui/$file"
    fi
    status=0
    output=$("$tree/scripts/qmllint-modules" --build "$build" Velmorin.UI 2>&1) || status=$?
    if [ "$verdict" = pass ] && ((status != 0)); then
      fail "the lint step refused clean QML: $output"
    elif [ "$verdict" = refuse ] && ((status == 0)); then
      fail "the lint step passed $file: $output"
    fi
    if [ -n "$content" ]; then
      git -C "$tree" rm -q -f "src/ui/$file"
    fi
  done
}

case $check in
layering) layering ;;
qmllint) qmllint "$3" ;;
*)
  echo "unknown check $check" >&2
  exit 2
  ;;
esac
((failures == 0)) || exit 1
echo "$check: every planted breach refused, the rest passed"
