#pragma once

#include "songmap/model/ReviewRecords.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace songmap {

// What the play surface (the key row, its banner, the transport and ATMOS)
// reads of listening back and asks of it. Listening back itself (Review)
// provides it; the play subsystem depends on this and on nothing else of the
// song map's features. The observed values notify through the signals below.
class ListeningBack : public QObject {
    Q_OBJECT

    Q_PROPERTY(songmap::ReviewUI review READ review NOTIFY reviewChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool mockPresent READ mockPresent CONSTANT)
    Q_PROPERTY(bool reviewVisible READ reviewVisible NOTIFY reviewVisibleChanged)
    Q_PROPERTY(QVariant reviewConfirm READ reviewConfirmValue NOTIFY reviewConfirmChanged)
    Q_PROPERTY(QVariant reviewReturning READ reviewReturningValue NOTIFY reviewReturningChanged)
    Q_PROPERTY(QVariant reviewReturnDue READ reviewReturnDueValue NOTIFY reviewReturnDueChanged)
    Q_PROPERTY(int reviewReturnLabel READ reviewReturnLabel NOTIFY reviewReturnLabelChanged)
    Q_PROPERTY(QVariant liveNoteAt READ liveNoteAtValue NOTIFY liveNoteAtChanged)

public:
    using QObject::QObject;

    // ---- Observed state ------------------------------------------------------

    virtual const ReviewUI& review() const = 0;
    // Listening back works: the engine sends a review block, or the in-app
    // imitation is on.
    virtual bool available() const = 0;
    virtual bool mockPresent() const = 0;
    // The key row dims its keys: listening back, or a return the engine still
    // reports after it left listening back.
    virtual bool reviewVisible() const = 0;
    // The key waiting for a branch confirmation while listening back.
    virtual std::optional<int> reviewConfirm() const = 0;
    // When a return to the end was started, when it is due and the bar the
    // banner shows meanwhile.
    virtual std::optional<double> reviewReturning() const = 0;
    virtual std::optional<double> reviewReturnDue() const = 0;
    virtual int reviewReturnLabel() const = 0;
    // When a live change (knob, mixer) was last made while listening back.
    virtual std::optional<double> liveNoteAt() const = 0;

    QVariant reviewConfirmValue() const;
    QVariant reviewReturningValue() const;
    QVariant reviewReturnDueValue() const;
    QVariant liveNoteAtValue() const;

    // ---- Reading -------------------------------------------------------------

    // Retries that follow a branch carry the generation current when it was
    // made; a retry of an older generation is dropped.
    virtual quint64 retryGeneration() const = 0;
    // The steps after a bar that a branch there would erase.
    Q_INVOKABLE virtual qint64 stepsAfterBar(qint64 bar) const = 0;
    virtual std::optional<qint64> nextSectionStart() const = 0;
    Q_INVOKABLE virtual QString backSectionHelp() const = 0;
    Q_INVOKABLE virtual QString forwardSectionHelp() const = 0;

    // ---- Operations ------------------------------------------------------------

    Q_INVOKABLE virtual void listenFromBar(qint64 bar) = 0;
    Q_INVOKABLE virtual void exitReview() = 0;
    // Branches at the bar being heard and presses the confirmed key.
    Q_INVOKABLE virtual void confirmKeyBranch() = 0;
    Q_INVOKABLE virtual void clearReviewConfirm() = 0;
    Q_INVOKABLE virtual void clearMapConfirm() = 0;
    // The transport's back and forward controls: by section.
    Q_INVOKABLE virtual void backSection() = 0;
    Q_INVOKABLE virtual void forwardSection() = 0;
    // The imitation's branch: at the bar being heard when takePosition, then
    // the key's press when one is given.
    virtual void branchFromMockReview(qint64 bar, bool takePosition, std::optional<int> key) = 0;
    // The one reply checker of listening-back requests: true (after telling
    // the player) when the request failed.
    virtual bool reviewReplyFailed(const QString& title, int status, const QString& body) = 0;

signals:
    void reviewChanged();
    void availableChanged();
    void reviewVisibleChanged();
    void reviewConfirmChanged();
    void reviewReturningChanged();
    void reviewReturnDueChanged();
    void reviewReturnLabelChanged();
    void liveNoteAtChanged();
};

} // namespace songmap
