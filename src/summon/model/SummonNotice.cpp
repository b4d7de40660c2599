/*
 * Builds a toast of kind Notice from a title and a detail and passes it with its seconds to the
 * engine client. showNotice goes through toast() and announceNotice through announce(); that call
 * is their one difference.
 */
#include "summon/model/SummonNotice.h"

#include "engine/model/EngineClient.h"

namespace summon {

namespace {

engine::Toast noticeToast(const QString& title, const QString& detail) {
    engine::Toast notice;
    notice.kind = engine::Toast::Kind::Notice;
    notice.title = title;
    notice.detail = detail;
    return notice;
}

} // namespace

void showNotice(engine::EngineClient& client, const QString& title, const QString& detail,
                double seconds) {
    client.toast(noticeToast(title, detail), seconds);
}

void announceNotice(engine::EngineClient& client, const QString& title, const QString& detail,
                    double seconds) {
    client.announce(noticeToast(title, detail), seconds);
}

} // namespace summon
