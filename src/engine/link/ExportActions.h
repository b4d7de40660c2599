#pragma once

#include "engine/link/Reveal.h"
#include "engine/model/ClientWriters.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Exporting the song and showing the result.
namespace engine {

class EngineActions;
class EngineClient;

class ExportActions final : public QObject {
    Q_OBJECT

public:
    ExportActions(EngineClient& client, EngineActions& actions, QObject* parent = nullptr);

    // The desktop that shows folders and files; tests replace it.
    void setDesktop(std::unique_ptr<Desktop> desktop) { desktop_ = std::move(desktop); }
    // The mock recorder's own export of mix and stems, while that mock runs;
    // it shows its export through the writer it is handed.
    void setMockExport(std::function<bool()> active, std::function<void(const ExportWriter&)> run) {
        mockActive_ = std::move(active);
        mockExport_ = std::move(run);
    }

    void startExport(bool stems);
    void reveal(const std::optional<QString>& path, bool folder);

private:
    EngineClient& client_;
    EngineActions& actions_;
    // The export shown is written only here (and by the mock export it runs).
    ExportWriter exportShown_;
    std::unique_ptr<Desktop> desktop_;
    std::function<bool()> mockActive_;
    std::function<void(const ExportWriter&)> mockExport_;
};

} // namespace engine
