/*
 * Runs one application-modal file dialog at a time and reports its outcome through signals. The
 * setters only store values; open() builds a new dialog from them, so a change made while a dialog
 * is up does not alter that dialog. Both accepting and cancelling end in finish(), which lets go
 * of the dialog, reports the change of visibility and then emits either accepted or rejected.
 * dialog_ is also the visible state: it is set exactly while a dialog is up.
 */
#include "ui/FileChooser.h"

#include "platform/DesktopPortal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyle>
#include <QUrl>
#include <QWindow>

namespace ui {

namespace {

// The platform's own dialog, unless that would be the portal's and no portal
// answers.
bool nativeDialogWanted() {
    const QString theme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    const bool portalTheme = theme.trimmed() == QLatin1String(platform::desktopPortalTheme);
    // The portal is asked only when the theme names it; for any other theme the && stops before
    // the call.
    return platform::useNativeFileDialog(theme, portalTheme && platform::desktopPortalAvailable());
}

// Qt's widget dialog, saving: a typed name of a folder that holds
// `documentFile` is that document's name, so the suffix is added to it before
// the dialog reads it (it would go into the folder instead).
class SaveDialog final : public QFileDialog {
public:
    SaveDialog(const QString& title, QString documentFile)
        : QFileDialog(nullptr, title)
        , documentFile_(std::move(documentFile)) {}

    void accept() override {
        // Qt's own name field is found by its object name. Without it the typed text counts as
        // empty and the dialog accepts as usual.
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = field != nullptr ? field->text().trimmed() : QString();
        // Text with a quote is left alone, since Qt's dialog uses quotes to separate several
        // names.
        if (!documentFile_.isEmpty() && !defaultSuffix().isEmpty() && !typed.isEmpty() &&
            !typed.contains(u'"')) {
            // A relative name is resolved against the folder on show; an absolute one stays as
            // typed. With suffix "abc", typing "Song" for a folder that holds the document file
            // turns the field into "Song.abc".
            const QString folder = QDir(directory()).absoluteFilePath(typed);
            if (QFileInfo(folder).isDir() &&
                QFileInfo::exists(QDir(folder).filePath(documentFile_))) {
                field->setText(typed + u'.' + defaultSuffix());
            }
        }
        QFileDialog::accept();
    }

private:
    QString documentFile_;
};

} // namespace

FileChooser::FileChooser(QObject* parent)
    : QObject(parent) {}

FileChooser::~FileChooser() {
    if (dialog_) {
        // Disconnected first, so nothing the dialog emits while being deleted reaches an object in
        // destruction. The dialog has no parent, so it must be deleted here.
        dialog_->disconnect(this);
        delete dialog_;
    }
}

void FileChooser::setTitle(const QString& title) {
    if (title_ != title) {
        title_ = title;
        emit settingsChanged();
    }
}

void FileChooser::setAcceptLabel(const QString& label) {
    if (acceptLabel_ != label) {
        acceptLabel_ = label;
        emit settingsChanged();
    }
}

void FileChooser::setMode(Mode mode) {
    if (mode_ != mode) {
        mode_ = mode;
        emit settingsChanged();
    }
}

void FileChooser::setMultiple(bool multiple) {
    if (multiple_ != multiple) {
        multiple_ = multiple;
        emit settingsChanged();
    }
}

void FileChooser::setNameFilters(const QStringList& filters) {
    if (nameFilters_ != filters) {
        nameFilters_ = filters;
        emit settingsChanged();
    }
}

void FileChooser::setDefaultSuffix(const QString& suffix) {
    if (defaultSuffix_ != suffix) {
        defaultSuffix_ = suffix;
        emit settingsChanged();
    }
}

void FileChooser::setFolder(const QString& folder) {
    if (folder_ != folder) {
        folder_ = folder;
        emit settingsChanged();
    }
}

void FileChooser::setFileName(const QString& name) {
    if (fileName_ != name) {
        fileName_ = name;
        emit settingsChanged();
    }
}

void FileChooser::setDocumentFile(const QString& name) {
    if (documentFile_ != name) {
        documentFile_ = name;
        emit settingsChanged();
    }
}

QList<QUrl> FileChooser::selectedUrls() const {
    QList<QUrl> urls;
    for (const QString& path : selected_) {
        urls.append(QUrl::fromLocalFile(path));
    }
    return urls;
}

bool FileChooser::visible() const {
    return !dialog_.isNull();
}

// Accepts a file URL or an absolute path. Anything else, such as a relative path, gives an empty
// string, for which open() starts in the home folder.
QString FileChooser::localPath(const QString& pathOrUrl) {
    if (pathOrUrl.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return QUrl(pathOrUrl).toLocalFile();
    }
    return QDir::isAbsolutePath(pathOrUrl) ? pathOrUrl : QString();
}

void FileChooser::open() {
    // A second call while a dialog is up only brings that one forward.
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        qWarning("Velmorin: no file dialog can be shown without a widget application");
        // Queued, so that the caller gets its answer after open() has returned, as it would from a
        // dialog.
        QMetaObject::invokeMethod(this, &FileChooser::rejected, Qt::QueuedConnection);
        return;
    }
    QFileDialog* dialog = mode_ == SaveFile ? new SaveDialog(title_, documentFile_)
                                            : new QFileDialog(nullptr, title_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog, !nativeDialogWanted());
    dialog->setWindowModality(Qt::ApplicationModal);
    // Readable whatever the application's own look: the style's own colours.
    dialog->setPalette(QApplication::style()->standardPalette());
    switch (mode_) {
    case OpenFile:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case SaveFile:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        break;
    case Folders:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!nameFilters_.isEmpty()) {
        dialog->setNameFilters(nameFilters_);
    }
    dialog->setDefaultSuffix(defaultSuffix_);
    if (!acceptLabel_.isEmpty()) {
        dialog->setLabelText(QFileDialog::Accept, acceptLabel_);
    }
    const QString start = localPath(folder_);
    dialog->setDirectory(!start.isEmpty() && QFileInfo(start).isDir() ? start : QDir::homePath());
    // The name is selected after the directory is set, so a bare name is taken in that folder.
    if (mode_ == SaveFile && !fileName_.isEmpty()) {
        dialog->selectFile(fileName_);
    }
    if (mode_ == Folders && multiple_) {
        // Qt's own dialog picks one folder unless its lists allow more.
        for (const char* name : {"listView", "treeView"}) {
            if (auto* view = dialog->findChild<QAbstractItemView*>(QLatin1String(name))) {
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
            }
        }
    }
    // In front of the window it was asked from.
    dialog->winId();
    // Read before show(), which can move the focus to the dialog itself. The winId() call above
    // creates the native window, without which windowHandle() would be null. The window is also
    // kept for finish() to reactivate.
    from_ = QGuiApplication::focusWindow();
    if (from_ && dialog->windowHandle() != nullptr) {
        dialog->windowHandle()->setTransientParent(from_);
    }
    connect(dialog, &QDialog::finished, this, &FileChooser::finish);
    dialog_ = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The keyboard starts in the name or path field.
    if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        field->setFocus(Qt::ActiveWindowFocusReason);
    }
    emit visibleChanged();
}

