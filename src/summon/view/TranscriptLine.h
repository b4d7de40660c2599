#pragma once

// The main text of the transcript strip, painted on one line and cut at the
// head so that the end of a long transcript stays in view. Only the text's
// tail that a strip can show is marked and laid out, so a pasted book reads
// as fast as a sentence. What it shows: the speech note
// with a crossed-out microphone when listening failed, the live transcript
// while listening, the last reading with its words marked, or the hint.

#include "summon/model/SummonConversation.h"
#include "summon/view/TranscriptMarks.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace summon {

class TranscriptLine : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(summon::SummonConversation* conversation READ conversation WRITE setConversation
                   NOTIFY conversationChanged)
    Q_PROPERTY(int shown READ shownValue NOTIFY contentChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY contentChanged)
    // "ignored: " and the first five ignored words, or "".
    Q_PROPERTY(QString ignoredText READ ignoredText NOTIFY contentChanged)

public:
    enum class Shown { Note, Live, Reading, Hint };
    Q_ENUM(Shown)

    explicit TranscriptLine(QQuickItem* parent = nullptr);

    SummonConversation* conversation() const { return conversation_; }
    void setConversation(SummonConversation* conversation);

    Shown shown() const;
    int shownValue() const { return static_cast<int>(shown()); }
    QString shownText() const;
    QString ignoredText() const {
        return conversation_ ? ignoredLine(conversation_->ignored()) : QString();
    }

    // More characters than the widest strip shows on its line: the text
    // before its last `tailLength` characters is never laid out.
    static constexpr qsizetype tailLength = 512;

    // The marks as painted, positioned in the whole shown text: only those
    // in its tail.
    QList<QTextLayout::FormatRange> formats() const;
    // The first character in view after the cut at the head (0: all of it).
    Q_INVOKABLE int firstVisible() const;
    // How many characters are laid out for painting.
    int laidOutLength() const { return static_cast<int>(tail().text.size()); }

    void paint(QPainter* painter) override;

    static QString hint();

signals:
    void conversationChanged();
    void contentChanged();

private:
    // The tail of the shown text, where it starts in the whole text, and its
    // marks in the tail's own positions; kept until the content changes.
    struct Tail {
        QString text;
        qsizetype offset = 0;
        QList<QTextLayout::FormatRange> formats;
    };
    const Tail& tail() const;
    QFont font() const;
    QColor color() const;
    // Left edge of the text (after the note's symbol).
    double textLeft() const;

    QPointer<SummonConversation> conversation_;
    mutable std::optional<Tail> tail_;
};

} // namespace summon
