#pragma once

#include "lanes/model/LiveRec.h"

#include <QObject>

namespace lanes {

// What a view outside the lanes reads of the take being recorded: its live
// level, peaks and times, read while it draws (the record field's elapsed
// bars). The recorder provides it; views reach it from the recorder's
// QObject with qobject_cast.
class LiveTakeSource {
public:
    virtual ~LiveTakeSource() = default;
    virtual const LiveRec& live() const = 0;
};

} // namespace lanes

Q_DECLARE_INTERFACE(lanes::LiveTakeSource, "velmorin.lanes.LiveTakeSource")
