#pragma once

#include <QString>

namespace vezha {

// A failed file operation: which file, and the operating system's reason.
struct FileError {
    enum class Operation { Write, Read };

    QString fileName;
    QString reason;
    Operation operation = Operation::Write;

    // A failure with the system's reason, unless the name itself is longer than a file system
    // takes: the reason the system gives for that reads like another fault, so this says so.
    static FileError of(Operation operation, const QString& fileName, const QString& systemReason);

    // A sentence for the user, in Ukrainian, naming the file and the reason.
    QString message() const;
};

} // namespace vezha
