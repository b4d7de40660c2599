#pragma once

// The desktop the client's link shows exported files in, recording what it
// was asked to show instead of opening a file manager.

#include "engine/link/Reveal.h"

#include <QStringList>

namespace kit {

struct ShownFiles final : engine::Desktop {
    QStringList calls;
    void openFolder(const QString& folder) override { calls << QStringLiteral("open ") + folder; }
    void showFile(const QString& file) override { calls << QStringLiteral("show ") + file; }
};

} // namespace kit
