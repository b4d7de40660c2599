// The library requests: the one sender, the answer check, and every op the
// Library sends with what its answer changes.

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/LibraryAnswers.h"
#include "library/model/AnswerBounds.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryReply.h"
#include "library/model/MockLibrary.h"

#include <QJsonDocument>
#include <QMetaObject>
#include <QRegularExpression>
#include <cmath>

namespace library {

namespace {

constexpr double removeArmSeconds = 3;
constexpr double auditionNoDuration = 4.6;
constexpr double auditionShort = 2.1;
constexpr double auditionTail = 0.6;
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

// The whole text as a plain decimal number: an optional sign, digits with at
// most one decimal point, nothing else (no exponent, hex, "inf" or "nan").
std::optional<double> decimalNumber(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QVariant whole(qint64 value) {
    return QVariant::fromValue(value);
}

} // namespace

// ---- The sender and the answer check -----------------------------------------------

void LibraryModel::libraryPost(const QVariantMap& opDictionary, AnswerHandler onAnswer,
                               FailureHandler onFailure) {
    if (mock_) {
        // Answered here at once; the continuation still runs as a task of its
        // own on the main thread.
        const QByteArray body = mock_->handleOp(opDictionary);
        QMetaObject::invokeMethod(
            this,
            [this, body, onAnswer = std::move(onAnswer), onFailure = std::move(onFailure)] {
                handleReply(200, body, onAnswer, onFailure);
            },
            Qt::QueuedConnection);
        return;
    }
    client_.actWithReply(QStringLiteral("library"), QJsonObject::fromVariantMap(opDictionary),
                         [self = QPointer(this), onAnswer = std::move(onAnswer),
                          onFailure = std::move(onFailure)](int status, const QString& body) {
                             if (self) {
                                 self->handleReply(status, body.toUtf8(), onAnswer, onFailure);
                             }
                         });
}

void LibraryModel::handleReply(int status, const QByteArray& body, const AnswerHandler& onAnswer,
                               const FailureHandler& onFailure) {
    if (body.size() > maxAnswerBytes) {
        setLibraryNote(answerTooLarge(body.size()));
        if (onFailure) {
            onFailure();
        }
        return;
    }
    const LibraryReply reply = readLibraryReply(status, body);
    if (reply.failure) {
        setLibraryNote(*reply.failure);
        if (onFailure) {
            onFailure();
        }
        return;
    }
    if (onAnswer) {
        onAnswer(reply.answer, reply.body);
    }
}

// ---- Folders and health ----------------------------------------------------------------

void LibraryModel::askLibraryRoots() {
    rootsAskedAt_ = client_.now();
    libraryPost(opNamed("roots"), [this](const QJsonObject&, const QByteArray& body) {
        const std::optional<engine::RootsAnswer> answer = engine::decodeRootsAnswer(body);
        if (answer && answer->roots) {
            applyRoots(*answer->roots);
        }
    });
}

void LibraryModel::askLibraryHealth() {
    libraryPost(opNamed("health"), [this](const QJsonObject&, const QByteArray& body) {
        std::optional<engine::LibHealth> report = engine::decodeHealthAnswer(body);
        if (!report) {
            return;
        }
        boundHealth(*report);
        // The first report after a scan ended tells what the scan changed.
        if (awaitingScanDelta_) {
            awaitingScanDelta_ = false;
            if (preScan_) {
                setScanDelta(engine::healthDelta(*preScan_, *report));
            }
            preScan_.reset();
        }
        setHealth(report);
    });
}

// ---- Browsing --------------------------------------------------------------------------

void LibraryModel::browseLibrary() {
    QVariantMap request{{QStringLiteral("op"), op("browse")},
                        {QStringLiteral("page"), whole(filter_.page)},
                        {QStringLiteral("per_page"), whole(rowsPerPage)},
                        {QStringLiteral("sort"), filter_.sort}};
    const QString q = trimSpacesAndTabs(filter_.q);
    if (!q.isEmpty()) {
        request.insert(QStringLiteral("q"), q);
    }
    if (filter_.role) {
        request.insert(QStringLiteral("role"), *filter_.role);
    }
    if (filter_.bpmLo) {
        request.insert(QStringLiteral("bpm_lo"), whole(*filter_.bpmLo));
    }
    if (filter_.bpmHi) {
        request.insert(QStringLiteral("bpm_hi"), whole(*filter_.bpmHi));
    }
    if (filter_.key) {
        request.insert(QStringLiteral("key"), *filter_.key);
    }
    if (filter_.usable) {
        request.insert(QStringLiteral("usable"), *filter_.usable);
    }
    if (filter_.rootId) {
        request.insert(QStringLiteral("root_id"), whole(*filter_.rootId));
    }
    const qint64 seq = ++browseSeq_;
    setLoading(true);
    libraryPost(
        request,
        [this, seq, page = filter_.page](const QJsonObject&, const QByteArray& body) {
            if (seq != browseSeq_) {
                return; // a newer browse is on its way
            }
            setLoading(false);
            std::optional<engine::BrowseAnswer> answer = engine::decodeBrowseAnswer(body);
            if (!answer) {
                return;
            }
            boundBrowse(*answer, page);
            const QList<engine::LibRow> rows = answer->rows.value_or(QList<engine::LibRow>());
            setRows(rows);
            setTotal(answer->total.value_or(rows.size()));
            QSet<qint64> shown;
            for (const engine::LibRow& row : rows) {
                shown.insert(row.id);
            }
            setSelection(selection_ & shown);
        },
        [this, seq] {
            // The latest browse failed: it is no longer on its way; the rows
            // shown stay.
            if (seq == browseSeq_) {
                setLoading(false);
            }
        });
}

void LibraryModel::turnLibraryPage(int delta) {
    const qint64 lastPage = std::max<qint64>((total_ - 1) / rowsPerPage, 0);
    const qint64 page = std::min(std::max<qint64>(filter_.page + delta, 0), lastPage);
    if (page == filter_.page) {
        return;
    }
    filter_.page = page;
    emit filterChanged();
    browseLibrary();
}

void LibraryModel::browseOnlyFolder(qint64 rootId) {
    LibFilter next = filter_;
    next.rootId = filter_.rootId == rootId ? std::nullopt : std::optional<qint64>(rootId);
    next.page = 0;
    if (next == filter_) {
        return;
    }
    setFilter(next);
    browseLibrary();
}

// ---- Folders -----------------------------------------------------------------------------

void LibraryModel::addLibraryRoot(const QString& path) {
    libraryPost(
        {{QStringLiteral("op"), op("add_root")},
         {QStringLiteral("path"), path},
         {QStringLiteral("scan"), !scanning()}},
        [this](const QJsonObject& answer, const QByteArray& body) {
            const std::optional<engine::RootsAnswer> roots = engine::decodeRootsAnswer(body);
            if (roots && roots->roots) {
                applyRoots(*roots->roots);
            }
            const QJsonValue created = answer.value(QStringLiteral("created"));
            const bool known = created.isBool() && !created.toBool();
            if (known) {
                setLibraryNote(QStringLiteral("that folder is already in the library"));
            } else if (scanning()) {
                setLibraryNote(QStringLiteral("added; scan it with Rescan when this scan ends"));
            }
            if (!known && (welcome_ == WelcomeStage::Intro ||
                           (welcome_ == WelcomeStage::None && wire_.firstRun))) {
                setWelcome(WelcomeStage::Scanning);
                welcomeScanSeen_ = wire_.job.has_value();
                welcomeSince_ = unixNow() - 2;
            }
            setWelcomeDismissed(true);
        });
}

void LibraryModel::addLibraryFolders(const QList<QUrl>& folders) {
    for (const QUrl& folder : folders) {
        if (folder.isLocalFile()) {
            addLibraryRoot(folder.toLocalFile());
        }
    }
}

void LibraryModel::removeLibraryRoot(qint64 id) {
    if (removeAsk_ == id) {
        if (removeTask_) {
            time().cancel(*removeTask_);
            removeTask_.reset();
        }
        setRemoveAsk(std::nullopt);
        libraryPost({{QStringLiteral("op"), op("remove_root")}, {QStringLiteral("id"), whole(id)}},
                    [this, id](const QJsonObject&, const QByteArray& body) {
                        const std::optional<engine::RootsAnswer> roots =
                            engine::decodeRootsAnswer(body);
                        if (roots && roots->roots) {
                            applyRoots(*roots->roots);
                        }
                        if (filter_.rootId == id) {
                            filter_.rootId.reset();
                            emit filterChanged();
                        }
                        askLibraryHealth();
                        browseLibrary();
                    });
        return;
    }
    // The first click arms the folder for 3 s; a newer arming takes over.
    if (removeTask_) {
        time().cancel(*removeTask_);
    }
    setRemoveAsk(id);
    removeTask_ = time().schedule(removeArmSeconds, *this, [self = QPointer(this), id] {
        if (self && self->removeAsk_ == id) {
            self->removeTask_.reset();
            self->setRemoveAsk(std::nullopt);
        }
    });
}

void LibraryModel::rescanLibrary(std::optional<qint64> rootId) {
    QVariantMap request = opNamed("scan");
    if (rootId) {
        request.insert(QStringLiteral("root_id"), whole(*rootId));
    }
    libraryPost(request);
}

void LibraryModel::scanNewFolders() {
    for (const engine::LibNewFolders& entry : wire_.newFolders) {
        QVariantMap request = opNamed("scan");
        if (entry.rootId) {
            request.insert(QStringLiteral("root_id"), whole(*entry.rootId));
        }
        libraryPost(request);
    }
}

void LibraryModel::cancelScan() {
    libraryPost(opNamed("cancel"));
}

// ---- Auditions ---------------------------------------------------------------------------

void LibraryModel::auditionFile(const engine::LibRow& row) {
    const std::optional<qint64> playing = wire_.auditioning ? wire_.auditioning : auditionLocal_;
    if (playing == row.id) {
        setAuditionLocal(std::nullopt);
        libraryPost(opNamed("audition_stop"));
        return;
    }
    setAuditionLocal(row.id);
    libraryPost(
        {{QStringLiteral("op"), op("audition")}, {QStringLiteral("file_id"), whole(row.id)}},
        [](const QJsonObject&, const QByteArray&) {});
    double wait = auditionNoDuration;
    if (row.duration) {
        wait = *row.duration >= auditionShortBelow
                   ? std::min(*row.duration, auditionLongest) + auditionTail
                   : auditionShort;
    }
    if (auditionTask_) {
        time().cancel(*auditionTask_);
    }
    const qint64 id = row.id;
    auditionTask_ = time().schedule(wait, *this, [self = QPointer(this), id] {
        if (self && self->auditionLocal_ == id) {
            self->auditionTask_.reset();
            self->setAuditionLocal(std::nullopt);
        }
    });
}

void LibraryModel::auditionFile(qint64 fileId) {
    for (const engine::LibRow& row : rows()) {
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
        request.insert(QStringLiteral("op"), op("relabel"));
        request.insert(QStringLiteral("file_id"), whole(id));
        libraryPost(request,
                    [this](const QJsonObject&, const QByteArray& body) { takeRowAnswer(body); });
    }
    setPickerFor(std::nullopt);
}

void LibraryModel::relabelFiles(const QVariantList& ids, const QVariantMap& fields) {
    QList<qint64> list;
    for (const QVariant& id : ids) {
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        if (ok) {
            list << value;
        }
    }
    relabelFiles(list, fields);
}

void LibraryModel::takeRowAnswer(const QByteArray& body) {
    std::optional<engine::RowAnswer> answer = engine::decodeRowAnswer(body);
    if (answer && answer->row) {
        boundRow(*answer->row);
        replaceRow(*answer->row);
        setChangedSinceApply(changedSinceApply_ + 1);
    }
}

void LibraryModel::replaceRow(const engine::LibRow& row) {
    const QList<engine::LibRow>& shown = rows();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).id == row.id) {
            if (rowsModel_->replaceAt(i, row)) {
                emit rowsChanged();
            }
            return;
        }
    }
}

