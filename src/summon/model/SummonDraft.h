#pragma once

// The draft intent the SUMMON panel's cards and prompt edit, which cards the
// user has made their own, and the feedback of the last reading on each card
// (captions, unsure marks, the key caption and the short glow). Owned by the
// SUMMON feature; main thread only.

#include "engine/model/TimeBase.h"
#include "engine/wire/IntentWire.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace summon {

struct Genre;

class SummonDraft final : public QObject {
    Q_OBJECT

    Q_PROPERTY(QVariantMap intent READ intentValue NOTIFY intentChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    Q_PROPERTY(QStringList touched READ touchedValue NOTIFY touchedChanged)
    Q_PROPERTY(QVariantMap captions READ captionsValue NOTIFY captionsChanged)
    Q_PROPERTY(QStringList unsureSections READ unsureSectionsValue NOTIFY unsureSectionsChanged)
    Q_PROPERTY(QVariant keyCaption READ keyCaptionValue NOTIFY keyCaptionChanged)
    Q_PROPERTY(QVariant keySource READ keySourceValue NOTIFY keySourceChanged)
    Q_PROPERTY(QVariant feedbackAt READ feedbackAtValue NOTIFY feedbackAtChanged)
    Q_PROPERTY(bool glowing READ glowing NOTIFY glowingChanged)
    Q_PROPERTY(int tapCount READ tapCount NOTIFY tapCountChanged)

public:
    // Timers (the glow, the tap series) run on `time`, which outlives it.
    SummonDraft(engine::TimeBase& time, QObject* parent);

    // Marks a card as set by the user: the draft is dirty, the card joins
    // `touched` and loses its caption and unsure mark; "key" also drops the
    // key caption and source while a caption shows. Unknown ids do nothing.
    Q_INVOKABLE void touch(const QString& card);
    // Cards a reading took values for join `touched` (no other change).
    void touchAll(const QSet<QString>& cards);

    // The card that shows a reading's field, or "" when none does.
    Q_INVOKABLE QString cardForField(const QString& field) const;

    // A genre chosen on the genre card or in the menu: id and profile, and
    // its tempo, mood and palette where the user has not set them. Never the
    // key, length, arc, feel or seed.
    void pickGenre(const Genre& genre);
    // By id; an id outside the table does nothing.
    Q_INVOKABLE void pickGenre(const QString& id);

    // The words typed in the prompt field; they alone do not make the draft
    // dirty.
    Q_INVOKABLE void setText(const QString& text);

    // One tap of the tempo card's tap button.
    Q_INVOKABLE void tapTempo();

    // A reading landed: the glow starts now and ends 3 s later (a newer
    // reading restarts it).
    void startGlow();

    // ---- The cards' edits ----------------------------------------------------
    // Each stores a changed draft only when it differs and then marks its card
    // touched, whether or not anything changed (a dial click on the key already
    // set is the one exception).

    // The mood pad: bright and intense.
    Q_INVOKABLE void setMood(double bright, double intense);
    // The key card's mode switch and the dial's middle (flip).
    Q_INVOKABLE void setKeyMinor(bool minor);
    Q_INVOKABLE void flipKeyMode();
    // The ♭ and ♯ buttons: a fifth down (-1) or up (+1).
    Q_INVOKABLE void stepKeyByFifth(int step);
    // A key picked on the dial at a position in a ring; the key already set
    // changes nothing and touches nothing.
    Q_INVOKABLE void setKeyFromDial(int position, bool minor);
    // The tempo card: a tempo, and half time on or off.
    Q_INVOKABLE void setTempo(double bpm);
    Q_INVOKABLE void toggleHalfTime();
    // The length ruler.
    Q_INVOKABLE void setLengthBars(qint64 bars);
    // A palette pill: flips the lane's lit state (writing an entry for it).
    Q_INVOKABLE void togglePaletteLane(const QString& role);
    // The feel sliders.
    Q_INVOKABLE void setFeelSwing(double swing);
    Q_INVOKABLE void setFeelLoose(double loose);

    const engine::Intent& intent() const { return intent_; }
    bool dirty() const { return dirty_; }
    const QSet<QString>& touched() const { return touched_; }
    const QMap<QString, QString>& captions() const { return captions_; }
    const QSet<QString>& unsureSections() const { return unsureSections_; }
    const std::optional<QString>& keyCaption() const { return keyCaption_; }
    const std::optional<QString>& keySource() const { return keySource_; }
    std::optional<double> feedbackAt() const { return feedbackAt_; }
    bool glowing() const { return glowing_; }
    int tapCount() const { return tapCount_; }

    // Every setter stores and notifies only on a real change. The intent's
    // tonic is kept in 0..11.
    void setIntent(const engine::Intent& intent);
    // An edit made in place on the intent: always notifies.
    void editIntent(const std::function<void(engine::Intent&)>& edit);
    void setDirty(bool dirty);
    // Set values hold card ids only; others are dropped.
    void setTouched(const QSet<QString>& touched);
    void setCaptions(const QMap<QString, QString>& captions);
    void setUnsureSections(const QSet<QString>& cards);
    void setKeyCaption(const std::optional<QString>& caption);
    void setKeySource(const std::optional<QString>& source);
    void setFeedbackAt(std::optional<double> at);
    void setGlowing(bool glowing);

    QVariantMap intentValue() const;
    QStringList touchedValue() const;
    QVariantMap captionsValue() const;
    QStringList unsureSectionsValue() const;
    QVariant keyCaptionValue() const;
    QVariant keySourceValue() const;
    QVariant feedbackAtValue() const;

    // Tempo tap times, oldest first, at most 5 (plain state).
    QList<double> taps;

signals:
    void intentChanged();
    void dirtyChanged();
    void touchedChanged();
    void captionsChanged();
    void unsureSectionsChanged();
    void keyCaptionChanged();
    void keySourceChanged();
    void feedbackAtChanged();
    void glowingChanged();
    void tapCountChanged();

private:
    // Stores the draft with `change` applied when it differs, then touches
    // `card`.
    void editCard(const QString& card, const std::function<void(engine::Intent&)>& change);

    engine::TimeBase& time_;
    engine::Intent intent_;
    bool dirty_ = false;
    QSet<QString> touched_;
    QMap<QString, QString> captions_;
    QSet<QString> unsureSections_;
    std::optional<QString> keyCaption_;
    std::optional<QString> keySource_;
    std::optional<double> feedbackAt_;
    bool glowing_ = false;
    int tapCount_ = 0;
    // The running glow timer of the last reading.
    std::optional<engine::TimeBase::Handle> glowTask_;
};

} // namespace summon
