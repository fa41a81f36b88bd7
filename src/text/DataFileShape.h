#pragma once

#include <QString>
#include <memory>

namespace vezha {

class DateSeparatorRule;
class TextFormats;
struct LocaleFormats;

// How one data file writes its dates and times: the regional settings' own way, or that of the
// settings it was written under. A file is read, and appended to, in its own shape only, so that
// it never mixes two. Cheap to copy; what it reads and writes with lives as long as any copy.
class DataFileShape {
public:
    // The regional settings in force: `formats` must outlive the shape.
    static DataFileShape current(const TextFormats& formats);
    // Another shape, made from its own settings. `exact` says the shape is one Вежа writes, so
    // that texts written in it look like the file's; `name` is the settings' name for a person.
    static DataFileShape other(const LocaleFormats& formats, bool slashAsDash, bool exact,
                               QString name);

    const TextFormats& formats() const { return *formats_; }
    // Appending in this shape writes what the file's own writer would have.
    bool writable() const { return exact_; }
    QString name() const { return name_; }

private:
    std::shared_ptr<const DateSeparatorRule> rule_;
    std::shared_ptr<const TextFormats> own_;
    const TextFormats* formats_ = nullptr;
    bool exact_ = true;
    QString name_;
};

} // namespace vezha
