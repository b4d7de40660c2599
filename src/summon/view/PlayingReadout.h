#pragma once

#include "engine/model/EngineClient.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The title row's bar-and-beat readout ("BAR 17.3 · CHORUS"), read from the
// client's clock and song plan four times a second while `active`.
class PlayingReadout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit PlayingReadout(QObject* parent = nullptr);

    engine::EngineClient* client() const;
    void setClient(engine::EngineClient* client);
    bool active() const { return active_; }
    void setActive(bool active);
    const QString& text() const { return text_; }

signals:
    void clientChanged();
    void activeChanged();
    void textChanged();

private:
    void follow();
    void read();

    engine::EngineClient* client_ = nullptr;
    bool active_ = false;
    QString text_;
    QTimer timer_;
};

} // namespace summon
