#pragma once

// A folder list as an answer brings it while a press is held in the panel:
// the folders of the list shown, at the places given (-1 a folder new to it).

#include "ViewHarness.h"
#include "engine/wire/LibraryRecords.h"

#include <QList>
#include <QQuickWindow>
#include <QTest>
#include <functional>

namespace folderanswers {

inline QList<engine::LibRoot> answerWith(const QList<engine::LibRoot>& shown,
                                         const QList<int>& places) {
    QList<engine::LibRoot> answer;
    for (const int place : places) {
        engine::LibRoot root;
        if (place >= 0) {
            root = shown.at(place);
        } else {
            root.id = 99;
            root.path = QStringLiteral("/Volumes/Samples/Later");
        }
        answer << root;
    }
    return answer;
}

// Presses at `at`, lets `answer` arrive while the press is held and the
// window draw it, then releases where it pressed; `advance` moves the
// panel's clock by the seconds given. False when the window drew nothing.
inline bool holdAcrossAnswer(QQuickWindow* window, QPoint at, const std::function<void()>& answer,
                             const std::function<void(double)>& advance) {
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    advance(0.2);
    answer();
    const bool drawn = kit::drawFrames(window, 2);
    advance(0.2);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    return drawn;
}

} // namespace folderanswers