void LibraryModel::commitLibraryEdit() {
    if (!edit_) {
        return;
    }
    const LibEdit edit = *edit_;
    setEdit(std::nullopt);
    QString text = trimSpacesAndTabs(edit.text);
    if (text.isEmpty()) {
        return;
    }
    if (edit.field == LibEditField::Bpm) {
        text.replace(u',', u'.');
        const std::optional<double> bpm = decimalNumber(text);
        if (!bpm || *bpm < tempoLowest || *bpm > tempoHighest) {
            setLibraryNote(QStringLiteral("tempo must be a number between 20 and 400"));
            return;
        }
        relabelFiles(QList<qint64>{edit.id}, QVariantMap{{QStringLiteral("bpm"), *bpm}});
        return;
    }
    text.replace(QChar(0x266F), u'#');
    text.replace(QChar(0x266D), u'b');
    relabelFiles(QList<qint64>{edit.id}, QVariantMap{{QStringLiteral("key"), text}});
}

void LibraryModel::clearOverride(qint64 fileId) {
    libraryPost(
        {{QStringLiteral("op"), op("clear_override")}, {QStringLiteral("file_id"), whole(fileId)}},
        [this](const QJsonObject&, const QByteArray& body) { takeRowAnswer(body); });
}

void LibraryModel::applyLabelsToKeys() {
    libraryPost(opNamed("rebuild"), [this](const QJsonObject&, const QByteArray&) {
        setChangedSinceApply(0);
        setLibraryNote(QStringLiteral("the keys use your labels from the next bar"));
        askLibraryHealth();
    });
}

} // namespace library
