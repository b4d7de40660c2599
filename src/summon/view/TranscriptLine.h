#pragma once

// The main text of the transcript strip, painted on one line and cut at the
// head so that the end of a long transcript stays in view: the speech note
// with a crossed-out microphone when listening failed, the live transcript
// while listening, the last reading with its words marked, or the hint.

#include "summon/model/SummonConversation.h"
#include "summon/view/TranscriptMarks.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>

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

    // The layout as painted: the text with its formats, one line.
    QList<QTextLayout::FormatRange> formats() const;
    // The first character in view after the cut at the head (0: all of it).
    Q_INVOKABLE int firstVisible() const;

    void paint(QPainter* painter) override;

    static QString hint();

signals:
    void conversationChanged();
    void contentChanged();

private:
    QFont font() const;
    QColor color() const;
    // Left edge of the text (after the note's symbol).
    double textLeft() const;

    QPointer<SummonConversation> conversation_;
};

} // namespace summon
