#pragma once

#include "library/model/LibraryModel.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace library {

// What the Library's views show, worked out from the library model so that
// the views only draw: the title bar's status, the first-run card's face and
// sentences, the scan job bar and pill, the sources card and its rows, and
// the top-bar button's dot. Everything is recomputed when the model changes
// (and by `refresh`, for the texts that age with the clock); `changed` is
// emitted only when something shown did change.
class LibraryState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(library::LibraryModel* library READ library WRITE setLibrary NOTIFY libraryChanged)
    // Grows by one on every change; bindings that call the functions below
    // read it so that they follow.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

    // Title bar and top bar.
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString shortcut READ shortcut CONSTANT)
    Q_PROPERTY(QString closeHelp READ closeHelp CONSTANT)
    Q_PROPERTY(bool attention READ attention NOTIFY changed)
    Q_PROPERTY(QColor attentionColor READ attentionColor NOTIFY changed)
    Q_PROPERTY(QString buttonHelp READ buttonHelp NOTIFY changed)

    // The running scan (pill and job bar).
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(bool pillShown READ pillShown NOTIFY changed)
    Q_PROPERTY(QString pillText READ pillText NOTIFY changed)
    Q_PROPERTY(bool jobIndeterminate READ jobIndeterminate NOTIFY changed)
    Q_PROPERTY(double jobFraction READ jobFraction NOTIFY changed)
    Q_PROPERTY(QString jobPhase READ jobPhase NOTIFY changed)
    Q_PROPERTY(QString jobFolder READ jobFolder NOTIFY changed)
    Q_PROPERTY(QString jobCounts READ jobCounts NOTIFY changed)
    Q_PROPERTY(QString jobEta READ jobEta NOTIFY changed)
    Q_PROPERTY(bool jobStopping READ jobStopping NOTIFY changed)
    // The scorer's line: shown while the engine reports an available scorer.
    Q_PROPERTY(bool qualityShown READ qualityShown NOTIFY changed)

    // The first-run card.
    Q_PROPERTY(bool showsWelcome READ showsWelcome NOTIFY changed)
    // "offline", "intro", "scanning", "readyThin", "ready" or "done".
    Q_PROPERTY(QString welcomeFace READ welcomeFace NOTIFY changed)
    Q_PROPERTY(QString welcomeTitle READ welcomeTitle NOTIFY changed)
    Q_PROPERTY(QString welcomeSymbol READ welcomeSymbol NOTIFY changed)
    Q_PROPERTY(QColor welcomeAccent READ welcomeAccent NOTIFY changed)
    Q_PROPERTY(QString welcomeProgressText READ welcomeProgressText NOTIFY changed)
    Q_PROPERTY(QString readySentence READ readySentence NOTIFY changed)
    Q_PROPERTY(QString offlineSentence READ offlineSentence NOTIFY changed)
    Q_PROPERTY(QString offlineNote READ offlineNote NOTIFY changed)
    Q_PROPERTY(bool scoringNote READ scoringNote NOTIFY changed)

    // The sources card.
    Q_PROPERTY(bool hasRoots READ hasRoots NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString lastScanLine READ lastScanLine NOTIFY changed)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(QVariantList unmountedRows READ unmountedRows NOTIFY changed)
    // The folders past the most the list keeps; empty when it holds them all.
    Q_PROPERTY(QString rootsLeftOut READ rootsLeftOut NOTIFY changed)

