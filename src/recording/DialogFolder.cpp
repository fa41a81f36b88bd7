/*
 * Chooses the folder that file dialogs propose. Under the current-folder rule, names pass through
 * untouched. Otherwise the last chosen folder is used, falling back to Documents; that folder is
 * kept in UserSettings when keepIn was called, or else in the object. chosen() records a dialog's
 * answer, so that the next proposed() uses it.
 */
#include "DialogFolder.h"

#include "UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace vezha {

DialogFolder::Rule DialogFolder::platformRule() {
#ifdef Q_OS_WIN
    return Rule::DocumentsThenLastUsed;
#else
    return Rule::CurrentFolder;
#endif
}

QString DialogFolder::documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

DialogFolder::DialogFolder(Rule rule, QString documents)
    : rule_(rule), documents_(std::move(documents)) {}

DialogFolder DialogFolder::forThisSystem() {
    const Rule rule = platformRule();
    // The current-folder rule never reads Documents, so Documents is not looked up for it.
    return DialogFolder(rule, rule == Rule::CurrentFolder ? QString() : documentsFolder());
}

QString DialogFolder::folder() const {
    const QString last = settings_ ? settings_->dialogFolder() : last_;
    // A folder since removed, or a stick no longer plugged in, would open the dialog nowhere.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return documents_;
}

QString DialogFolder::proposed(const QString& name) const {
    if (rule_ == Rule::CurrentFolder || QDir::isAbsolutePath(name))
        return name;
    const QString where = folder();
    if (where.isEmpty())
        return name;
    // With the folder D:\data and the name log.txt this gives D:/data/log.txt; an empty name gives
    // D:/data/ ending in '/'.
    return QDir::fromNativeSeparators(where) + QLatin1Char('/') + name;
}

void DialogFolder::chosen(const QString& fileName) {
    if (rule_ == Rule::CurrentFolder || fileName.isEmpty())
        return;
    const QString where = QFileInfo(fileName).absolutePath();
    if (settings_)
        settings_->setDialogFolder(where);
    else
        last_ = where;
}

} // namespace vezha
