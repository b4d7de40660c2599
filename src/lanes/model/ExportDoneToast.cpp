/*
 * Builds the toast for a finished export from the result the engine reports. The stem names become
 * file names that feed both the stem count in the title and the detail text, while the folder,
 * given or derived from the path, feeds the title and the place to reveal.
 */
#include "lanes/model/ExportDoneToast.h"

#include "engine/model/TimeFormat.h"
#include "engine/wire/BlockReading.h"

#include <algorithm>

namespace lanes {

namespace {

const QString& separator() {
    static const QString text = QStringLiteral(" \u00B7 ");
    return text;
}

} // namespace

engine::Toast exportDoneToast(const engine::ExportUI& result) {
    QStringList names;
    for (const QString& stem : result.stems.value_or(QStringList())) {
        names.append(stem.endsWith(QLatin1String(".wav")) ? stem : stem + QStringLiteral(".wav"));
    }
    // The mix stays in the detail list but is not counted as a stem: mix, drums and bass give "mix
    // + 2 stems" and three file names.
    const qsizetype count = std::count_if(names.cbegin(), names.cend(), [](const QString& name) {
        return name != QLatin1String("mix.wav");
    });
    const QString duration =
        result.seconds ? separator() + engine::formatMinutesSeconds(*result.seconds) : QString();
    QString folder;
    if (result.folder) {
        folder = *result.folder;
    } else if (result.path) {
        folder = engine::blocks::deletingLastPathComponent(*result.path);
    }
    const QString folderName =
        folder.isEmpty() ? QString() : engine::blocks::lastPathComponent(folder) + u'/';

    engine::Toast toast;
    toast.kind = engine::Toast::Kind::Exported;
    toast.title = QStringLiteral("Exported ") + folderName + QStringLiteral(": mix + ") +
                  QString::number(count) + QStringLiteral(" stem") +
                  (count == 1 ? QString() : QStringLiteral("s")) + duration;
    toast.detail = names.join(separator());
    if (result.mock) {
        toast.detail += QStringLiteral("   (mock: nothing rendered)");
    }
    // Without a folder the toast points at the exported path itself, which may be unset.
    if (!folder.isEmpty()) {
        toast.path = folder;
        toast.folder = true;
    } else {
        toast.path = result.path;
        toast.folder = false;
    }
    return toast;
}

} // namespace lanes
