#pragma once

#include "play/model/KeyTexts.h"
#include "play/view/KeyPainters.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace play {

// The play surface's words and icons for its QML views.
class PlayTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString discardsText(qint64 discards) {
        return play::discardsText(discards);
    }
    Q_INVOKABLE static QString keyConfirmHint(int index) { return play::keyConfirmHint(index); }
    // One of our SVG icons by its symbol name ("play.fill").
    Q_INVOKABLE static QUrl symbolUrl(const QString& name) {
        return QUrl(QStringLiteral("qrc") + symbolResource(name));
    }
};

} // namespace play
