#pragma once

#include <QString>

namespace engine {
class EngineClient;
}

namespace summon {

// A notice toast from SUMMON, shown for `seconds`.
void showNotice(engine::EngineClient& client, const QString& title, const QString& detail,
                double seconds);
// The same for what the player's own summon did: a notice still shown with
// the same words gives it its place, so that it shows as new.
void announceNotice(engine::EngineClient& client, const QString& title, const QString& detail,
                    double seconds);

} // namespace summon
