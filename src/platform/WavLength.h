#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The length in seconds of a RIFF/WAVE file from its header: the data chunk's
// frames over the format's sample rate. Nothing when the file cannot be read,
// is not a WAVE file, or its rate or frame size is 0.
std::optional<double> audioFileSeconds(const QString& path);

// The same from the first bytes of a file (header and chunk list); dataSize is
// taken from the data chunk header, so the samples need not be present.
std::optional<double> wavSecondsFromHeader(const QByteArray& header);

} // namespace platform
