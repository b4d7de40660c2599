#pragma once

// Which files may become a seed: a local, existing, regular file whose
// content is audio (read by content, not by name). A folder, a text file
// named ".wav", a missing file or a remote address are refused.

#include <QUrl>

namespace summon {

bool acceptableSeedFile(const QUrl& url);

} // namespace summon
