/*
 * Turns the state of a conversation into one painted, unwrapped line of text. shown() picks the
 * state, and the text, font, colour and left edge are each derived from it on demand, so none of
 * them can lag behind. The tail with its marks is the one thing kept: tail() builds it on first
 * use and contentChanged drops it, so any new input to the text or marks must raise that signal.
 * firstVisible() and paint() lay out the same tail with the same font and formats, which is why a
 * character position found by one is valid in the other.
 */
#include "summon/view/TranscriptLine.h"

#include "summon/view/MicGlyph.h"
#include "ui/Colors.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QTextLine>

namespace summon {

namespace {

constexpr double noteSymbolWidth = 18;
const QString ellipsis = QStringLiteral("\u2026");

QColor white(double opacity) {
    QColor c(Qt::white);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

} // namespace

TranscriptLine::TranscriptLine(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // The width decides where the head is cut but not what the tail holds, so a resize repaints
    // and leaves the kept tail alone.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    // Connected in the constructor, ahead of outside listeners, so the old tail is gone before
    // they ask for the new text or its cut.
    connect(this, &TranscriptLine::contentChanged, this, [this] {
        tail_.reset();
        update();
    });
}

void TranscriptLine::setConversation(SummonConversation* conversation) {
    if (conversation_ == conversation) {
        return;
    }
    // Drops every connection from the old conversation to this item, including the one to its
    // destroyed signal, so it can no longer reset the tail.
    if (conversation_) {
        disconnect(conversation_, nullptr, this, nullptr);
    }
    conversation_ = conversation;
    if (conversation_) {
        for (const auto signal :
             {&SummonConversation::listeningChanged, &SummonConversation::speechNoteChanged,
              &SummonConversation::transcriptChanged, &SummonConversation::lastParsedTextChanged,
              &SummonConversation::understoodChanged, &SummonConversation::unsureChanged,
              &SummonConversation::ignoredChanged}) {
            connect(conversation_, signal, this, &TranscriptLine::contentChanged);
        }
        // The QPointer is already null when destroyed is emitted, so the refresh finds no
        // conversation and falls back to the hint.
        connect(conversation_, &QObject::destroyed, this, &TranscriptLine::contentChanged);
    }
    emit conversationChanged();
    emit contentChanged();
}

QString TranscriptLine::hint() {
    return QStringLiteral("type or say it: \u201Cdark cinematic bass, half-time, something that "
                          "breathes\u201D \u00B7 \u21A9 reads it, \u21A9 again summons");
}

TranscriptLine::Shown TranscriptLine::shown() const {
    if (!conversation_) {
        return Shown::Hint;
    }
    // Listening outranks a note: a note still set from before stays hidden while the microphone is
    // live and returns afterwards if nothing has cleared it.
    if (conversation_->speechNote() && !conversation_->listening()) {
        return Shown::Note;
    }
    if (conversation_->listening()) {
        return Shown::Live;
    }
    if (!conversation_->lastParsedText().isEmpty()) {
        return Shown::Reading;
    }
    return Shown::Hint;
}

QString TranscriptLine::shownText() const {
    switch (shown()) {
    case Shown::Note:
        // Dereferencing is valid because shown() gives Note only when the conversation exists and
        // has a note.
        return *conversation_->speechNote();
    case Shown::Live:
        return conversation_->transcript().isEmpty()
                   ? QStringLiteral("listening\u2026 (on this computer only)")
                   : conversation_->transcript();
    case Shown::Reading:
        return conversation_->lastParsedText();
    case Shown::Hint:
        break;
    }
    return hint();
}

QFont TranscriptLine::font() const {
    switch (shown()) {
    case Shown::Note: {
        QFont f = ui::Theme::font(true, false, false, 12, ui::Theme::Regular);
        return f;
    }
    case Shown::Live:
    case Shown::Reading:
        return ui::Theme::font(true, false, false, 13.5, ui::Theme::Regular);
    case Shown::Hint:
        break;
    }
    return ui::Theme::font(true, false, false, 12, ui::Theme::Regular);
}

QColor TranscriptLine::color() const {
    switch (shown()) {
    case Shown::Note:
        return ui::withAlpha(ui::Theme::cyan(), 0.85);
    case Shown::Live:
        // The fainter white belongs to the placeholder that shownText() gives for an empty
        // transcript; the two tests must stay the same.
        return white(conversation_->transcript().isEmpty() ? 0.4 : 0.85);
    case Shown::Reading:
        return white(0.72);
    case Shown::Hint:
        break;
    }
    return white(0.3);
}

// The returned reference points into the kept tail and holds only until the next contentChanged.
const TranscriptLine::Tail& TranscriptLine::tail() const {
    if (tail_) {
        return *tail_;
    }
    Tail made;
    const QString text = shownText();
    // A text of 600 characters gives offset 88 and keeps the last 512; one of 512 or fewer gives 0
    // and is kept whole.
    made.offset = std::max<qsizetype>(0, text.size() - tailLength);
    // Never start inside a surrogate pair.
    if (made.offset > 0 && text.at(made.offset).isLowSurrogate()) {
        ++made.offset;
    }
    made.text = text.mid(made.offset);
    if (shown() == Shown::Reading) {
        const QList<TranscriptMark> marks =
            transcriptMarks(text, conversation_->ignored(), conversation_->understood(),
                            conversation_->unsure(), made.offset);
        for (const TranscriptMark& mark : marks) {
            // A mark may begin before the tail and is trimmed to it. With offset 88, a mark at 80
            // of length 20 becomes start 0, length 12. The length stays positive because
            // transcriptMarks() returns only marks that end past the offset.
            const qsizetype start = std::max(mark.start, made.offset);
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(start - made.offset);
            range.length = static_cast<int>(mark.start + mark.length - start);
            switch (mark.kind) {
            case TranscriptMark::Kind::Ignored:
                range.format.setForeground(white(0.32));
                range.format.setFontStrikeOut(true);
                break;
            case TranscriptMark::Kind::Understood:
            case TranscriptMark::Kind::UnsureUnderstood:
                // Asked for by weight, whatever face the theme resolved to.
                range.format.setFontWeight(QFont::DemiBold);
                range.format.setForeground(mark.kind == TranscriptMark::Kind::Understood
                                               ? ui::Theme::aqua()
                                               : ui::Theme::cyan());
                break;
            }
            // The order of the marks is kept, since a later format overrides an earlier one where
            // they overlap.
            made.formats.append(range);
        }
    }
    tail_ = std::move(made);
    return *tail_;
}

QList<QTextLayout::FormatRange> TranscriptLine::formats() const {
    QList<QTextLayout::FormatRange> out = tail().formats;
    for (QTextLayout::FormatRange& range : out) {
        // Shifts a copy from the tail's positions to those of the whole text; the kept ranges stay
        // relative to the tail, as the layout needs them.
        range.start += static_cast<int>(tail().offset);
    }
    return out;
}

double TranscriptLine::textLeft() const {
    return shown() == Shown::Note ? noteSymbolWidth : 0;
}

int TranscriptLine::firstVisible() const {
    const Tail& shownTail = tail();
    QTextLayout layout(shownTail.text, font());
    layout.setFormats(shownTail.formats);
    layout.beginLayout();
    // The line is given no width to wrap at, so the whole tail stays on it. An empty text yields
    // an invalid line.
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        return 0;
    }
    const double room = width() - textLeft();
    const double natural = line.naturalTextWidth();
    // Fitting is not enough: with a non-zero offset, text is already missing in front, so the
    // ellipsis is needed even when the tail has room.
    if (natural <= room && shownTail.offset == 0) {
        return 0;
    }
    const double dots = QFontMetricsF(font()).horizontalAdvance(ellipsis);
    // The first character whose left edge leaves the rest within the room.
    const double cut = natural - std::max(room - dots, 0.0);
    int at = 0;
    if (cut > 0) {
        // This finds the character lying under the cut. If it starts left of the cut it would show
        // only in part, so the next one is taken.
        at = line.xToCursor(cut, QTextLine::CursorOnCharacter);
        if (line.cursorToX(at) < cut) {
            ++at;
        }
    }
    // Returned as a position in the whole text; the cap keeps the step above from passing the end
    // of the tail.
    return static_cast<int>(shownTail.offset) +
           std::min(at, static_cast<int>(shownTail.text.size()));
}

void TranscriptLine::paint(QPainter* painter) {
    const Tail& shownTail = tail();
    const QFont f = font();
    const QColor c = color();
    painter->setRenderHint(QPainter::Antialiasing);
    double left = textLeft();
    if (shown() == Shown::Note) {
        const double size = 14;
        paintMicGlyph(painter, QRectF(0, (height() - size) / 2, size, size), true, c);
    }
    QTextLayout layout(shownTail.text, f);
    layout.setFormats(shownTail.formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        return;
    }
    const double y = (height() - line.height()) / 2;
    painter->setPen(c);
    const int first = firstVisible();
    // Position 0 means that nothing is cut, so the line is drawn whole, without dots or clipping.
    if (first == 0) {
        layout.draw(painter, QPointF(left, y));
        return;
    }
    painter->setFont(f);
    const double dots = QFontMetricsF(f).horizontalAdvance(ellipsis);
    // drawText() takes a baseline while the layout is drawn from its top left corner, so the
    // ascent is added to put both on one baseline.
    painter->drawText(QPointF(left, y + line.ascent()), ellipsis);
    left += dots;
    // Back to the tail's own positions, to find how far the line must move left for its first
    // visible character to sit right after the dots.
    const double shift = line.cursorToX(first - static_cast<int>(shownTail.offset));
    painter->save();
    // The hidden head is still drawn by the layout; the clip keeps it from painting over the dots
    // and the symbol.
    painter->setClipRect(QRectF(left, 0, width() - left, height()));
    layout.draw(painter, QPointF(left - shift, y));
    painter->restore();
}

} // namespace summon
