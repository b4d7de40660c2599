/*
 * Answers the questions of a ListeningBack with constants, except review() and reviewVisible(),
 * which both read one public struct, so a test that writes state.active changes both at once. No
 * call is recorded, so a test cannot learn from this object whether an operation was asked for.
 */
#pragma once

// Listening back as the features beside the song map read it, set by hand:
// the mixer, the recorder and SUMMON see `state` and nothing else. Every
// operation does nothing.

#include "songmap/model/ListeningBack.h"

namespace kit {

class FakeListeningBack final : public songmap::ListeningBack {
public:
    // review() returns a reference to this member, so a later write shows through a reference the
    // caller already holds.
    songmap::ReviewUI state;

    const songmap::ReviewUI& review() const override { return state; }
    bool available() const override { return true; }
    bool mockPresent() const override { return false; }
    // Follows state.active alone; a test that fills other fields but leaves it false still gets a
    // hidden review.
    bool reviewVisible() const override { return state.active; }
    std::optional<int> reviewConfirm() const override { return std::nullopt; }
    std::optional<double> reviewReturning() const override { return std::nullopt; }
    std::optional<double> reviewReturnDue() const override { return std::nullopt; }
    int reviewReturnLabel() const override { return 0; }
    std::optional<double> liveNoteAt() const override { return std::nullopt; }
    quint64 retryGeneration() const override { return 0; }
    qint64 stepsAfterBar(qint64) const override { return 0; }
    std::optional<qint64> nextSectionStart() const override { return std::nullopt; }
    QString backSectionHelp() const override { return {}; }
    QString forwardSectionHelp() const override { return {}; }
    void listenFromBar(qint64) override {}
    void exitReview() override {}
    void confirmKeyBranch() override {}
    void clearReviewConfirm() override {}
    void clearMapConfirm() override {}
    void backSection() override {}
    void forwardSection() override {}
    void branchFromMockReview(qint64, bool, std::optional<int>) override {}
    bool reviewReplyFailed(const QString&, int, const QString&) override { return false; }
};

} // namespace kit
