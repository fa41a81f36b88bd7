#pragma once

#include <QTemporaryDir>

// A real folder for a test's files, removed afterwards.
class TempDir {
public:
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
