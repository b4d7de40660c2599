/*
 * Turns filter state and library rows into the texts and flags a file browser shows. The functions
 * keep no state between calls: what they need comes in as arguments, and the two static texts are
 * constants. The filter functions decide what to store and which page range to show; the row
 * functions format single cells, sharing numberText for tempos and an en dash for absent values.
 * Readiness runs from stateTone through stateText to notReadyReason, so the dot and its text
 * follow the same decision.
 */
#include "library/model/BrowseRules.h"

#include "engine/wire/DecimalText.h"
#include "library/model/LibraryTexts.h"

#include <QChar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace library {

namespace {

constexpr double sureFrom = 0.6;
constexpr qsizetype tagsShown = 3;

// Built on first use and then shared, so it does not depend on the order in which globals are
// initialised.
const QString& enDash() {
    static const QString text(QChar(0x2013));
    return text;
}

// Spelled with a plain "#", since these names also serve as key values; keyShown swaps in the
// music sign for display.
const QStringList& noteNames() {
    static const QStringList names{QStringLiteral("C"),  QStringLiteral("C#"), QStringLiteral("D"),
                                   QStringLiteral("D#"), QStringLiteral("E"),  QStringLiteral("F"),
                                   QStringLiteral("F#"), QStringLiteral("G"),  QStringLiteral("G#"),
                                   QStringLiteral("A"),  QStringLiteral("A#"), QStringLiteral("B")};
    return names;
}

bool keysPlayBars(qint64 bars) {
    return bars == 1 || bars == 2 || bars == 4 || bars == 8;
}

} // namespace

// ---- The filter and the page ---------------------------------------------------------

bool filtersClear(const LibFilter& filter) {
    return filter.q.isEmpty() && !filter.role && !filter.bpmLo && !filter.bpmHi && !filter.key &&
           !filter.usable && !filter.rootId;
}

std::optional<LibFilter> filterChange(const LibFilter& stored, LibFilter changed) {
    // An unchanged page number means something else was edited, and the old page may not exist in
    // the new result. From page 3, a new role gives page 0, while a change to page 4 is kept. The
    // comparison below comes after this reset, so an identical filter yields nothing only when the
    // stored page is already 0; from page 3 it leads back to the first page.
    if (changed.page == stored.page) {
        changed.page = 0;
    }
    if (changed == stored) {
        return std::nullopt;
    }
    return changed;
}

QString rangeText(qint64 total, qint64 page, const QLocale& locale) {
    // Without this case an empty result would read "1–0 of 0".
    if (total == 0) {
        return QStringLiteral("0 files");
    }
    const qint64 first = page * rowsPerPage + 1;
    // The last page may be short: with 100 rows to a page, page 2 of 240 files reads 201–240.
    const qint64 last = std::min(page * rowsPerPage + rowsPerPage, total);
    return formatCount(first, locale) + enDash() + formatCount(last, locale) +
           QStringLiteral(" of ") + formatCount(total, locale);
}

bool canPageBack(const LibFilter& filter) {
    return filter.page > 0;
}

bool canPageForward(const LibFilter& filter, qint64 total) {
    // The left side is where the current page ends, and the comparison is strict: with 100 rows to
    // a page and 200 files, page 1 is the last one.
    return (filter.page + 1) * rowsPerPage < total;
}

QString browseEmptyText(bool rowsEmpty, bool loading, bool hasFolders, bool clear) {
    // While rows are loading, or with no folders, an empty page says nothing about the filters, so
    // no text is given.
    if (!rowsEmpty || loading || !hasFolders) {
        return {};
    }
    return clear ? QStringLiteral("nothing here yet")
                 : QStringLiteral("no files match these filters");
}

