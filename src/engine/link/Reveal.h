#pragma once

#include <QString>
#include <functional>
#include <optional>

// Showing an exported file or folder in the desktop's file manager. A file is
// never opened (on Linux that could run it): it is shown selected in its folder.
namespace engine {

enum class RevealStep {
    Nothing,
    OpenFolder,     // open the folder at the path
    FolderNotFound, // notice "Folder not found" with the path
    AskEngine,      // send "reveal"; the engine shows its last export itself
    ShowFile,       // show the file selected in its folder
};

RevealStep revealStep(const std::optional<QString>& path, bool folder, bool engineCanReveal,
                      bool folderExists);

// The desktop side; tests replace it.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openFolder(const QString& folder) = 0;
    // Shows the file selected in the file manager, or else opens its folder.
    virtual void showFile(const QString& file) = 0;
};

// org.freedesktop.FileManager1 over the session bus, with xdg-open on the folder
// (never on a file) when no file manager answers.
class SystemDesktop final : public Desktop {
public:
    void openFolder(const QString& folder) override;
    void showFile(const QString& file) override;
};

} // namespace engine
