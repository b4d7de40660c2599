#pragma once

#include "engine/wire/LibraryWire.h"
#include "library/model/LibraryTypes.h"

#include <QObject>
#include <limits>
#include <optional>

namespace library {

// The first-run card and the offline card: the card's stage and what moves
// it on (a folder added, the first scan running and ending, a first run
// reported by the engine), and whether the user put either card away.
class FirstRun final : public QObject {
    Q_OBJECT

    Q_PROPERTY(library::WelcomeStage welcome READ welcome WRITE setWelcome NOTIFY welcomeChanged)
    Q_PROPERTY(bool welcomeDismissed READ welcomeDismissed NOTIFY welcomeDismissedChanged)
    Q_PROPERTY(bool offlineDismissed READ offlineDismissed WRITE setOfflineDismissed NOTIFY
                   offlineDismissedChanged)

public:
    explicit FirstRun(QObject* parent);

    WelcomeStage welcome() const { return welcome_; }
    void setWelcome(WelcomeStage stage);
    // The first-run card waits for a key (the digit keys finish it).
    bool welcomeReady() const { return welcome_ == WelcomeStage::Ready; }
    bool welcomeDismissed() const { return welcomeDismissed_; }
    void setWelcomeDismissed(bool dismissed);
    bool offlineDismissed() const { return offlineDismissed_; }
    void setOfflineDismissed(bool dismissed);

    // A new folder was added: the card waits for its first scan, when it was
    // introducing itself or the engine reports a first run.
    void folderAdded(const engine::LibraryWire& block, double nowUnix);
    // The Library closed: a ready card is done.
    void libraryClosed();
    // A library block, for the card after its introduction. Returns true when
    // the card became ready.
    bool followIntro(const engine::LibraryWire& block, double nowUnix);
    // A library block, for the card during the first scan (`finish`: the last
    // job's finish time). Returns true when the card became ready.
    bool followScan(const engine::LibraryWire& block, std::optional<double> finish);
    // A library block's first-run flag, with whether the client is up.
    // Returns true when a first-run period begins here: the Library opens.
    bool followFirstRun(bool firstRun, bool clientUp);

    bool firstRunShown() const { return firstRunShown_; }
    bool welcomeScanSeen() const { return welcomeScanSeen_; }
    double welcomeSince() const { return welcomeSince_; }

signals:
    void welcomeChanged();
    void welcomeDismissedChanged();
    void offlineDismissedChanged();

private:
    void beginScanning(bool scanSeen, double since);

    WelcomeStage welcome_ = WelcomeStage::None;
    bool welcomeDismissed_ = false;
    bool offlineDismissed_ = false;
    bool firstRunShown_ = false;
    bool welcomeScanSeen_ = false;
    double welcomeSince_ = std::numeric_limits<double>::infinity();
};

} // namespace library
