#pragma once

#include "library/model/LibraryModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace library {

class SearchDebounce;

// What the BROWSE card shows around its rows, worked out from the library
// model: the page header, the empty text, whether the filter bar and the
// batch bar show, the filter menus' titles and states, the sort, and the
// batch bar's texts. Follows the model; `changed` only when something shown
// changed.
class BrowserState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(library::LibraryModel* library READ library WRITE setLibrary NOTIFY libraryChanged)

    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    Q_PROPERTY(bool canBack READ canBack NOTIFY changed)
    Q_PROPERTY(bool canForward READ canForward NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool hasFolders READ hasFolders NOTIFY changed)
    Q_PROPERTY(bool hasRoots READ hasRoots NOTIFY changed)
    Q_PROPERTY(bool filtersClear READ filtersClear NOTIFY changed)

    Q_PROPERTY(QString roleTitle READ roleTitle NOTIFY changed)
    Q_PROPERTY(QString roleFilter READ roleFilter NOTIFY changed) // empty when none
    Q_PROPERTY(QString keyTitle READ keyTitle NOTIFY changed)
    Q_PROPERTY(bool keyActive READ keyActive NOTIFY changed)
    Q_PROPERTY(QString readinessTitle READ readinessTitle NOTIFY changed)
    Q_PROPERTY(bool readinessActive READ readinessActive NOTIFY changed)
    Q_PROPERTY(bool readinessPink READ readinessPink NOTIFY changed)
    Q_PROPERTY(QString folderTitle READ folderTitle NOTIFY changed)
    Q_PROPERTY(bool folderActive READ folderActive NOTIFY changed)
    // The folder menu's entries: {text, value} with the folder's name and id;
    // told apart from the rest, so that a page turn does not rebuild them.
    Q_PROPERTY(QVariantList folders READ folders NOTIFY foldersChanged)
    Q_PROPERTY(bool tempoActive READ tempoActive NOTIFY changed)
    Q_PROPERTY(QString sort READ sort NOTIFY changed)

    Q_PROPERTY(bool batchShown READ batchShown NOTIFY changed)
    Q_PROPERTY(bool selecting READ selecting NOTIFY changed)
    Q_PROPERTY(QString selectionLine READ selectionLine NOTIFY changed)
    Q_PROPERTY(QString savedSentence READ savedSentence NOTIFY changed)
    Q_PROPERTY(bool applyShown READ applyShown NOTIFY changed)

    Q_PROPERTY(QStringList roles READ roles CONSTANT)
    Q_PROPERTY(QStringList minorKeys READ minorKeys CONSTANT)
    Q_PROPERTY(QStringList majorKeys READ majorKeys CONSTANT)

public:
    explicit BrowserState(QObject* parent = nullptr);

    LibraryModel* library() const { return library_; }
    void setLibrary(LibraryModel* library);

    // Whether the column `key` is the sort, and whether descending.
    Q_INVOKABLE bool sortActive(const QString& key) const;
    Q_INVOKABLE bool sortDescending() const;

    const QString& rangeText() const { return shown_.rangeText; }
    bool canBack() const { return shown_.canBack; }
    bool canForward() const { return shown_.canForward; }
    const QString& emptyText() const { return shown_.emptyText; }
    bool hasFolders() const { return shown_.hasFolders; }
    bool hasRoots() const { return shown_.hasRoots; }
    bool filtersClear() const { return shown_.filtersClear; }
    const QString& roleTitle() const { return shown_.roleTitle; }
    const QString& roleFilter() const { return shown_.roleFilter; }
    const QString& keyTitle() const { return shown_.keyTitle; }
    bool keyActive() const { return shown_.keyActive; }
    const QString& readinessTitle() const { return shown_.readinessTitle; }
    bool readinessActive() const { return shown_.readinessActive; }
    bool readinessPink() const { return shown_.readinessPink; }
    const QString& folderTitle() const { return shown_.folderTitle; }
    bool folderActive() const { return shown_.folderActive; }
    const QVariantList& folders() const { return folders_; }
    bool tempoActive() const { return shown_.tempoActive; }
    const QString& sort() const { return shown_.sort; }
    bool batchShown() const { return shown_.batchShown; }
    bool selecting() const { return shown_.selecting; }
    const QString& selectionLine() const { return shown_.selectionLine; }
    const QString& savedSentence() const { return shown_.savedSentence; }
    bool applyShown() const { return shown_.applyShown; }
    static QStringList roles();
    static QStringList minorKeys();
    static QStringList majorKeys();

signals:
    void libraryChanged();
    void changed();
    void foldersChanged();

private:
    struct Shown {
        QString rangeText;
        bool canBack = false;
        bool canForward = false;
        QString emptyText;
        bool hasFolders = false;
        bool hasRoots = false;
        bool filtersClear = true;
        QString roleTitle;
        QString roleFilter;
        QString keyTitle;
        bool keyActive = false;
        QString readinessTitle;
        bool readinessActive = false;
        bool readinessPink = false;
        QString folderTitle;
        bool folderActive = false;
        bool tempoActive = false;
        QString sort;
        bool batchShown = false;
        bool selecting = false;
        QString selectionLine;
        QString savedSentence;
        bool applyShown = false;
        bool operator==(const Shown&) const = default;
    };
    void refresh();

    QPointer<LibraryModel> library_;
    Shown shown_;
    QVariantList folders_;
};

// The filter bar's typed texts (view state): the search text with its
// delayed commit, and the two tempo bounds, each committed on Return. The
// texts are loaded from the filter when the bar comes on screen (`load`);
// afterwards each change of a tempo bound, whoever makes it, rewrites its
// text, and a search set elsewhere is left alone.
class FilterBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(library::LibraryModel* library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(QString q READ q WRITE setQ NOTIFY qChanged)
    Q_PROPERTY(QString lo READ lo WRITE setLo NOTIFY loChanged)
    Q_PROPERTY(QString hi READ hi WRITE setHi NOTIFY hiChanged)

public:
    explicit FilterBarState(QObject* parent = nullptr);
    ~FilterBarState() override;

    LibraryModel* library() const { return library_; }
    void setLibrary(LibraryModel* library);
    const QString& q() const { return q_; }
    // Typing: starts a delayed commit.
    void setQ(const QString& q);
    const QString& lo() const { return lo_; }
    void setLo(const QString& lo);
    const QString& hi() const { return hi_; }
    void setHi(const QString& hi);

    // The texts from the filter (the bar has come on screen).
    Q_INVOKABLE void load();
    // Return in the search field.
    Q_INVOKABLE void commitSearch();
    // Return in a tempo field.
    Q_INVOKABLE void commitLo();
    Q_INVOKABLE void commitHi();
    // "clear": every text emptied, every filter off.
    Q_INVOKABLE void clearAll();

signals:
    void libraryChanged();
    void qChanged();
    void loChanged();
    void hiChanged();

private:
    void followBounds();

    QPointer<LibraryModel> library_;
    SearchDebounce* debounce_ = nullptr;
    QString q_;
    QString lo_;
    QString hi_;
    std::optional<qint64> lastLo_;
    std::optional<qint64> lastHi_;
};

} // namespace library
