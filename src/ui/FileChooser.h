#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// An open, save or folder dialog for the views: the desktop's own through its
// portal where one runs, else Qt's widget file dialog, which a player can
// drive by keyboard alone (the name or path field has the focus, a typed
// path is followed or chosen, Return accepts, Escape cancels) and which reads
// in the desktop's light palette whatever the window's look. The dialog
// starts in `folder`; answers arrive as local paths, "#", "?" and "%" being
// plain letters of a name.
namespace ui {

class FileChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY settingsChanged)
    Q_PROPERTY(QString acceptLabel READ acceptLabel WRITE setAcceptLabel NOTIFY settingsChanged)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY settingsChanged)
    // Folders only: several may be chosen at once (where the dialog allows).
    Q_PROPERTY(bool multiple READ multiple WRITE setMultiple NOTIFY settingsChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY settingsChanged)
    // Added to a typed name without an extension (saving).
    Q_PROPERTY(
        QString defaultSuffix READ defaultSuffix WRITE setDefaultSuffix NOTIFY settingsChanged)
    // Where the dialog starts (a local path or file URL), and the name it
    // suggests when saving.
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY settingsChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY settingsChanged)
    // Saving: a folder that holds a file of this name is a saved document,
    // not a place to go; a name typed for one means that document (with
    // `defaultSuffix`), not a step into the folder.
    Q_PROPERTY(QString documentFile READ documentFile WRITE setDocumentFile NOTIFY settingsChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    // The answer of the last accepted dialog.
    Q_PROPERTY(QString selectedFile READ selectedFile NOTIFY accepted)
    Q_PROPERTY(QStringList selectedFiles READ selectedFiles NOTIFY accepted)
    // The same as file URLs.
    Q_PROPERTY(QList<QUrl> selectedUrls READ selectedUrls NOTIFY accepted)

public:
    enum Mode { OpenFile, SaveFile, Folders };
    Q_ENUM(Mode)

    explicit FileChooser(QObject* parent = nullptr);
    ~FileChooser() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString acceptLabel() const { return acceptLabel_; }
    void setAcceptLabel(const QString& label);
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool multiple() const { return multiple_; }
    void setMultiple(bool multiple);
    QStringList nameFilters() const { return nameFilters_; }
    void setNameFilters(const QStringList& filters);
    QString defaultSuffix() const { return defaultSuffix_; }
    void setDefaultSuffix(const QString& suffix);
    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name);
    QString documentFile() const { return documentFile_; }
    void setDocumentFile(const QString& name);

    bool visible() const;
    QString selectedFile() const { return selected_.value(0); }
    QStringList selectedFiles() const { return selected_; }
    QList<QUrl> selectedUrls() const;

    // Shows the dialog (a shown one is brought forward). Without a widget
    // application there is no dialog to show: it answers as cancelled.
    Q_INVOKABLE void open();
    // Answers as the Cancel button would.
    Q_INVOKABLE void reject();
    Q_INVOKABLE void close() { reject(); }

    // The widget dialog while it is shown (none for the desktop's own).
    QFileDialog* dialog() const { return dialog_; }

    // A path or a local file URL as a local path; empty for anything else.
    static QString localPath(const QString& pathOrUrl);

signals:
    void settingsChanged();
    void visibleChanged();
    void accepted();
    void rejected();

private:
    void finish(int result);

    QString title_;
    QString acceptLabel_;
    Mode mode_ = OpenFile;
    bool multiple_ = false;
    QStringList nameFilters_;
    QString defaultSuffix_;
    QString folder_;
    QString fileName_;
    QString documentFile_;
    QStringList selected_;
    QPointer<QFileDialog> dialog_;
    QPointer<QWindow> from_; // the window it was asked from, active again after
};

} // namespace ui
