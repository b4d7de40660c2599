#pragma once

#include "engine/model/TimeBase.h"

#include <QObject>
#include <QString>
#include <functional>

namespace library {

// The search field's delayed commit: every change of the text waits 0.3 s on
// the given time base and then commits the text it started with, only when
// the field still holds exactly that text. Waits are never cancelled; a later
// change simply leaves the earlier wait finding a different text. Waits end
// with this object.
class SearchDebounce final : public QObject {
    Q_OBJECT

public:
    static constexpr double pause = 0.3;

    SearchDebounce(engine::TimeBase& time, std::function<QString()> currentText,
                   std::function<void(const QString&)> commit, QObject* parent = nullptr);

    // The field's text has just become `text`.
    void changed(const QString& text);

private:
    engine::TimeBase& time_;
    std::function<QString()> currentText_;
    std::function<void(const QString&)> commit_;
};

} // namespace library
