/*
 * Repairs decoded library records in place: overlong lists and texts are cut, impossible counts
 * are clamped, and tempos or bar counts out of range become absent. The public functions each take
 * one record by reference and lean on the small helpers above them. Lists and maps are cut before
 * their entries are visited, which limits the work a huge answer can cause, and totals are
 * corrected before the parts that are clamped to them.
 */
#include "library/model/AnswerBounds.h"

#include "engine/wire/EngineText.h"
#include "library/model/LibraryTypes.h"

#include <algorithm>
#include <cmath>

namespace library {

namespace {

constexpr double lowestBpm = 20;
constexpr double highestBpm = 400;
constexpr qint64 mostBars = 4096;

// A text shown on one line: control characters and line breaks become spaces.
QString oneLine(QString text) {
    // Each match is swapped for one space, so the length stays the same and a CR LF pair becomes
    // two spaces.
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    return text;
}

void cutName(QString& text) {
    text = oneLine(engine::cutText(text, nameGraphemes, engine::codePointsPerGrapheme));
}

void cutName(std::optional<QString>& text) {
    if (text) {
        cutName(*text);
    }
}

void cutLabel(std::optional<QString>& text) {
    if (text) {
        *text = oneLine(engine::cutLabel(*text));
    }
}

// The engine:: qualifier is needed: the plain name would find these local overloads, which return
// nothing.
void cutLabel(QString& text) {
    text = oneLine(engine::cutLabel(text));
}

qint64 atLeastZero(qint64 n) {
    return std::max<qint64>(n, 0);
}

void boundBpm(std::optional<double>& bpm) {
    // The test is written as a negated "in range" so that NaN, which fails every comparison, is
    // dropped too. A bad tempo is removed rather than clamped: 20 and 400 stay, 19.9 becomes
    // absent.
    if (bpm && !(std::isfinite(*bpm) && *bpm >= lowestBpm && *bpm <= highestBpm)) {
        bpm.reset();
    }
}

void boundBars(std::optional<qint64>& bars) {
    if (bars && (*bars < 1 || *bars > mostBars)) {
        bars.reset();
    }
}

template <class List> void cutList(List& list, qsizetype most) {
    if (list.size() > most) {
        list.resize(most);
    }
}

template <class Map> void cutMap(Map& map, qsizetype most) {
    // Entries go from the end, so in a QMap the greatest keys are lost: of 300 keys with a limit
    // of 256, the last 44 in key order.
    while (map.size() > most) {
        map.erase(std::prev(map.end()));
    }
}

void boundCounts(QMap<QString, qint64>& counts) {
    cutMap(counts, maxReportEntries);
    // Map keys cannot be changed in place, hence the second map. Two long keys that become equal
    // once cut share one entry, and the later one's count replaces the earlier one's.
    QMap<QString, qint64> cut;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        cut.insert(engine::cutLabel(it.key()), atLeastZero(it.value()));
    }
    counts = cut;
}

// Its counts stay as sent: what is drawn from them bounds itself.
void boundJob(engine::LibJob& job) {
    cutList(job.roots, maxRoots);
}

} // namespace

void boundRoot(engine::LibRoot& root) {
    cutLabel(root.label);
    // Order matters: each clamp uses the line before as its upper limit, and std::clamp needs a
    // limit that is not below 0. Files 10, present 12, usable 11 become 10, 10, 10.
    root.nFiles = atLeastZero(root.nFiles);
    root.nPresent = std::clamp<qint64>(root.nPresent, 0, root.nFiles);
    root.nUsable = std::clamp<qint64>(root.nUsable, 0, root.nPresent);
}

void boundRoots(QList<engine::LibRoot>& roots) {
    cutList(roots, maxRoots);
    for (engine::LibRoot& root : roots) {
        boundRoot(root);
    }
}

void boundRow(engine::LibRow& row) {
    cutName(row.name);
    cutName(row.pack);
    for (std::optional<QString>* label :
         {&row.role, &row.roleSrc, &row.bpmSrc, &row.key, &row.keySrc}) {
        cutLabel(*label);
    }
    boundBpm(row.bpm);
    boundBars(row.bars);
    // The user's corrections and the analysis are held to the same ranges as the row's own values.
    if (row.override) {
        cutLabel(row.override->role);
        cutLabel(row.override->key);
        boundBpm(row.override->bpm);
        boundBars(row.override->bars);
    }
    if (row.analysis) {
        cutLabel(row.analysis->key);
        boundBpm(row.analysis->bpm);
        boundBars(row.analysis->bars);
    }
    cutList(row.evidence, maxReportEntries);
    for (engine::LibEvidence& evidence : row.evidence) {
        cutLabel(evidence.source);
        cutLabel(evidence.key);
        cutLabel(evidence.role);
        boundBpm(evidence.bpm);
    }
}

void boundBrowse(engine::BrowseAnswer& answer, qint64 page) {
    if (answer.rows) {
        cutList(*answer.rows, rowsPerPage);
        for (engine::LibRow& row : *answer.rows) {
            boundRow(row);
        }
    }
    const qint64 shown = answer.rows ? answer.rows->size() : 0;
    // The least total that fits the rows on show. With 100 rows to a page, page 2 (counted from 0)
    // with 40 rows needs at least 240. An empty page proves nothing, so it asks for 0, which still
    // lifts a negative total.
    const qint64 least = shown > 0 ? std::max<qint64>(page, 0) * rowsPerPage + shown : 0;
    answer.total = std::max(answer.total.value_or(shown), least);
}

void boundHealth(engine::LibHealth& health) {
    engine::LibTotals& t = health.totals;
    t.files = atLeastZero(t.files);
    for (qint64* part : {&t.analysed, &t.usable, &t.missing, &t.dups, &t.errors}) {
        *part = std::clamp<qint64>(*part, 0, t.files);
    }
    boundCounts(health.roles);
    boundCounts(health.keys);
    cutList(health.bands, maxReportEntries);
    for (QString& band : health.bands) {
        cutLabel(band);
    }
    cutMap(health.grid, maxReportEntries);
    QMap<QString, QMap<QString, qint64>> grid;
    for (auto it = health.grid.begin(); it != health.grid.end(); ++it) {
        // The inner counts are bounded first, then copied under the shortened outer key; as in
        // boundCounts, a later key that shortens to the same label wins.
        boundCounts(it.value());
        grid.insert(engine::cutLabel(it.key()), it.value());
    }
    health.grid = grid;
    cutList(health.thin, maxReportEntries);
    for (engine::LibThin& cell : health.thin) {
        cutLabel(cell.role);
        cutLabel(cell.band);
        cell.n = atLeastZero(cell.n);
    }
    // Just the number of sentences is limited here; their text is left as sent.
    cutList(health.sentences, maxReportEntries);
}

void boundBlock(engine::LibraryWire& block) {
    block.nRoots = atLeastZero(block.nRoots);
    block.nFiles = atLeastZero(block.nFiles);
    block.nUsable = atLeastZero(block.nUsable);
    if (block.job) {
        boundJob(*block.job);
    }
    if (block.lastJob) {
        boundJob(*block.lastJob);
    }
    cutList(block.mounts, maxRoots);
    for (engine::LibMount& mount : block.mounts) {
        cutLabel(mount.label);
    }
    cutList(block.unmounted, maxRoots);
    cutList(block.newFolders, maxRoots);
    // Shown on one line in the footer's drive badge.
    cutName(block.driveMessage);
}

} // namespace library