std::optional<qint64> parseTempoBound(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    qsizetype start = 0;
    if (text.at(0) == u'+' || text.at(0) == u'-') {
        start = 1;
    }
    // A sign with no digits after it is not a number.
    if (start == text.size()) {
        return std::nullopt;
    }
    // Checked by hand because toLongLong would also accept surrounding spaces. "+120" passes and
    // gives 120; "-5" passes and gives -5, as no tempo range is applied here.
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    // Only ASCII digits and a sign are left: toLongLong reads them exactly and
    // fails beyond the 64-bit range.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

QString toggledSort(const QString& current, const QString& key) {
    if (!sortActive(current, key)) {
        return key;
    }
    // Clicks on "bpm" go from "bpm" to "-bpm" and back; coming from another column, the new one
    // starts ascending.
    return sortDescending(current) ? key : u'-' + key;
}

bool sortActive(const QString& current, const QString& key) {
    return current == key || current == u'-' + key;
}

bool sortDescending(const QString& current) {
    // Looks at the prefix alone, whichever column it belongs to, so pair it with sortActive when
    // asking about one column.
    return current.startsWith(u'-');
}

QString roleMenuTitle(const std::optional<QString>& role) {
    return role ? role->toUpper() : QStringLiteral("ROLE");
}

QString keyMenuTitle(const std::optional<QString>& key) {
    return key ? *key : QStringLiteral("KEY");
}

QString readinessTitle(std::optional<bool> usable) {
    if (!usable) {
        return QStringLiteral("ALL");
    }
    return *usable ? QStringLiteral("READY") : QStringLiteral("NOT READY");
}

QString folderTitle(const QList<engine::LibRoot>& roots, std::optional<qint64> rootId) {
    if (rootId) {
        for (const engine::LibRoot& root : roots) {
            if (root.id == *rootId) {
                return root.displayName().toUpper();
            }
        }
    }
    // Also reached when the id matches no folder in the list, for instance one that has since been
    // removed.
    return QStringLiteral("ALL FOLDERS");
}

QStringList keyMenuMinors() {
    QStringList keys;
    for (const QString& name : noteNames()) {
        keys << name + u'm';
    }
    return keys;
}

QStringList keyMenuMajors() {
    return noteNames();
}

// ---- A file row --------------------------------------------------------------------------

QString numberText(double value) {
    // Converting a double outside the qint64 range is undefined, so size is checked before the
    // cast. The limit rounds up to 2^63 as a double, which is why the comparison is strict. 120.0
    // gives "120", 127.5 gives "127.5"; NaN and infinities take the fixed-point path.
    if (std::isfinite(value) && value == std::trunc(value) &&
        std::abs(value) < static_cast<double>(std::numeric_limits<qint64>::max())) {
        return QString::number(static_cast<qint64>(value));
    }
    return engine::wire::printfFixed(value, 1);
}

QString keyShown(const std::optional<QString>& key) {
    if (!key) {
        return enDash();
    }
    QString text = *key;
    return text.replace(u'#', QChar(0x266F));
}

QString tempoShown(const std::optional<double> bpm) {
    return bpm ? numberText(*bpm) : enDash();
}

QString barsShown(std::optional<qint64> bars) {
    return bars ? QString::number(*bars) : enDash();
}

QString durationText(std::optional<double> seconds) {
    return seconds ? engine::wire::printfFixed(*seconds, 1) + QStringLiteral(" s") : QString();
}

QString chipRole(const std::optional<QString>& role) {
    return role ? *role : QStringLiteral("unknown");
}

QString chipText(const QString& role) {
    return role == QLatin1String("multisample") ? QStringLiteral("MULTI") : role.toUpper();
}

QString chipHelp(const QString& role) {
    return QStringLiteral("Relabel this file's role (now ") + role + u')';
}

QString editStartText(const engine::LibRow& row, LibEditField field) {
    // Every field other than Bpm starts from the key, with its stored "#" rather than the sign
    // keyShown displays.
    if (field == LibEditField::Bpm) {
        return row.bpm ? numberText(*row.bpm) : QString();
    }
    return row.key.value_or(QString());
}

SourceTag sourceTag(const std::optional<QString>& source, std::optional<double> conf) {
    SourceTag tag;
    // Tested first, so a user's label shows no percentage, whatever confidence came with it.
    if (source == QStringLiteral("user")) {
        tag.text = QStringLiteral("you");
        tag.user = true;
        tag.pink = true;
        return tag;
    }
    const QString word = labelSourceWord(source);
    // Set before the blank case returns, so a blank tag can be pink too. It compares the unrounded
    // value: 0.598 is shown as 60% and is still pink.
    tag.pink = conf.has_value() && *conf < sureFrom;
    if (word.isEmpty()) {
        tag.text = QStringLiteral(" ");
        tag.blank = true;
        return tag;
    }
    tag.text = word;
    if (conf) {
        // The cast to int needs a finite value in range, so non-finite confidences show as 0% and
        // 1.3 as 100%.
        const double sure = std::isfinite(*conf) ? std::clamp(*conf, 0.0, 1.0) : 0.0;
        tag.text += u' ' + QString::number(static_cast<int>(std::round(sure * 100))) + u'%';
    }
    return tag;
}

QStringList evidenceTags(const engine::LibRow& row) {
    QStringList tags;
    for (const engine::LibEvidence& item : row.evidence) {
        if (item.source == QLatin1String("filename")) {
            tags << QStringLiteral("NAME");
        } else if (item.source == QLatin1String("manifest")) {
            tags << QStringLiteral("PACK");
        } else if (item.source == QLatin1String("mik")) {
            tags << QStringLiteral("MIK");
        } else if (item.source == QLatin1String("audio_db")) {
            tags << QStringLiteral("OLD");
        } else {
            tags << item.source.toUpper();
        }
    }
    // Added last, so it is the one cut off when the file already has three evidence items.
    if (row.analysis && (row.analysis->key || row.analysis->bpm)) {
        tags << QStringLiteral("EAR");
    }
    return tags.mid(0, tagsShown);
}

QString overrideSummary(const engine::LibRow& row) {
    if (!row.override) {
        return {};
    }
    const engine::LibOverride& fix = *row.override;
    QStringList parts;
    if (fix.role) {
        parts << QStringLiteral("role ") + *fix.role;
    }
    if (fix.key) {
        parts << QStringLiteral("key ") + *fix.key;
    }
    if (fix.bpm) {
        parts << numberText(*fix.bpm) + QStringLiteral(" BPM");
    }
    if (fix.bars) {
        parts << QString::number(*fix.bars) + QStringLiteral(" bars");
    }
    return parts.join(QStringLiteral(", "));
}

StateTone stateTone(const engine::LibRow& row, bool offline) {
    if (offline) {
        return StateTone::Offline;
    }
    return row.usable ? StateTone::Ready : StateTone::NotReady;
}

QString stateText(const engine::LibRow& row, bool offline) {
    switch (stateTone(row, offline)) {
    case StateTone::Offline:
        return QStringLiteral("Not ready: its folder is not mounted");
    case StateTone::Ready:
        return QStringLiteral("Ready to play");
    case StateTone::NotReady:
        // Leaves the switch for notReadyReason below, which looks for the cause.
        break;
    }
    return notReadyReason(row);
}

// The first matching cause wins, so the order sets which of several problems the user reads about.
// It does not check usable itself: a ready row would still get a "Not" text.
QString notReadyReason(const engine::LibRow& row) {
    if (row.missing) {
        return QStringLiteral("Not ready: the file is missing");
    }
    if (row.reason == QStringLiteral("low quality")) {
        return QStringLiteral("Not ready: retired as low quality by the Culvane (correct any "
                              "label to keep it)");
    }
    if (row.reason == QStringLiteral("role unsure")) {
        return QStringLiteral("Not ready: role unsure (choose its role to use it)");
    }
    if (row.reason == QStringLiteral("texture")) {
        return QStringLiteral("Not on the keys: a texture, for ATMOS");
    }
    if (!row.bpm) {
        return QStringLiteral("Not ready: no tempo yet (set one to use it)");
    }
    if (!row.bars) {
        return QStringLiteral("Not ready: its length is not a whole number of bars");
    }
    // The bar count is judged before the role: 3 bars gives the bars text even if the keys do not
    // play the role either. With 4 bars the role is named if it is the obstacle, else the plain
    // text remains.
    if (keysPlayBars(*row.bars)) {
        if (row.role && !keyRoles().contains(*row.role)) {
            return QStringLiteral("Not ready: ") + *row.role +
                   QStringLiteral(" is not a role the keys play");
        }
        return QStringLiteral("Not ready");
    }
    return QStringLiteral("Not ready: ") + QString::number(*row.bars) +
           QStringLiteral(" bars (the keys use 1, 2, 4 or 8)");
}

double playingBarHeight(int i, double level, double t) {
    const double steady = std::isfinite(level) ? level : 0.0;
    // Silence still gives half swing, full swing is reached at level 0.25, and levels of -0.25 or
    // less stop the movement.
    const double swing = std::clamp(2 * steady + 0.5, 0.0, 1.0);
    // Each bar has its own speed (5, 6.7 and 8.4 radians a second for 0, 1 and 2) and offset, so
    // they do not move in step.
    const double phase = std::abs(std::sin(t * (1.7 * i + 5) + i));
    // Ranges from 3 to 12. At level 0 the swing is 0.5, so the height moves between about 4.6 and
    // 7.5.
    return 3 + 9 * swing * (0.35 + 0.65 * phase);
}

// ---- The batch bar ---------------------------------------------------------------------

QString savedChangesSentence(qint64 count) {
    // Only a count of 1 is singular; 0 gives "0 changes".
    return QString::number(count) + QStringLiteral(" change") +
           (count == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" saved. The keys pick them up when you apply them (the song keeps "
                          "playing).");
}

QString selectionLine(qint64 count) {
    return QString::number(count) + QStringLiteral(" SELECTED");
}

} // namespace library
