#pragma once

#include "engine/wire/LibraryRecords.h"
#include "engine/wire/LibraryWire.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

namespace engine {
class EngineClient;
}

namespace library {

class LibraryRequests;

// The loop-quality scorer as the Library drives it: score, stop, the
// auto-score switch with its echo and note, and the app-side simulated status
// that, when set, is shown instead of the engine's. The status itself lives
// in the library block the requests keep; this holds what the app asked for.
class QualityScorer final : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool qualityStopAsked READ qualityStopAsked NOTIFY qualityStopAskedChanged)
    Q_PROPERTY(QVariant autoScoreSent READ autoScoreSentValue NOTIFY autoScoreSentChanged)
    Q_PROPERTY(QString qualityNote READ qualityNoteText NOTIFY qualityNoteChanged)
    Q_PROPERTY(QVariantMap qualityLine READ qualityLineValue NOTIFY qualityViewChanged)
    Q_PROPERTY(QVariantMap qualityPrefs READ qualityPrefsValue NOTIFY qualityViewChanged)

public:
    // `openHelp` opens the help window at the scorer's page; empty does
    // nothing.
    QualityScorer(engine::EngineClient& client, LibraryRequests& requests,
                  std::function<void()> openHelp, QObject* parent = nullptr);
    ~QualityScorer() override;
    QualityScorer(const QualityScorer&) = delete;
    QualityScorer& operator=(const QualityScorer&) = delete;

    Q_INVOKABLE void scoreQuality();
    Q_INVOKABLE void stopQuality();
    Q_INVOKABLE void setAutoScore(bool on);
    // An app-side scorer status shown instead of the engine's; none shows
    // the engine's again.
    void setMockQuality(const std::optional<engine::LibQuality>& status);
    // The simulated status of a scenario 1 to 9 (any other clears it).
    Q_INVOKABLE void showMockQuality(int scenario);
    Q_INVOKABLE void openQualityHelp();

    // A library block arrives: keeps the engine's status, ends a stop once
    // the job no longer runs and confirms (or gives up) the auto-score
    // switch. Returns the status to show.
    std::optional<engine::LibQuality> takeBlock(const engine::LibraryWire& block, double nowUnix);

    bool qualityStopAsked() const { return qualityStopAsked_; }
    std::optional<bool> autoScoreSent() const { return autoScoreSent_; }
    const std::optional<QString>& qualityNote() const { return qualityNote_; }
    const std::optional<engine::LibQuality>& qualityMock() const { return qualityMock_; }
    const std::optional<engine::LibQuality>& engineQuality() const { return engineQuality_; }

    // QML forms.
    QVariant autoScoreSentValue() const;
    QString qualityNoteText() const { return qualityNote_.value_or(QString()); }
    QVariantMap qualityLineValue() const;
    QVariantMap qualityPrefsValue() const;

signals:
    void qualityStopAskedChanged();
    void autoScoreSentChanged();
    void qualityNoteChanged();
    // Something the scorer's views read has changed.
    void qualityViewChanged();

private:
    void setQualityStopAsked(bool asked);
    void setAutoScoreSent(std::optional<bool> sent);
    void setQualityNote(const std::optional<QString>& note);
    void publishQuality();
    double unixNow() const;

    engine::EngineClient& client_;
    LibraryRequests& requests_;
    std::function<void()> openHelp_;
    bool qualityStopAsked_ = false;
    std::optional<bool> autoScoreSent_;
    double autoScoreSentAt_ = 0;
    std::optional<QString> qualityNote_;
    std::optional<engine::LibQuality> qualityMock_;
    std::optional<engine::LibQuality> engineQuality_;
};

} // namespace library
