#pragma once

#include "DataFileOpening.h"

#include <QObject>
#include <QString>
#include <memory>

namespace vezha {

class Prompts;
class ReferenceRun;
class TextFormats;

// "Графік → Порівняти з...": asks for a data file and reads it as a reference run, a large one on
// a thread of its own so that the windows keep working meanwhile (as "Відкрити" does); a file
// that cannot serve is reported in a box naming it and why. "Прибрати порівняння" drops it.
class ReferenceOpening : public QObject {
    Q_OBJECT
public:
    ReferenceOpening(const TextFormats& formats, Prompts& prompts, QObject* parent = nullptr);
    ~ReferenceOpening() override;
    void setPrompts(Prompts& prompts) { prompts_ = &prompts; }

    void choose(); // asks for the file, then opens it
    // Without the dialog: a small file at once, a large one in the background.
    void open(const QString& fileName);
    qsizetype openInBackgroundFrom = qsizetype(4) << 20;
    void remove(); // also stops one being read
    bool isOpening() const;
    const std::shared_ptr<const ReferenceRun>& run() const { return run_; }
    const QString& fileName() const { return fileName_; } // of the run shown

    static QString filter();

signals:
    void changed(); // a run opened or removed

private:
    void finished();
    void take(const QString& fileName, DataFileOpening::Result result);

    const TextFormats& formats_;
    Prompts* prompts_;
    std::unique_ptr<DataFileOpening> opening_;
    QString openingName_;
    QString fileName_;
    std::shared_ptr<const ReferenceRun> run_;
};

} // namespace vezha
