#pragma once

#include "engine/model/TimeBase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace library {

class LibraryModel;

// Whether the mock library is on: the user default "VelmorinMockLibrary"
// true, else the environment variable VELMORIN_MOCK_LIBRARY equal to "1".
bool mockLibraryEnabled();
// The scene to start in: VELMORIN_MOCK_LIBRARY_STATE when set, else the user
// default "VelmorinMockLibraryState", else "complete"; an unknown name is
// "complete".
QString mockLibraryScene();
// The scene name itself when it is one of the four, else "complete".
QString knownMockScene(const QString& name);

// The in-app simulation of the engine's sample library. While installed it
// answers every library op in the application (`handleOp`) and publishes,
// four times a second, a library block of the engine's shape through the
// library model's apply path. Its records are loose dictionaries with the
// engine's snake_case keys, so the model's decoders read them as engine data.
class MockLibrary final : public QObject {
    Q_OBJECT

public:
    MockLibrary(LibraryModel& model, const QString& scene, QObject* parent = nullptr);

    // Seeds the scene and starts the 0.25 s tick; runs once.
    void start();
    // (Re)builds a scene: "empty", "scanning", "complete" or "relabel".
    Q_INVOKABLE void seedMock(const QString& scene);
    // One simulation step: the scan moves on, a finished audition ends, and
    // the block is published.
    void tick();
    // Publishes the mock's library block through the model's apply path.
    void healthAnswer();
    // Answers one op as the engine would, as JSON bytes; changes the mock's
    // own state.
    QByteArray handleOp(const QVariantMap& op);

    // The rate draw of the tick: a number in 0 … 1 (random by default).
    void setRateDraw(std::function<double()> draw) { rateDraw_ = std::move(draw); }

    const QString& state() const { return state_; }
    const QVariantList& roots() const { return roots_; }
    const QVariantList& files() const { return files_; }
    const QHash<qint64, QVariantMap>& overrides() const { return overrides_; }
    const std::optional<QVariantMap>& job() const { return job_; }
    const std::optional<QVariantMap>& lastJob() const { return lastJob_; }
    std::optional<qint64> auditioning() const { return auditioning_; }
    // The library block as published, before decoding.
    QVariantMap block() const;
    // Every op answered so far, in order (what a test reads as the request
    // log); cleared by hand.
    const QList<QVariantMap>& ops() const { return ops_; }
    void clearOps() { ops_.clear(); }

private:
    double nowUnix() const;
    engine::TimeBase& time() const;
    void scheduleTick();

    LibraryModel& model_;
    QString state_;
    QVariantList roots_;
    QVariantList files_;
    QHash<qint64, QVariantMap> overrides_;
    std::optional<QVariantMap> job_;
    std::optional<QVariantMap> lastJob_;
    std::optional<qint64> auditioning_;
    double auditionEnds_ = engine::distantPast; // seconds since 1970
    bool started_ = false;
    std::function<double()> rateDraw_;
    QList<QVariantMap> ops_;
};

} // namespace library
