#pragma once

#include <QString>

// Where the engine's run.sh is found.
namespace engine {

struct EngineScript {
    QString path;
    bool development = false;
    bool operator==(const EngineScript&) const = default;
};

// What the lookup reads from the surroundings; defaultScriptLookup() fills it in.
struct ScriptLookup {
    QString runShVariable;     // value of VELMORIN_RUN_SH, empty when unset
    QString resourcesFolder;   // the application's resources; empty when there is none
    QString applicationFolder; // the folder holding the executable
    bool runFromBuildTree = false;
    QString appSupportFolder;
    QString homeFolder;
};

// The first rule that matches wins:
//  1. VELMORIN_RUN_SH naming an existing file (development);
//  2. the resources' engine/run.sh with its engine/python/bin/python3 beside it;
//  3. for a run from the build tree only: the engine built into that tree,
//     share/velmorin/engine/run.sh beside the executable's bin folder
//     (development); nothing outside the tree is looked at;
//  4. run.sh in the folder named by appSupportFolder/engine.path (development);
//  5. the resources' engine/run.sh, or, without resources, the one the
//     executable's own tree would hold (the launch then reports it missing).
// The path found is absolute: a relative one is taken from the working folder,
// where it was checked.
EngineScript locateEngineScript(const ScriptLookup& lookup);

// True when the executable in applicationFolder runs from a CMake build tree
// (its parent folder holds CMakeCache.txt) rather than from an installed copy.
bool isBuildTreeFolder(const QString& applicationFolder);

ScriptLookup defaultScriptLookup();

} // namespace engine
