/*
 * Answers the panel's questions for QML with values that are ready to show: words, colours, row
 * maps and sizes. The functions keep no state between calls, so an answer depends on the
 * arguments, on the genre table and, for a paste, on the clipboard. Where a member shares its name
 * with a free function of the namespace, it forwards to that function with the namespace written
 * out. The genre lists are built through one shared helper, and the two layout functions are plain
 * arithmetic that QML can call again whenever a size changes.
 */
#include "summon/view/SummonFormat.h"

#include "summon/model/Genre.h"
#include "summon/view/PanelTexts.h"
#include "ui/Colors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

namespace summon {

namespace {

// Both presetGenres and genreRows build their entries here, so a chip has the same keys in either
// list. A key renamed here has to be renamed in the QML that reads it too.
QVariantMap chip(const Genre& genre) {
    return {{QStringLiteral("id"), genre.id},
            {QStringLiteral("title"), genre.title},
            {QStringLiteral("bpm"), genre.bpm},
            {QStringLiteral("preset"), genre.preset},
            {QStringLiteral("tooltip"), genreChipTooltip(genre)}};
}

} // namespace

SummonFormat::SummonFormat(QObject* parent)
    : QObject(parent) {}

QString SummonFormat::titleStatus(bool fresh, const QString& transport) {
    return titleStatusText(fresh, transport);
}

int SummonFormat::titleNotice(bool mock, bool supported) {
    // The namespace has to be written out: the bare name would find this member first, not the
    // free function.
    switch (summon::titleNotice(mock, supported)) {
    case TitleNotice::Mock:
        return MockBadge;
    case TitleNotice::NeedsNewerEngine:
        return NeedsNewerEngine;
    case TitleNotice::None:
        break;
    }
    return NoNotice;
}

QVariantList SummonFormat::menuRows(bool hasServerIntent) {
    QVariantList rows;
    rows.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("song")},
                            {QStringLiteral("kind"), QStringLiteral("song")},
                            {QStringLiteral("symbol"), QStringLiteral("arrow.uturn.backward")},
                            {QStringLiteral("title"), QStringLiteral("The song\u2019s intent")},
                            {QStringLiteral("detail"), songIntentDetail(hasServerIntent)},
                            {QStringLiteral("genre"), QString()}});
    for (const Genre& genre : Genre::table()) {
        if (genre.preset) {
            // The "preset " prefix keeps a genre's key apart from the fixed keys "song" and
            // "clear", whatever its id is.
            rows.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("preset ") + genre.id},
                                    {QStringLiteral("kind"), QStringLiteral("preset")},
                                    {QStringLiteral("symbol"), QStringLiteral("star")},
                                    {QStringLiteral("title"), capitalisedTitle(genre.title)},
                                    {QStringLiteral("detail"), presetDetail(genre.bpm)},
                                    {QStringLiteral("genre"), genre.id}});
        }
    }
    rows.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("clear")},
                            {QStringLiteral("kind"), QStringLiteral("clear")},
                            {QStringLiteral("symbol"), QStringLiteral("text.badge.xmark")},
                            {QStringLiteral("title"), QStringLiteral("Clear the words")},
                            {QStringLiteral("detail"), QStringLiteral("keeps everything else")},
                            {QStringLiteral("genre"), QString()}});
    return rows;
}

QVariantList SummonFormat::presetGenres() {
    QVariantList out;
    for (const Genre& genre : Genre::table()) {
        if (genre.preset) {
            out.append(chip(genre));
        }
    }
    return out;
}

QVariantList SummonFormat::genreRows() {
    static const QList<QStringList> rows{
        {QStringLiteral("rnb"), QStringLiteral("glitch_pop"), QStringLiteral("lofi")},
        {QStringLiteral("trap"), QStringLiteral("house"), QStringLiteral("ambient"),
         QStringLiteral("cinematic")},
        {QStringLiteral("drum_and_bass"), QStringLiteral("soul"), QStringLiteral("indie")}};
    QVariantList out;
    for (const QStringList& ids : rows) {
        QVariantList row;
        for (const QString& id : ids) {
            // An id that the table doesn't know is skipped, so its row gets shorter, but the
            // answer still has three rows.
            if (const Genre* genre = Genre::lookup(id)) {
                row.append(chip(*genre));
            }
        }
        // The row is wrapped in a QVariant so that it is added as one nested list. Appending the
        // bare list would add its chips one by one and lose the row breaks.
        out.append(QVariant(row));
    }
    return out;
}

