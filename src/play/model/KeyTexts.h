#pragma once

#include "engine/model/KeyOption.h"

#include <QString>
#include <QtGlobal>

namespace play {

// The words of the key row, its keys and their branch card, and of the
// song-complete banner. `option` is null for an empty key.

// Above a key: its family upper-cased, or "·" without an option.
QString keyCaption(const engine::KeyOption* option);
// On a key: its label upper-cased, or "…" without an option.
QString keyLabel(const engine::KeyOption* option);
// Under the label: the reason, or nothing.
QString keyReason(const engine::KeyOption* option);
// The key's tooltip: "3 · label", the reason, "+ roles" when the move adds
// lanes and "− roles" when it removes some; empty without an option.
QString keyTooltip(int index, const engine::KeyOption* option);

// What a branch from an earlier bar erases: "discards 2 steps after this",
// "discards 1 step after this", or "nothing after this is lost".
QString discardsText(qint64 discards);
// The key card's last line: "or 3 again · esc" for the key at index 2.
QString keyConfirmHint(int index);

// The song-complete banner's message, with or without listening back.
QString songCompleteMessage(bool listeningOffered);
// Its export button: "RENDERING…" while an export renders, else "EXPORT".
QString exportButtonTitle(bool rendering);

} // namespace play
