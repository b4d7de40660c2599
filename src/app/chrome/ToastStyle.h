#pragma once

#include "engine/model/Toast.h"

#include <QColor>
#include <QString>

namespace app {

// How a toast of one kind looks: its icon, its colour and whether it offers Reveal.
struct ToastStyle {
    QString icon; // a shared glyph's name (ui::GlyphTable::shared())
    QColor color;
    bool reveal = false;
    bool operator==(const ToastStyle&) const = default;
};

ToastStyle toastStyle(engine::Toast::Kind kind);

// Rows are 54 pt high with a detail line, 44 pt without.
double toastRowHeight(const QString& detail);

// The Reveal button's tooltip, naming this platform's file manager.
QString revealTooltip(bool folder);

} // namespace app
