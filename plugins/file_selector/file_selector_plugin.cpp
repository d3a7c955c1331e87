/*
 * Answers the open and save calls of the file selector channel with a QFileDialog. handle() builds
 * a fresh dialog from the call's arguments, opens it and returns at once; the answer is given
 * later, when the dialog's finished signal runs the lambda that holds the result. An open call
 * answers with a list of paths, a save call with one path or null.
 */
#include "file_selector/file_selector_plugin.h"

#include "common/plugin_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <engine/engine.h>
#include <engine/view.h>

namespace ch = engine::channels::file_selector;

namespace {

// The dialogs open window-modal and answer when closed; nothing waits in a nested loop, so
// the app keeps drawing (and its timers keep running) while the user picks.
class FileSelectorPlugin : public QObject {
public:
    FileSelectorPlugin(engine::PluginRegistrar *registrar) : QObject(registrar->messenger()), m_registrar(registrar) {}

    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result)
    {
        const bool save = call.method == QLatin1String(ch::kSaveFile);
        if (!save && call.method != QLatin1String(ch::kOpenFiles)) {
            result->notImplemented();
            return;
        }
        const QVariantMap args = call.args();
        QString directory = args.value(QStringLiteral("directory")).toString();
        // A missing directory, or a path that is not a folder, falls back to the home folder.
        if (directory.isEmpty() || !QFileInfo(directory).isDir())
            directory = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
        auto *dialog = new QFileDialog(parentWidget(), args.value(QStringLiteral("title")).toString(), directory);
        dialog->setObjectName(QStringLiteral("qvFileSelectorDialog"));
        // Each call makes its own dialog and keeps no pointer to it, so it has to delete itself
        // once closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const QStringList filters = args.value(QStringLiteral("filters")).toStringList();
        if (!filters.isEmpty())
            dialog->setNameFilters(filters);
        if (save) {
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setFileMode(QFileDialog::AnyFile);
            // Only a name is suggested; a path in it would choose the folder behind the user's back.
            const QString suggested = QFileInfo(args.value(QStringLiteral("suggestedName")).toString()).fileName();
            // A suggestion of "notes/a.txt" has been cut to "a.txt"; "notes/" leaves an empty
            // name, so nothing is preselected.
            if (!suggested.isEmpty())
                dialog->selectFile(suggested);
        } else {
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(args.value(QStringLiteral("multiple")).toBool() ? QFileDialog::ExistingFiles
                                                                                 : QFileDialog::ExistingFile);
        }
        // finished comes for accept and cancel alike, so the call is answered either way:
        // cancelling gives null for save and an empty list for open.
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, save, result](int code) {
            const QStringList files = code == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
            if (save)
                result->success(files.isEmpty() ? QVariant() : QVariant(files.first()));
            else
                result->success(files);
        });
        dialog->open();
    }

private:
    // The dialog is modal to the view's top-level window; without a view the active window serves,
    // which may be null.
    QWidget *parentWidget() const
    {
        if (QWidget *view = m_registrar->view())
            return view->window();
        return QApplication::activeWindow();
    }

    engine::PluginRegistrar *m_registrar;
};

} // namespace

void registerFileSelectorPlugin(engine::PluginRegistrar *registrar)
{
    qvplugin::installHandler(registrar->messenger(), ch::kChannel, new FileSelectorPlugin(registrar));
}

QV_PLUGIN_ENTRY(file_selector, registerFileSelectorPlugin)
