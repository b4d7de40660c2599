#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A folder only this user can enter, for files the application leaves behind
// for the user (diagnostic reports, placeholder exports): never a fixed name
// in the shared /tmp, where another local user could plant a link first.
namespace platform {

// <$XDG_RUNTIME_DIR or the cache folder>/velmorin, created with mode 0700
// when missing. Nothing when it cannot be made, or when what is there is not
// a real folder owned by this user (a link, someone else's folder); a folder
// of ours with looser rights is tightened to 0700.
std::optional<QString> privateFolder();

// The same for a folder below it, `relative` made of plain names; each level
// is checked and created the same way.
std::optional<QString> privateFolder(const QString& relative);

// Replaces the file's content atomically (a temporary file renamed over it).
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace platform