QColor SummonFormat::genreColor(const QString& id) {
    if (id == QLatin1String("vocal_pop_lofi")) {
        return ui::color24(0x8FEFFF);
    }
    if (id == QLatin1String("electronic_bass")) {
        return ui::color24(ui::rgb::aqua);
    }
    if (id == QLatin1String("rnb") || id == QLatin1String("soul")) {
        return ui::color24(ui::rgb::violet);
    }
    return ui::color24(ui::rgb::cyan);
}

// A preset's outline is its full accent. Of the others, "rnb" and "soul" get a weaker violet, and
// the rest, unknown ids included, a faint white.
QColor SummonFormat::chipTint(const QString& id) {
    const Genre* genre = Genre::lookup(id);
    if (genre && genre->preset) {
        return genreColor(id);
    }
    if (id == QLatin1String("rnb") || id == QLatin1String("soul")) {
        return ui::color24(ui::rgb::violet, 0.7);
    }
    return ui::whiteOpacity(0.16);
}

QString SummonFormat::cardCaption(const QVariantMap& captions, const QString& section,
                                  const QVariant& keyCaption) {
    // The key card's own caption, when there is one, takes the place of the feedback caption.
    if (section == QLatin1String("key") && keyCaption.isValid() && !keyCaption.isNull()) {
        return {};
    }
    return captions.value(section).toString();
}

bool SummonFormat::cardGlows(const QVariantMap& captions, const QStringList& unsureSections,
                             const QString& section) {
    // The test is for the section's presence, so a card glows even when its caption is empty or
    // cardCaption holds it back.
    return captions.contains(section) || unsureSections.contains(section);
}

// Natural widths 40 and 60 with spacing 10 in a width of 120 leave a room of 110 and a spare of
// 10, so the chips get 45 and 65. In a width of 60 the room is 50 and they shrink to 20 and 30.
// Negative naturals count as zero, and if all are zero the room is split evenly, which also avoids
// dividing by zero.
QList<qreal> SummonFormat::chipWidths(const QList<qreal>& naturals, qreal width, qreal spacing) {
    QList<qreal> out;
    if (naturals.isEmpty()) {
        return out;
    }
    const qreal room =
        std::max<qreal>(0, width - spacing * static_cast<qreal>(naturals.size() - 1));
    qreal total = 0;
    for (const qreal natural : naturals) {
        total += std::max<qreal>(0, natural);
    }
    const qreal spare = room - total;
    for (const qreal natural : naturals) {
        const qreal own = std::max<qreal>(0, natural);
        if (total <= 0) {
            out.append(room / static_cast<qreal>(naturals.size()));
        } else if (spare >= 0) {
            out.append(own + spare / static_cast<qreal>(naturals.size()));
        } else {
            out.append(room * own / total);
        }
    }
    return out;
}

int SummonFormat::promptLimit() {
    return summon::promptLimit;
}

QString SummonFormat::promptCutNote() {
    return summon::promptCutNote();
}

PromptPaste SummonFormat::promptPaste(int room) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard != nullptr ? clipboard->text() : QString();
    // A negative room counts as none: the text comes back empty, and cut is true if the clipboard
    // held anything.
    const qsizetype fits = std::max(room, 0);
    return {text.left(fits), text.size() > fits};
}

// With area 600, others 100, share 200 and a content minimum of 300, the rest card has 300. If its
// minimum is 250, this card grows to 250 and leaves exactly 250. If its minimum is 350, it is
// short already, and this card takes its full 300. The result is never below the share.
qreal SummonFormat::sharedCardHeight(qreal share, qreal contentMinimum, qreal others,
                                     qreal restMinimum, qreal area) {
    if (area - share - others < restMinimum) {
        return std::max(share, contentMinimum);
    }
    return std::max(share, std::min(contentMinimum, area - others - restMinimum));
}

QString SummonFormat::summonCaption(bool pending, bool fresh) {
    return summon::summonCaption(pending, fresh);
}

QString SummonFormat::summonTooltip(bool fresh) {
    return summon::summonTooltip(fresh);
}

} // namespace summon
