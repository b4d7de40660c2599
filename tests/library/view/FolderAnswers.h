#pragma once

// A folder list as an answer brings it while a press is held in the panel:
// the folders of the list shown, at the places given (-1 a folder new to it).

#include "engine/wire/LibraryRecords.h"

#include <QList>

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

} // namespace folderanswers
