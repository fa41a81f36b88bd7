#pragma once

#include <QString>

namespace vezha {

// A failed file operation: which file, and the operating system's reason.
struct FileError {
    enum class Operation { Write, Read };

    QString fileName;
    QString reason;
    Operation operation = Operation::Write;

    // A sentence for the user, in Ukrainian, naming the file and the reason.
    QString message() const;
};

} // namespace vezha
