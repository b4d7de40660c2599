/*
 * Builds the request and JSON body of an engine action, and the texts made from its outcome: the
 * reply body or a time-out message. The functions keep no state.
 */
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
    // Inserting an undefined value would drop the key, so null stands in for it.
    object.insert(QStringLiteral("value"), value.isUndefined() ? QJsonValue() : value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString noAnswerWithinMessage(int timeoutMs) {
    QString span;
    // 600000 gives "10 minutes", while 90000 is no whole minute and gives "90 seconds"; 1500 gives
    // "1.5 seconds".
    if (timeoutMs >= 60 * 1000 && timeoutMs % (60 * 1000) == 0) {
        const int minutes = timeoutMs / (60 * 1000);
        span =
            minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
    } else if (timeoutMs == 1000) {
        span = QStringLiteral("1 second");
    } else {
        span = QString::number(timeoutMs / 1000.0, 'g', 4) + QStringLiteral(" seconds");
    }
    return QStringLiteral("The sound engine did not answer within %1.").arg(span);
}

QString replyText(const QByteArray& body) {
    // Stateless makes a character cut off at the end count as an error too. The decoding happens
    // in the assignment, so hasError is asked after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    return decoder.hasError() ? QString() : text;
}

} // namespace engine
