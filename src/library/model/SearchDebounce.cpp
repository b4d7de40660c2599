/*
 * Delays search commits by giving each change its own wait, which compares its captured text with
 * the field's when it ends.
 */
#include "library/model/SearchDebounce.h"

#include <QPointer>

namespace library {

SearchDebounce::SearchDebounce(engine::TimeBase& time, std::function<QString()> currentText,
                               std::function<void(const QString&)> commit, QObject* parent)
    : QObject(parent)
    , time_(time)
    , currentText_(std::move(currentText))
    , commit_(std::move(commit)) {}

void SearchDebounce::changed(const QString& text) {
    time_.schedule(pause, *this, [self = QPointer(this), text] {
        // Typing a, ab, a within one pause commits a twice, since both waits find their text.
        if (self && self->currentText_() == text) {
            self->commit_(text);
        }
    });
}

} // namespace library
