#pragma once

#include "diagnostics/model/HookTargets.h"

#include <QList>
#include <QString>

namespace diagnostics {

class HookRegistry;

// One row of the key table: the hook's path and the key it types.
struct KeyHookRow {
    QString path;
    HookKey key;
};
// The 27 key hooks, in registration order.
const QList<KeyHookRow>& keyHookRows();

// One row of the knob table: each yields knob.NAME.up and knob.NAME.down.
struct KnobHookRow {
    QString name;
    double lowest = 0;
    double highest = 1;
    double step = 0;
};
const QList<KnobHookRow>& knobHookRows();
// One knob step: the value moved by the row's step, raised to the lowest,
// then capped at the highest.
double knobStep(const KnobHookRow& row, double value, bool up);

// The families of the play surface, song map, lanes, ATMOS, SUMMON and
// Library: 108 hooks.
void registerPlayHooks(HookRegistry& registry, const HookTargets& targets);
void registerMapHooks(HookRegistry& registry, const HookTargets& targets);
void registerLaneHooks(HookRegistry& registry, const HookTargets& targets);
void registerAtmosHooks(HookRegistry& registry, const HookTargets& targets);
void registerSummonHooks(HookRegistry& registry, const HookTargets& targets);
void registerLibraryHooks(HookRegistry& registry, const HookTargets& targets);
// The application's 30: help, song files and the window, recovery, the
// scorer, preferences and toasts.
void registerAppHooks(HookRegistry& registry, const HookTargets& targets);

// The library roles in their fixed order (index 0 to 14).
const QStringList& hookLibraryRoles();
// The six SUMMON example texts.
const QStringList& summonExampleTexts();
// The four mock library scenes.
const QStringList& mockLibraryScenes();

} // namespace diagnostics
