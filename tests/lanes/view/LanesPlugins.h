#pragma once

#include <QtQml/qqmlextensionplugin.h>

// The QML modules these tests load, linked in statically. Included by each
// test that loads them; the guard keeps it to one import per compiled unit.
Q_IMPORT_QML_PLUGIN(VelmorinUIPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinLanesPlugin)
