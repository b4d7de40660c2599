#pragma once

#include "engine/wire/ReviewWire.h"
#include "songmap/model/BranchCard.h"
#include "songmap/model/HintPill.h"
#include "songmap/model/ListeningBack.h"
#include "songmap/model/ReviewRecords.h"
#include "songmap/model/SectionMoves.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class EngineClient;
class PlayActions;
} // namespace engine

namespace songmap {

class MockReview;

// Listening back: playing the song from an earlier bar while the engine keeps
// it intact, then returning to the end or branching there (which erases what
// follows). Holds the listening-back state the views read and the
// listening-back operations, and composes the parts the song map and the
// transport reach through it: the map's branch card (BranchCard), its hint
// pill (HintPill) and moving by sections (SectionMoves). The in-app
// imitation for engines without listening back lives here too. Everything
// runs on the main thread; replies and delayed steps hold the feature weakly.
//
// Retries that follow a branch (the key's press, ATMOS sends) carry the
// retry generation current when the branch was made; CLEAR, a new key press,
// listening from a bar and returning to the end start a new generation, so a
// retry of an older one is dropped rather than committing a move the player
// no longer wants.
//
// What the play surface reads and asks of it is the ListeningBack interface
// (with the observed values it notifies); the rest is the song map's.
// The base is named in full for the QML type description.
class Review final : public songmap::ListeningBack {
    Q_OBJECT

    Q_PROPERTY(
        QVariant serverReturningBar READ serverReturningBarValue NOTIFY serverReturningBarChanged)
    Q_PROPERTY(songmap::BranchCard* branchCard READ branchCard CONSTANT)
    Q_PROPERTY(songmap::HintPill* hintPill READ hintPill CONSTANT)
    Q_PROPERTY(songmap::SectionMoves* sections READ sections CONSTANT)

public:
    struct Options {
        bool mock = false; // the in-app imitation of listening back
    };

    // One line for the test hooks' review-state file.
    using StateWriter = std::function<void(bool active, qint64 bar, qint64 frontier,
                                           bool atFrontier, bool returning)>;

    Review(engine::EngineClient& client, engine::PlayActions& play, Options options,
           QObject* parent = nullptr);
    ~Review() override;

    // ---- Seams -------------------------------------------------------------

    void setStateWriter(StateWriter writer) { stateWriter_ = std::move(writer); }
    engine::EngineClient& client() const { return client_; }
    MockReview* mockReview() const { return mock_.get(); }
    quint64 retryGeneration() const override { return generation_; }

    // ---- Parts -------------------------------------------------------------

    BranchCard* branchCard() const { return branchCard_; }
    HintPill* hintPill() const { return hintPill_; }
    SectionMoves* sections() const { return sections_; }

    // ---- Observed state ----------------------------------------------------

    const ReviewUI& review() const override { return review_; }
    bool available() const override;
    bool mockPresent() const override { return mock_ != nullptr; }
    bool reviewVisible() const override;
    std::optional<int> reviewConfirm() const override { return reviewConfirm_; }
    std::optional<double> reviewReturning() const override { return reviewReturning_; }
    std::optional<double> reviewReturnDue() const override { return reviewReturnDue_; }
    int reviewReturnLabel() const override { return reviewReturnLabel_; }
    qint64 reviewReturnTo() const { return reviewReturnTo_; }
    std::optional<qint64> serverReturningBar() const { return serverReturningBar_; }
    std::optional<double> liveNoteAt() const override { return liveNoteAt_; }

    QVariant serverReturningBarValue() const;

    void setReviewConfirm(std::optional<int> index);
    void clearReviewConfirm() override { setReviewConfirm(std::nullopt); }
    void clearMapConfirm() override;
    // A live change (knob, mixer) made while listening back.
    Q_INVOKABLE void noteLiveChange();

    // ---- Listening back ------------------------------------------------------

    void listenFromBar(qint64 bar) override;
    void exitReview() override;
    void reviewKeyPress(int index);
    void confirmKeyBranch() override;
    void pressAfterBranch(int index, int attempt, quint64 generation);
    // Branches at a bar while listening back (the map's confirmed card).
    void branchAtBar(qint64 bar);
    // The last bar listening may start from.
    Q_INVOKABLE qint64 listenableLimit() const;
    qint64 stepsAfterBar(qint64 bar) const override;
    bool reviewReplyFailed(const QString& title, int status, const QString& body) override;

    void branchFromMockReview(qint64 bar, bool takePosition, std::optional<int> key) override;
    // CLEAR while the imitation runs: it ends without resuming the engine.
    void endMockReview();
    // Play/pause while the imitation runs.
    void toggleMockReview();

    // ---- Snapshots -------------------------------------------------------------

    void reviewFromSnapshot(const std::optional<engine::ReviewWire>& block);
    void applyReviewSnapshot(const ReviewUI& ui);

    // ---- Moving by sections (SectionMoves) -------------------------------------------

    std::optional<qint64> nextSectionStart() const override;
    void backSection() override;
    void forwardSection() override;
    QString backSectionHelp() const override;
    QString forwardSectionHelp() const override;

signals:
    void serverReturningBarChanged();

private:
    void setReview(const ReviewUI& ui);
    void setReviewReturning(std::optional<double> at);
    void setReviewReturnDue(std::optional<double> at);
    void setReviewReturnLabel(int label);
    void setServerReturningBar(std::optional<qint64> bar);
    void refreshDerived();

    // Due time of a return to the end started now: the next bar line.
    double returnDueFrom(double now) const;
    int returnLabelFor(qint64 bar) const;
    void endReturn(const ReviewUI& ui);
    void report(const ReviewUI& ui, bool returning);
    void toast(const QString& title, const QString& detail);
    // Posts "review" "branch" and, on success within the generation, runs next.
    void postBranch(quint64 generation, std::function<void()> next);

    engine::EngineClient& client_;
    engine::PlayActions& play_;
    std::unique_ptr<MockReview> mock_;
    StateWriter stateWriter_;
    quint64 generation_ = 0;

    ReviewUI review_;
    bool available_ = false;
    bool reviewVisible_ = false;
    std::optional<int> reviewConfirm_;
    std::optional<double> reviewReturning_;
    std::optional<double> reviewReturnDue_;
    int reviewReturnLabel_ = 0;
    qint64 reviewReturnTo_ = 0;
    std::optional<qint64> serverReturningBar_;
    bool serverSendsReturning_ = false;
    bool sawReturning_ = false;
    std::optional<double> liveNoteAt_;
    // Parts, children of this object.
    BranchCard* branchCard_ = nullptr;
    HintPill* hintPill_ = nullptr;
    SectionMoves* sections_ = nullptr;
};

} // namespace songmap
