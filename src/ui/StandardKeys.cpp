/*
 * Turns the platform's key bindings into portable text, one string per sequence, so a command with
 * two bindings gives two entries and one without any gives an empty list.
 */
#include "ui/StandardKeys.h"

#include <QKeySequence>

namespace ui {
namespace {

QVariantList bindings(std::initializer_list<QKeySequence::StandardKey> keys) {
    QVariantList texts;
    for (const QKeySequence::StandardKey key : keys) {
        for (const QKeySequence& sequence : QKeySequence::keyBindings(key)) {
            texts << sequence.toString(QKeySequence::PortableText);
        }
    }
    return texts;
}

} // namespace

QVariantList StandardKeys::close() {
    return bindings({QKeySequence::Close});
}

QVariantList StandardKeys::quit() {
    return bindings({QKeySequence::Quit});
}

QVariantList StandardKeys::helpContents() {
    return bindings({QKeySequence::HelpContents});
}

QVariantList StandardKeys::dismiss() {
    // Cancel's sequences come before Close's, and a sequence bound to both would appear twice.
    return bindings({QKeySequence::Cancel, QKeySequence::Close});
}

} // namespace ui
