// The Library's gestures that send requests and change the panel with their
// answers: the browse page, folders added and removed, auditions and labels.

#include "engine/model/EngineClient.h"
#include "engine/wire/LibraryAnswers.h"
#include "library/model/AnswerBounds.h"
#include "library/model/LibraryModel.h"

#include <QRegularExpression>
#include <cmath>

namespace library {

namespace {

constexpr double auditionNoDuration = 4.6;
// Equals auditionShortBelow plus auditionTail (1.5 + 0.6), so the wait does not jump where the two
// rules meet.
constexpr double auditionShort = 2.1;
constexpr double auditionTail = 0.6;
// Caps the duration before the tail is added, so the longest wait is 30.6.
constexpr double auditionLongest = 30;
constexpr double auditionShortBelow = 1.5;
constexpr double tempoLowest = 20;
constexpr double tempoHighest = 400;

QString op(const char* name) {
    return QString::fromLatin1(name);
}

QVariantMap opNamed(const char* name) {
    return {{QStringLiteral("op"), op(name)}};
}

// Spaces and tabs off both ends; line breaks stay.
QString trimSpacesAndTabs(const QString& text) {
    // The second loop stops at start, so a text of nothing but blanks gives an empty result
    // instead of a negative length.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start))) {
        ++start;
    }
    while (end > start && blank(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

// The whole text as a decimal floating-point number of the C locale: an
// optional sign, digits with at most one decimal point, an optional exponent
// ("1.2e2", "+1E2"), nothing else (no hex, "inf" or "nan").
std::optional<double> decimalNumber(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A text can have the right form and still be too large for a double, such as "1e999"; that is
    // refused here.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QVariant whole(qint64 value) {
    // Keeps the full 64 bits in the variant, so large ids are not narrowed on the way into a
    // request.
    return QVariant::fromValue(value);
}

} // namespace

// ---- Browsing --------------------------------------------------------------------------

void LibraryModel::browseLibrary() {
    const LibFilter& filter = panel_->filter();
    QVariantMap request{{QStringLiteral("op"), op("browse")},
                        {QStringLiteral("page"), whole(filter.page)},
                        {QStringLiteral("per_page"), whole(rowsPerPage)},
                        {QStringLiteral("sort"), filter.sort}};
    // Trimmed for the request alone; the panel's filter keeps the text as typed. A search of
    // nothing but blanks is sent as no search.
    const QString q = trimSpacesAndTabs(filter.q);
    if (!q.isEmpty()) {
        request.insert(QStringLiteral("q"), q);
    }
    // Optional fields go into the request only when set, so an absent one stays distinct from a 0
    // or a false.
    if (filter.role) {
        request.insert(QStringLiteral("role"), *filter.role);
    }
    if (filter.bpmLo) {
        request.insert(QStringLiteral("bpm_lo"), whole(*filter.bpmLo));
    }
    if (filter.bpmHi) {
        request.insert(QStringLiteral("bpm_hi"), whole(*filter.bpmHi));
    }
    if (filter.key) {
        request.insert(QStringLiteral("key"), *filter.key);
    }
    if (filter.usable) {
        request.insert(QStringLiteral("usable"), *filter.usable);
    }
    if (filter.rootId) {
        request.insert(QStringLiteral("root_id"), whole(*filter.rootId));
    }
    // Numbers the browses so that answers arriving out of order do no harm. If 4 and 5 are both
    // under way, a late answer to 4 is dropped and the loading mark stays until 5 ends.
    const qint64 seq = ++browseSeq_;
    requests_->setLoading(true);
    requests_->libraryPost(
        request,
        [this, seq, sent = filter](const QJsonObject&, const QByteArray& body) {
            if (seq != browseSeq_) {
                return; // a newer browse is on its way
            }
            requests_->setLoading(false);
            std::optional<engine::BrowseAnswer> answer = engine::decodeBrowseAnswer(body);
            // An unreadable answer ends the loading mark but leaves rows, total, selection and
            // shownFilter_ as they were.
            if (!answer) {
                return;
            }
            boundBrowse(*answer, sent.page);
            const QList<engine::LibRow> rows = answer->rows.value_or(QList<engine::LibRow>());
            // The same page again keeps the place read; another one starts
            // from its first row.
            if (shownFilter_ == sent) {
                requests_->setRows(rows);
            } else {
                requests_->showPage(rows);
                // Set together with the rows, so it describes what is on screen and not what was
                // last asked for.
                shownFilter_ = sent;
            }
            // Without a total in the answer, the rows received stand in for it.
            requests_->setTotal(answer->total.value_or(rows.size()));
            QSet<qint64> shown;
            for (const engine::LibRow& row : rows) {
                shown.insert(row.id);
            }
            // Ids that are not among the new rows drop out, so later gestures on the selection do
            // not reach rows the user cannot see. Selection 3 and 7 with rows 7 and 9 leaves 7.
            panel_->setSelection(panel_->selection() & shown);
        },
        [this, seq] {
            // The latest browse failed: it is no longer on its way; the rows
            // shown stay.
            if (seq == browseSeq_) {
                requests_->setLoading(false);
            }
        });
}

void LibraryModel::turnLibraryPage(int delta) {
    // Pages count from 0. At 50 rows a page, for example, 101 results give 100 / 50 = 2 as the
    // last page. The max covers an empty result, where total - 1 is negative.
    const qint64 lastPage = std::max<qint64>((requests_->total() - 1) / rowsPerPage, 0);
    LibFilter next = panel_->filter();
    const qint64 page = std::min(std::max<qint64>(next.page + delta, 0), lastPage);
    // At either end the clamp gives the same page back, and no request is sent.
    if (page == next.page) {
        return;
    }
    next.page = page;
    // The filter must be stored before browsing, because browseLibrary reads it from the panel.
    panel_->setFilter(next);
    browseLibrary();
}

void LibraryModel::browseOnlyFolder(qint64 rootId) {
    LibFilter next = panel_->filter();
    // Works as a toggle: choosing the folder that is already the filter shows all folders again.
    next.rootId = next.rootId == rootId ? std::nullopt : std::optional<qint64>(rootId);
    next.page = 0;
    if (next == panel_->filter()) {
        return;
    }
    panel_->setFilter(next);
    browseLibrary();
}

// ---- Folders -----------------------------------------------------------------------------

void LibraryModel::addLibraryRoot(const QString& path) {
    requests_->libraryPost(
        {{QStringLiteral("op"), op("add_root")},
         {QStringLiteral("path"), path},
         {QStringLiteral("scan"), !requests_->scanning()}},
        [this](const QJsonObject& answer, const QByteArray& body) {
            const std::optional<engine::RootsAnswer> roots = engine::decodeRootsAnswer(body);
            if (roots && roots->roots) {
                requests_->applyRoots(*roots->roots);
            }
            const QJsonValue created = answer.value(QStringLiteral("created"));
            // Only an explicit false means the folder was there before; a missing or non-boolean
            // "created" counts as a new folder.
            const bool known = created.isBool() && !created.toBool();
            if (known) {
                panel_->setLibraryNote(QStringLiteral("that folder is already in the library"));
            } else if (requests_->scanning()) {
                panel_->setLibraryNote(
                    QStringLiteral("added; scan it with Rescan when this scan ends"));
            }
            // A folder that was already known must not set the first-run card waiting for a scan.
            // The card is put away below in both cases.
            if (!known) {
                firstRun_->folderAdded(requests_->wire(), unixNow());
            }
            firstRun_->setWelcomeDismissed(true);
        });
}

void LibraryModel::addLibraryFolders(const QList<QUrl>& folders) {
    for (const QUrl& folder : folders) {
        // Other URLs have no path on this machine and are skipped. Every local folder gets its own
        // request.
        if (folder.isLocalFile()) {
            addLibraryRoot(folder.toLocalFile());
        }
    }
}

void LibraryModel::removeLibraryRoot(qint64 id) {
    // Removal takes two calls with the same id. Calls with 4, 7, 7 arm 4, then arm 7, then remove
    // 7.
    if (panel_->removeAsk() == id) {
        // Disarmed before the request goes out, so another click while it is under way arms again
        // instead of sending a second removal.
        panel_->disarmRemoval();
        requests_->libraryPost(
            {{QStringLiteral("op"), op("remove_root")}, {QStringLiteral("id"), whole(id)}},
            [this, id](const QJsonObject&, const QByteArray& body) {
                const std::optional<engine::RootsAnswer> roots = engine::decodeRootsAnswer(body);
                if (roots && roots->roots) {
                    requests_->applyRoots(*roots->roots);
                }
                // Checked when the answer arrives, since the filter may have changed meanwhile. It
                // has to be cleared before browseLibrary below, which would otherwise ask for the
                // removed folder's files.
                if (panel_->filter().rootId == id) {
                    LibFilter next = panel_->filter();
                    next.rootId.reset();
                    panel_->setFilter(next);
                }
                requests_->askLibraryHealth();
                browseLibrary();
            });
        return;
    }
    // The first click arms the folder; a newer arming takes over.
    panel_->armRemoval(id);
}

// ---- Auditions ---------------------------------------------------------------------------

void LibraryModel::auditionFile(const engine::LibRow& row) {
    const engine::LibraryWire& wire = requests_->wire();
    // What the engine reports comes first; the panel's own note of the last audition fills in
    // while the engine names none.
    const std::optional<qint64> playing =
        wire.auditioning ? wire.auditioning : panel_->auditionLocal();
    // A second click on the playing file stops it. With nothing playing the optional is empty and
    // equals no id.
    if (playing == row.id) {
        panel_->setAuditionLocal(std::nullopt);
        requests_->libraryPost(opNamed("audition_stop"));
        return;
    }
    // Noted before any answer, so a quick second click is already taken as a stop while the engine
    // names no audition.
    panel_->setAuditionLocal(row.id);
    requests_->libraryPost(
        {{QStringLiteral("op"), op("audition")}, {QStringLiteral("file_id"), whole(row.id)}},
        [](const QJsonObject&, const QByteArray&) {});
    // Duration 0.8 waits 2.1, 4 waits 4.6 and 45 waits 30.6; a row without a duration gets the
    // fixed wait.
    double wait = auditionNoDuration;
    if (row.duration) {
        wait = *row.duration >= auditionShortBelow
                   ? std::min(*row.duration, auditionLongest) + auditionTail
                   : auditionShort;
    }
    panel_->showAudition(row.id, wait);
}

void LibraryModel::auditionFile(qint64 fileId) {
    // The row is looked up for its duration. A file that is not on the shown page is auditioned
    // with its id alone and so gets the fixed wait.
    for (const engine::LibRow& row : requests_->rows()) {
        if (row.id == fileId) {
            auditionFile(row);
            return;
        }
    }
    engine::LibRow row;
    row.id = fileId;
    auditionFile(row);
}

// ---- Labels --------------------------------------------------------------------------------

void LibraryModel::relabelFiles(const QList<qint64>& ids, const QVariantMap& fields) {
    for (const qint64 id : ids) {
        QVariantMap request = fields;
        // Inserted after copying the caller's fields, so an "op" or "file_id" among them is
        // overwritten.
        request.insert(QStringLiteral("op"), op("relabel"));
        request.insert(QStringLiteral("file_id"), whole(id));
        requests_->libraryPost(request, [this](const QJsonObject&, const QByteArray& body) {
            requests_->takeRowAnswer(body);
        });
    }
    // The picker closes once the requests are sent, without waiting for answers, and also when the
    // list was empty.
    panel_->setPickerFor(std::nullopt);
}

void LibraryModel::relabelFiles(const QVariantList& ids, const QVariantMap& fields) {
    QList<qint64> list;
    for (const QVariant& id : ids) {
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        // Entries that do not convert to an integer are left out; the rest still go through.
        if (ok) {
            list << value;
        }
    }
    relabelFiles(list, fields);
}

void LibraryModel::commitLibraryEdit() {
    if (!panel_->edit()) {
        return;
    }
    // Copied because the next statement empties the optional it comes from. The edit closes
    // whatever follows, even when the text is refused.
    const LibEdit edit = *panel_->edit();
    panel_->setEdit(std::nullopt);
    QString text = trimSpacesAndTabs(edit.text);
    // An empty text sends nothing, so the file keeps its label.
    if (text.isEmpty()) {
        return;
    }
    if (edit.field == LibEditField::Bpm) {
        // Allows a decimal comma: "120,5" becomes 120.5. "1,200.5" turns into a text with two
        // points and is refused.
        text.replace(u',', u'.');
        const std::optional<double> bpm = decimalNumber(text);
        // Both limits are themselves allowed.
        if (!bpm || *bpm < tempoLowest || *bpm > tempoHighest) {
            panel_->setLibraryNote(QStringLiteral("tempo must be a number between 20 and 400"));
            return;
        }
        relabelFiles(QList<qint64>{edit.id}, QVariantMap{{QStringLiteral("bpm"), *bpm}});
        return;
    }
    // The engine gets plain signs for sharp and flat, so "F♯m" is sent as "F#m"; the rest of the
    // text goes as typed.
    text.replace(QChar(0x266F), u'#');
    text.replace(QChar(0x266D), u'b');
    relabelFiles(QList<qint64>{edit.id}, QVariantMap{{QStringLiteral("key"), text}});
}

void LibraryModel::applyLabelsToKeys() {
    requests_->libraryPost(opNamed("rebuild"), [this](const QJsonObject&, const QByteArray&) {
        // Reset in the answer handler, so the count of changes stays until the engine has
        // answered.
        requests_->setChangedSinceApply(0);
        panel_->setLibraryNote(QStringLiteral("the keys use your labels from the next bar"));
        requests_->askLibraryHealth();
    });
}

} // namespace library
