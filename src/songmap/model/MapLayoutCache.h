#pragma once

// The map's one-entry layout cache and the labels log: a redraw with an
// unchanged model and size costs one comparison instead of a rebuild with
// text measurement; every rebuild writes one line to labels.log while the
// test hooks are on.

#include "songmap/model/MapLayout.h"
#include "songmap/model/MapTextMetrics.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace songmap {

class MapLayoutCache {
public:
    // `testHooks`: whether rebuilds are written to the labels log.
    explicit MapLayoutCache(bool testHooks = false,
                            const MapTextMetrics& metrics = MapTextMetrics::bundled());

    // The layout of `model` at (width, height): the stored one when both
    // equal the stored key exactly, else a new one, stored and logged. Any
    // change of the model rebuilds, including one that moves nothing. Main thread.
    const MapLayout& layoutFor(const engine::SongMapModel& model, double width, double height);

    // How many layouts were built (for tests and diagnostics).
    int builds() const { return builds_; }

private:
    struct Key {
        engine::SongMapModel model;
        double width = 0;
        double height = 0;
    };

    MapTextMetrics metrics_;
    bool testHooks_ = false;
    std::optional<Key> key_;
    MapLayout value_; // the empty layout until the first build
    int builds_ = 0;
};

// The labels log line of a layout built at `now`:
// "<ISO 8601 UTC> steps S labels L visible V hidden H overlaps O\n".
QString mapLabelsLogLine(const MapLayout& layout, const QDateTime& now);

// Appends the line of `layout` to labels.log in the logs folder when
// `testHooks` is on; touches nothing otherwise. File errors are ignored.
void logMapLabels(const MapLayout& layout, bool testHooks);

} // namespace songmap
