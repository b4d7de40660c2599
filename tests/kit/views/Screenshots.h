#pragma once

// The one screenshot switch of the test suite: with VELMORIN_TEST_SCREENSHOTS
// set to a folder, view tests save pictures of the states they check there
// (<folder>/<name>.png); without it they save nothing and wait for nothing.

#include <QString>

class QImage;
class QQuickWindow;

namespace kit {

// The folder pictures go to; empty when the run asks for none.
QString screenshotFolder();
bool screenshotsWanted();

// Saves the window as <folder>/<name>.png once `settleMs` of fades and first
// frames have passed; does nothing when the run asks for no pictures. False
// when a picture was wanted and could not be saved.
bool screenshot(QQuickWindow* window, const QString& name, int settleMs = 400);

// Saves an image already taken (a render of an item) the same way.
bool screenshot(const QImage& image, const QString& name);

} // namespace kit
