#include "summon/model/SummonNotice.h"

#include "engine/model/EngineClient.h"

namespace summon {

void showNotice(engine::EngineClient& client, const QString& title, const QString& detail,
                double seconds) {
    engine::Toast notice;
    notice.kind = engine::Toast::Kind::Notice;
    notice.title = title;
    notice.detail = detail;
    client.toast(std::move(notice), seconds);
}

} // namespace summon
