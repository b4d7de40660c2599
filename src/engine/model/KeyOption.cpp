/*
 * Builds a displayed key from an engine option, filling in the hue and the resulting stack of
 * roles when the option brings none.
 */
#include "engine/model/KeyOption.h"

#include "engine/model/LaneTables.h"

#include <algorithm>

namespace engine {

void sortByLaneOrder(QStringList& roles) {
    // Stable, so roles with the same sort index keep the order they came in.
    std::stable_sort(roles.begin(), roles.end(), [](const QString& a, const QString& b) {
        return laneSortIndex(a) < laneSortIndex(b);
    });
}

KeyOption keyOptionFrom(const Option& option, qint64 index, const QStringList& playing) {
    KeyOption key;
    key.id = index;
    key.label = option.label;
    key.move = option.move;
    key.why = option.why;
    key.energy = option.energy;
    key.hue = option.hue ? *option.hue : moveFamily(option.move);
    key.newLanes = option.newLanes;
    key.goneLanes = option.goneLanes;
    // The engine's own stack is taken as it stands, neither sorted nor cleared of duplicates.
    if (option.stackAfter) {
        key.stackAfter = *option.stackAfter; // also when empty
        return key;
    }
    // The roles playing now, less those the move removes, plus those it
    // adds, each once.
    QStringList stack;
    stack.reserve(playing.size() + option.newLanes.size());
    for (const QString& role : playing) {
        if (!option.goneLanes.contains(role) && !stack.contains(role)) {
            stack.append(role);
        }
    }
    // The removal test applies only to playing roles, so a role both removed and added ends up in
    // the stack. With A, B, B playing, B gone and C, A new, the stack holds A and C before
    // sorting.
    for (const QString& role : option.newLanes) {
        if (!stack.contains(role)) {
            stack.append(role);
        }
    }
    sortByLaneOrder(stack);
    key.stackAfter = std::move(stack);
    return key;
}

} // namespace engine
