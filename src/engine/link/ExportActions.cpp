/*
 * Starts exports and carries their result into the client's state. startExport() marks the export
 * as started, posts the action, and turns the reply into the next shown state with
 * exportAfterReply(). reveal() leaves the choice to revealStep() and then carries out the step
 * through the desktop, the engine or a notice.
 */
#include "engine/link/ExportActions.h"

#include "engine/link/EngineActions.h"
#include "engine/link/ExportReply.h"
#include "engine/model/EngineClient.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>

namespace engine {

ExportActions::ExportActions(EngineClient& client, EngineActions& actions, QObject* parent)
    : QObject(parent)
    , client_(client)
    , actions_(actions)
    , exportShown_(client)
    , desktop_(std::make_unique<SystemDesktop>()) {}

void ExportActions::startExport(bool stems) {
    if (client_.exportState().state == ExportUI::State::Rendering) {
        return;
    }
    // Only a stems export can go to the mock; a mix is posted to the engine. Both functions are
    // tested before use because calling an empty std::function throws.
    if (stems && mockActive_ && mockActive_() && mockExport_) {
        client_.exportAskedHere();
        mockExport_(exportShown_);
        return;
    }
    client_.exportStarted(stems);

    // A mix is sent with a null value, stems with {"stems": true}.
    const QJsonValue value =
        stems ? QJsonValue(QJsonObject{{QStringLiteral("stems"), true}}) : QJsonValue();
    // The handler holds a guarded client pointer and its own copy of the writer rather than this
    // object, so a reply may arrive after this object is gone. The writer is used only once the
    // client is known to exist.
    actions_.postExport(value, [client = QPointer(&client_),
                                exportShown = exportShown_](const ActionReply& answer) {
        const ExportReply reply = parseExportReply(answer);
        if (!client) {
            return;
        }
        // A reply without the length leaves it to the client, which reads it
        // from the file as it shows the result, before the announcement.
        const auto noLengthHere = [](const QString&) { return std::optional<double>(); };
        if (const auto next = exportAfterReply(client->exportState(), reply, noLengthHere)) {
            exportShown.show(*next);
        }
        // Independent of the state change above: a result that the snapshot already reported is
        // still announced.
        if (exportReplyAnnounces(reply)) {
            client->announceOwnExport();
        }
    });
}

void ExportActions::reveal(const std::optional<QString>& path, bool folder) {
    const bool folderExists = path && QFileInfo(*path).isDir();
    // The cases that read *path rely on revealStep() choosing them only when a path is set.
    switch (revealStep(path, folder, client_.engineHasTransport(), folderExists)) {
    case RevealStep::Nothing:
        return;
    case RevealStep::OpenFolder:
        desktop_->openFolder(*path);
        return;
    case RevealStep::FolderNotFound: {
        Toast toast;
        toast.kind = Toast::Kind::Notice;
        toast.title = QStringLiteral("Folder not found");
        toast.detail = *path;
        client_.toast(toast, 5.0);
        return;
    }
    case RevealStep::AskEngine:
        client_.act(QStringLiteral("reveal"));
        return;
    case RevealStep::ShowFile:
        desktop_->showFile(*path);
        return;
    }
}

} // namespace engine