public:
    explicit LibraryState(QObject* parent = nullptr);
    ~LibraryState() override;
    LibraryState(const LibraryState&) = delete;
    LibraryState& operator=(const LibraryState&) = delete;

    LibraryModel* library() const { return library_; }
    void setLibrary(LibraryModel* library);
    int revision() const { return revision_; }

    // Works everything out again now (the clock has moved on).
    Q_INVOKABLE void refresh();

    // The sources card's height in a card area that high.
    Q_INVOKABLE double sourcesHeight(double areaHeight) const;
    // The left column's width in a card area that wide.
    Q_INVOKABLE static double leftColumnWidth(double areaWidth);
    // One folder row: title, pathLine, pathHelp, countsLine, reachable,
    // scanningThis, showing, asked; empty for an unknown folder.
    Q_INVOKABLE QVariantMap rootRow(qint64 id) const;

    const QString& summaryLine() const { return shown_.summaryLine; }
    const QColor& statusColor() const { return shown_.statusColor; }
    static QString shortcut();
    static QString closeHelp();
    bool attention() const { return shown_.attention; }
    const QColor& attentionColor() const { return shown_.attentionColor; }
    const QString& buttonHelp() const { return shown_.buttonHelp; }
    bool scanning() const { return shown_.scanning; }
    bool pillShown() const { return shown_.pillShown; }
    const QString& pillText() const { return shown_.pillText; }
    bool jobIndeterminate() const { return shown_.jobIndeterminate; }
    double jobFraction() const { return shown_.jobFraction; }
    const QString& jobPhase() const { return shown_.jobPhase; }
    const QString& jobFolder() const { return shown_.jobFolder; }
    const QString& jobCounts() const { return shown_.jobCounts; }
    const QString& jobEta() const { return shown_.jobEta; }
    bool jobStopping() const { return shown_.jobStopping; }
    bool qualityShown() const { return shown_.qualityShown; }
    bool showsWelcome() const { return shown_.showsWelcome; }
    const QString& welcomeFace() const { return shown_.welcomeFace; }
    const QString& welcomeTitle() const { return shown_.welcomeTitle; }
    const QString& welcomeSymbol() const { return shown_.welcomeSymbol; }
    const QColor& welcomeAccent() const { return shown_.welcomeAccent; }
    const QString& welcomeProgressText() const { return shown_.welcomeProgressText; }
    const QString& readySentence() const { return shown_.readySentence; }
    const QString& offlineSentence() const { return shown_.offlineSentence; }
    const QString& offlineNote() const { return shown_.offlineNote; }
    bool scoringNote() const { return shown_.scoringNote; }
    bool hasRoots() const { return shown_.hasRoots; }
    const QString& emptyText() const { return shown_.emptyText; }
    const QString& lastScanLine() const { return shown_.lastScanLine; }
    bool bannerShown() const { return shown_.bannerShown; }
    const QString& bannerText() const { return shown_.bannerText; }
    const QVariantList& unmountedRows() const { return shown_.unmountedRows; }
    const QString& rootsLeftOut() const { return shown_.rootsLeftOut; }

signals:
    void libraryChanged();
    void changed();

private:
    // One folder row of the sources card; made into a map only when a row
    // view asks for it.
    struct RootRowShown {
        qint64 id = 0;
        QString title;
        QString pathLine;
        QString pathHelp;
        QString countsLine;
        bool reachable = false;
        bool scanningThis = false;
        bool showing = false;
        bool asked = false;

        bool operator==(const RootRowShown&) const = default;
    };

    struct Shown {
        QString summaryLine;
        QColor statusColor;
        bool attention = false;
        QColor attentionColor;
        QString buttonHelp;
        bool scanning = false;
        bool pillShown = false;
        QString pillText;
        bool jobIndeterminate = true;
        double jobFraction = 0;
        QString jobPhase;
        QString jobFolder;
        QString jobCounts;
        QString jobEta;
        bool jobStopping = false;
        bool qualityShown = false;
        bool showsWelcome = false;
        QString welcomeFace;
        QString welcomeTitle;
        QString welcomeSymbol;
        QColor welcomeAccent;
        QString welcomeProgressText;
        QString readySentence;
        QString offlineSentence;
        QString offlineNote;
        bool scoringNote = false;
        bool hasRoots = false;
        QString emptyText;
        QString lastScanLine;
        bool bannerShown = false;
        QString bannerText;
        QVariantList unmountedRows;
        QString rootsLeftOut;
        QList<RootRowShown> rootRows;

        bool operator==(const Shown&) const = default;
    };

    Shown work() const;
    // Works everything out again when the last-scan line is due to go.
    void scheduleExpiry();

    QPointer<LibraryModel> library_;
    QList<QMetaObject::Connection> connections_;
    Shown shown_;
    int revision_ = 0;
    std::optional<quint64> expiry_; // the client's time base task
};

} // namespace library
