#pragma once

#include <QImage>
#include <QSize>

class QQmlEngine;

namespace app {

// The main window's content as a picture, as the test hooks' window render
// asks for it: the root view built anew over the application's client and
// features in a window of its own that never shows, with the offscreen flag
// on (the lanes show the top of their rows without a scroll view), framed to
// exactly `size` and drawn once at one pixel per point. The live window is
// not touched. A null image when nothing could be built or drawn.
QImage renderRootView(QQmlEngine& engine, QSize size);

// The preferences pane as the test hooks' preferences render asks for it: a
// pane built anew over `preferences` (and the scorer's rows when given), at
// its ideal height, drawn at two pixels per point whatever the screen's
// ratio, so a 560-point pane gives a picture 1120 pixels wide. A null image
// when nothing could be built or drawn.
QImage renderPreferencesPane(QQmlEngine& engine, QObject* preferences, QObject* scorerRows);

} // namespace app
