#pragma once

// The song map model tests' builders (the kit's MapBuilders.h) and the
// shipped text face.

#include "MapBuilders.h"
#include "songmap/model/MapTextMetrics.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace mapfixtures {

// The shipped text face, read from the source tree so tests do not depend on
// the build's copy of the resources.
inline const songmap::MapTextMetrics& metrics() {
    static const songmap::MapTextMetrics m = songmap::MapTextMetrics::load(
        songmap::MapTextMetrics::defaultFamily, songmap::MapTextMetrics::defaultScale,
        QStringLiteral(VELMORIN_SOURCE_DIR "/resources/Fonts"));
    return m;
}

} // namespace mapfixtures
