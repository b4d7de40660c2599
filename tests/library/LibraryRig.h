#pragma once

// A client on hand-moved time with the library installed, whose engine
// requests the kit's fake sender keeps so that a test can answer them in any
// order.

#include "ClientSetters.h"
#include "FakeSender.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/JsonDocument.h"
#include "engine/wire/Snapshot.h"
#include "library/model/LibraryInstall.h"
#include "library/model/LibraryModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace librig {

inline engine::LibraryWire block(const QByteArray& json) {
    const auto w = engine::wire::readJsonObject(QByteArrayView(json), engine::decodeLibraryWire);
    if (!w) {
        qFatal("not a library block: %s", json.constData());
    }
    return *w;
}

struct Rig {
    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;
    engine::ClientLink* link = nullptr;
    library::LibraryModel* model = nullptr;
    std::shared_ptr<kit::Wire> wire = std::make_shared<kit::Wire>();
    QList<kit::Posted>& requests = wire->requests;
    QList<int> pressed;

    Rig() {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = new engine::ClientLink(*client, client.get());
        wire->timeoutAnswer = false;
        client->setActionSender(std::make_unique<kit::FakeSender>(wire));
        model = library::installLibrary(*client, *link);
        model->hooks().press = [this](int index) { pressed << index; };
    }

    // Seconds since 1970 now.
    double unixNow() const { return model->unixNow(); }

    // The ops of the library requests sent so far (or from `from` on).
    QStringList ops(qsizetype from = 0) const {
        QStringList out;
        for (qsizetype i = from; i < requests.size(); ++i) {
            if (requests.at(i).name == QLatin1String("library")) {
                out << requests.at(i).op();
            }
        }
        return out;
    }
    // The value of request i (a library request's op dictionary).
    QJsonObject op(qsizetype i) const { return requests.at(i).value.toObject(); }
    // Index of the last request with this op, or -1.
    qsizetype last(const QString& opName) const {
        for (qsizetype i = requests.size() - 1; i >= 0; --i) {
            if (requests.at(i).name == QLatin1String("library") &&
                op(i).value(QStringLiteral("op")).toString() == opName) {
                return i;
            }
        }
        return -1;
    }
    void answer(qsizetype i, int status, const QByteArray& body) {
        QVERIFY(i >= 0 && i < requests.size());
        QVERIFY(!requests.at(i).answered);
        QVERIFY(wire->answerAt(i, status, QString::fromUtf8(body)));
    }
    void answerLast(const QString& opName, const QByteArray& body, int status = 200) {
        answer(last(opName), status, body);
    }
    void apply(const QByteArray& json) { model->applyLibraryWire(block(json)); }
    void connectReady() {
        kit::ClientSetters(*client).setConnected(true);
        kit::ClientSetters(*client).setReady(true);
    }
};

} // namespace librig