void FileChooser::reject() {
    if (dialog_) {
        dialog_->reject();
    }
}

void FileChooser::finish(int result) {
    QFileDialog* dialog = dialog_;
    // Cleared before any signal goes out, so handlers see visible() as false and may call open()
    // again. The local pointer stays usable because the dialog is still alive while it emits
    // finished.
    dialog_ = nullptr;
    if (dialog != nullptr) {
        dialog->disconnect(this);
    }
    // Without a window manager nothing hands the keyboard back.
    if (from_ && from_->isVisible()) {
        from_->requestActivate();
    }
    emit visibleChanged();
    if (result != QDialog::Accepted || dialog == nullptr) {
        // Cancelling leaves the earlier selection in place.
        emit rejected();
        return;
    }
    QStringList chosen;
    for (const QString& path : dialog->selectedFiles()) {
        if (!path.isEmpty()) {
            chosen.append(QDir::cleanPath(path));
        }
    }
    // Only a folder choice with multiple set may return several paths; every other case keeps the
    // first at most.
    if (mode_ != Folders || !multiple_) {
        chosen = chosen.mid(0, 1);
    }
    // Stored before accepted is emitted, so its handlers read the new selection. An accepted
    // dialog without a usable path clears the selection and counts as rejected.
    selected_ = chosen;
    if (chosen.isEmpty()) {
        emit rejected();
        return;
    }
    emit accepted();
}

} // namespace ui
