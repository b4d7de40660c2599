#pragma once

#include <QtQml/qqmlextensionplugin.h>

// The static QML modules of the application, linked in by including this in
// the one file of an executable that loads the views (main.cpp, a view test).
// A new view module adds its line here.
Q_IMPORT_QML_PLUGIN(VelmorinPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinUIPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinPlayPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinSongMapPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinLanesPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinSongFilesPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinSummonPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinLibraryPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinDiagnosticsPlugin)
