#pragma once

#include <QString>

namespace engine {
class EngineClient;
}

namespace summon {

// A notice toast from SUMMON, shown for `seconds`.
void showNotice(engine::EngineClient& client, const QString& title, const QString& detail,
                double seconds);

} // namespace summon
