#pragma once

#include "play/model/KeyTexts.h"
#include "play/view/KeyPainters.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace play {

// The play surface's words, icons and tables for its QML views: the key
// row, knobs, pads, the record column and field, the ATMOS card and lane
// labels. Every decision is made by the play model's functions; this only
// converts values.
class PlayTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PlayTexts(QObject* parent = nullptr);

    // Four maps: title, engineName, lower, upper, defaultValue, step
    // (undefined for none), format, tooltip.
    Q_INVOKABLE static QVariantList knobs();
    // Four maps from the client's pads: id, label, key, detail, color,
    // tooltip.
    Q_INVOKABLE static QVariantList pads(const QVariantList& pads, const QStringList& keys);

    // The record column: recState, target label, overdub, song loop.
    Q_INVOKABLE static QString recCaption(const QString& state, const QString& target,
                                          bool overdub);
    Q_INVOKABLE static QString recTooltip(const QString& state, const QString& target, bool overdub,
                                          bool songLoop);
    Q_INVOKABLE static bool recLit(const QString& state);

    // The record field: a map with kind ("counting", "recording", "status"),
    // header, pass, overdubPending and items (text, color).
    Q_INVOKABLE static QVariantMap recordField(const QVariantMap& state);

    Q_INVOKABLE static QString branchCardDetail(const QString& op, qint64 discards);
    Q_INVOKABLE static QString branchCardHint(const QString& op);
    // The lane caption from the ATMOS record map (or undefined).
    Q_INVOKABLE static QVariantMap laneCaption(const QVariant& atmos, const QString& fallbackName,
                                               double rowH);
    // The plate's width and its texts' from the texts' natural widths (0
    // for one not shown) and the room its row leaves: plate, name, caption,
    // pack.
    Q_INVOKABLE static QVariantMap laneCaptionWidths(bool tall, double name, double caption,
                                                     double pack, double room);
    Q_INVOKABLE static QString barsBadgeTooltip(qint64 bars);
    Q_INVOKABLE static QString clearTooltip();
    // "YOU", "YOU 2" or the role upper-cased.
    Q_INVOKABLE static QString laneLabel(const QString& role);
    Q_INVOKABLE static QString undoPassTooltip();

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
