#pragma once

#include "library/model/LibraryModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace library {

// What the HEALTH card shows besides its two drawings: whether the report has
// anything in it, the heading's figure, the empty hint, the sentences and
// the change line. Follows the library model; `changed` only when something
// shown changed.
class HealthState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(library::LibraryModel* library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
    Q_PROPERTY(QString accessory READ accessory NOTIFY changed)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY changed)
    Q_PROPERTY(QStringList sentences READ sentences NOTIFY changed)
    Q_PROPERTY(QString deltaText READ deltaText NOTIFY changed)

public:
    explicit HealthState(QObject* parent = nullptr);

    LibraryModel* library() const { return library_; }
    void setLibrary(LibraryModel* library);
    bool hasContent() const { return shown_.hasContent; }
    const QString& accessory() const { return shown_.accessory; }
    const QString& emptyHint() const { return shown_.emptyHint; }
    const QStringList& sentences() const { return shown_.sentences; }
    const QString& deltaText() const { return shown_.deltaText; }

signals:
    void libraryChanged();
    void changed();

private:
    struct Shown {
        bool hasContent = false;
        QString accessory;
        QString emptyHint;
        QStringList sentences;
        QString deltaText;
        bool operator==(const Shown&) const = default;
    };
    void refresh();

    QPointer<LibraryModel> library_;
    Shown shown_;
};

} // namespace library
