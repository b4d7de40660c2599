#include "engine/link/ActionRequest.h"

#include "engine/link/EnginePort.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace engine {

QNetworkRequest actionRequest(int port, const QString& name, int timeoutMs) {
    QNetworkRequest request(engineActionUrl(port, name));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    return request;
}

QByteArray actionBody(const QJsonValue& value) {
    QJsonObject object;
    object.insert(QStringLiteral("value"), value.isUndefined() ? QJsonValue() : value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString replyText(const QByteArray& body) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    return decoder.hasError() ? QString() : text;
}

} // namespace engine
