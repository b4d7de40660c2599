/*
 * Orders the lanes and picks the role the next recording goes into, from the lane list and the
 * record state alone. The choice falls through a fixed order: a role named in the record state
 * wins, then the overdub rule decides between an existing take and a new one. Nothing is stored,
 * so callers get a fresh answer for the lists they pass.
 */
#include "lanes/model/TakeRoles.h"

#include "engine/model/LaneTables.h"
#include "lanes/model/RecRecords.h"

#include <QSet>
#include <algorithm>

namespace lanes {

using engine::isTakeRole;
using engine::LaneModel;

QList<LaneModel> orderedLanes(const QList<LaneModel>& lanes) {
    QList<LaneModel> out;
    QList<LaneModel> takes;
    out.reserve(lanes.size());
    for (const LaneModel& lane : lanes) {
        (isTakeRole(lane.role) ? takes : out).append(lane);
    }
    std::stable_sort(takes.begin(), takes.end(), [](const LaneModel& a, const LaneModel& b) {
        return engine::laneSortIndex(a.role) < engine::laneSortIndex(b.role);
    });
    out.append(takes);
    return out;
}

QList<LaneModel> takeLanes(const QList<LaneModel>& lanes) {
    QList<LaneModel> takes;
    for (const LaneModel& lane : lanes) {
        if (isTakeRole(lane.role)) {
            takes.append(lane);
        }
    }
    std::stable_sort(takes.begin(), takes.end(), [](const LaneModel& a, const LaneModel& b) {
        return engine::laneSortIndex(a.role) < engine::laneSortIndex(b.role);
    });
    return takes;
}

bool wantsOverdub(const RecUI& rec, bool hasLoop) {
    // An explicit false counts as an answer too, and stops the guess below.
    if (rec.overdub) {
        return *rec.overdub;
    }
    return hasLoop && rec.passes > 0;
}

QString nextTakeRole(const QList<LaneModel>& lanes, const RecUI& rec) {
    if (rec.next && !rec.next->isEmpty()) {
        return *rec.next;
    }
    QSet<QString> roles;
    for (const LaneModel& lane : lanes) {
        roles.insert(lane.role);
    }
    const QString you = QStringLiteral("you");
    // The lane "you" is offered although it exists, as long as no other role starts with "you".
    // With you and you2 present the search below gives you1; without "you" it starts at you1 as
    // well.
    if (roles.contains(you)) {
        const bool otherYou = std::any_of(roles.cbegin(), roles.cend(), [&](const QString& r) {
            return r != you && r.startsWith(you);
        });
        if (!otherYou) {
            return you;
        }
    }
    // At most one more number than there are lanes is ever needed.
    for (qsizetype n = 1;; ++n) {
        const QString role = you + QString::number(n);
        if (!roles.contains(role)) {
            return role;
        }
    }
}

QString recTargetRole(const QList<LaneModel>& lanes, const RecUI& rec, bool hasLoop) {
    if (rec.target && !rec.target->isEmpty()) {
        return *rec.target;
    }
    // Checked before the overdub rule, so a named next role is used even when an existing take
    // would be overdubbed.
    if (rec.next && !rec.next->isEmpty()) {
        return *rec.next;
    }
    if (!wantsOverdub(rec, hasLoop)) {
        return nextTakeRole(lanes, rec);
    }
    const QList<LaneModel> takes = takeLanes(lanes);
    // Searched from the end, so the highest-numbered active take wins: with you and you2 active
    // and you3 not, it is you2. With none active the last take is used.
    for (auto it = takes.crbegin(); it != takes.crend(); ++it) {
        if (it->active) {
            return it->role;
        }
    }
    if (!takes.isEmpty()) {
        return takes.last().role;
    }
    return nextTakeRole(lanes, rec);
}

} // namespace lanes
