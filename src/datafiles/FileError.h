#pragma once

#include <QString>

namespace vezha {

// A failed file operation: which file, and the reason, in Ukrainian where the system's own
// reason is one a person meets (see SystemErrorText).
struct FileError {
    enum class Operation { Write, Read };

    QString fileName;
    QString reason;
    Operation operation = Operation::Write;

    // A failure with the system's reason (as Qt or the system library words it), put into
    // Ukrainian where it is a known one. A name longer than a file system takes is said to be
    // so: the reason the system gives for that reads like another fault.
    static FileError of(Operation operation, const QString& fileName, const QString& systemReason);
    // The same from the system's code (errno, or a Win32 error code on Windows).
    static FileError ofCode(Operation operation, const QString& fileName, int systemCode);

    // "Не вдалося записати файл «…»": the first line of a box, whose details give the reason.
    QString headline() const;
    // A sentence for the user, in Ukrainian, naming the file and the reason.
    QString message() const;
};

} // namespace vezha
