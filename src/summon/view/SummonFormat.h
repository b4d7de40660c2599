#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace summon {

// What a paste into the prompt brings: the clipboard's text cut to the room
// the field has left, and whether it was cut.
struct PromptPaste {
    Q_GADGET
    QML_VALUE_TYPE(promptPaste)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool cut MEMBER cut)

public:
    QString text;
    bool cut = false;
};

// What the SUMMON panel's views show, for QML: the title row's words, the
// intent menu's rows, the genre chips (rows, colours, outlines and tooltips),
// the card frame's feedback and the SUMMON button's words. The views only
// place what this answers.
class SummonFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Notice { NoNotice, MockBadge, NeedsNewerEngine };
    Q_ENUM(Notice)

    explicit SummonFormat(QObject* parent = nullptr);

    Q_INVOKABLE static QString titleStatus(bool fresh, const QString& transport);
    Q_INVOKABLE static int titleNotice(bool mock, bool supported);

    // The intent menu's rows, top to bottom: {key (what the row is),
    // kind ("song", "preset", "clear"), symbol, title, detail, genre}.
    Q_INVOKABLE static QVariantList menuRows(bool hasServerIntent);

    // The genre card: the preset genres, then three rows of the others, each
    // genre as {id, title, bpm, preset, tooltip}.
    Q_INVOKABLE static QVariantList presetGenres();
    Q_INVOKABLE static QVariantList genreRows();
    // The widths of a row's chips in `width` with `spacing` between them:
    // each its natural width and an equal share of what is left; in a row
    // too narrow for that, shares of the width in proportion to the natural
    // widths (every title shrinks alike).
    Q_INVOKABLE static QList<qreal> chipWidths(const QList<qreal>& naturals, qreal width,
                                               qreal spacing);
    // A genre's accent, and the outline of its chip while not selected.
    Q_INVOKABLE static QColor genreColor(const QString& id);
    Q_INVOKABLE static QColor chipTint(const QString& id);

    // The caption a card's header shows for `section` (empty for none), and
    // whether the card has a feedback border at all.
    Q_INVOKABLE static QString cardCaption(const QVariantMap& captions, const QString& section,
                                           const QVariant& keyCaption);
    Q_INVOKABLE static bool cardGlows(const QVariantMap& captions,
                                      const QStringList& unsureSections, const QString& section);

    // The prompt field's limit, what the field says when a paste was cut to
    // it, and what a paste into a field with `room` characters left brings:
    // the clipboard's text, read once, cut to the room, and whether it was
    // cut. A clipboard owner may take a while to hand a long text over, so a
    // paste reads it no more than this once.
    Q_INVOKABLE static int promptLimit();
    Q_INVOKABLE static QString promptCutNote();
    Q_INVOKABLE static summon::PromptPaste promptPaste(int room);

    // The height of a card that has a share of its column's height, above
    // or beside the card that takes the rest (`others`: the column's other
    // cards and gaps). While the rest card keeps its own minimum at the
    // shares, the column ends with the area: the card grows towards its
    // content's minimum only into what the rest card can spare. Once the rest
    // card is short of its minimum anyway, the column runs past the area,
    // and the card then takes its whole content minimum too.
    Q_INVOKABLE static qreal sharedCardHeight(qreal share, qreal contentMinimum, qreal others,
                                              qreal restMinimum, qreal area);

    Q_INVOKABLE static QString summonCaption(bool pending, bool fresh);
    Q_INVOKABLE static QString summonTooltip(bool fresh);
};

} // namespace summon
