#include "songmap/model/ListeningBack.h"

namespace songmap {

namespace {

template <typename T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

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
