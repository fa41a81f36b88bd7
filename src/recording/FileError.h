#pragma once

#include <QString>

namespace vezha {

// A failed file operation: which file, and the operating system's reason.
struct FileError {
    QString fileName;
    QString reason;
    // A sentence for the user, in Ukrainian, naming the file and the reason.
    QString message() const;
};

} // namespace vezha
