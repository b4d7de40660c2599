/*
 * Wraps the optional getters as QVariants for the properties; each calls the virtual getter, so
 * the implementing class's current value is read.
 */
#include "songmap/model/ListeningBack.h"

namespace songmap {

QVariant ListeningBack::reviewConfirmValue() const {
    return optionalValue(reviewConfirm());
}
QVariant ListeningBack::reviewReturningValue() const {
    return optionalValue(reviewReturning());
}
QVariant ListeningBack::reviewReturnDueValue() const {
    return optionalValue(reviewReturnDue());
}
QVariant ListeningBack::liveNoteAtValue() const {
    return optionalValue(liveNoteAt());
}

} // namespace songmap
