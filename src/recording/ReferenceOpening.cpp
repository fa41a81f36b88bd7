/*
 * Keeps at most one reference run with its file name, and only a successful read replaces them.
 * choose asks for a name. open reads a file under openInBackgroundFrom (4 MiB by default) at once
 * and starts a background read for a larger one, whose finished signal returns through finished.
 * Both paths end in take, which emits changed on success.
 */
#include "ReferenceOpening.h"

#include "DataFileOpening.h"
#include "Prompts.h"
#include "ReferenceFile.h"
#include "ReferenceRun.h"

#include <QFileInfo>

namespace vezha {

ReferenceOpening::ReferenceOpening(const TextFormats& formats, Prompts& prompts, QObject* parent)
    : QObject(parent), formats_(formats), prompts_(&prompts),
      opening_(std::make_unique<DataFileOpening>(formats)) {
    connect(opening_.get(), &DataFileOpening::finished, this, &ReferenceOpening::finished);
}

ReferenceOpening::~ReferenceOpening() = default;

QString ReferenceOpening::filter() {
    return QStringLiteral("Файл даних(*.grf) (*.grf)"); // as "Відкрити" asks
}

void ReferenceOpening::choose() {
    const auto name = prompts_->openFileName(filter());
    if (name && !name->isEmpty())
        open(*name);
}

void ReferenceOpening::open(const QString& fileName) {
    // Remembered for the background path, since finished carries no name.
    openingName_ = fileName;
    if (QFileInfo(fileName).size() < openInBackgroundFrom) {
        take(fileName, opening_->loadNow(fileName)); // one being read is stopped first
        return;
    }
    opening_->start(fileName);
}

bool ReferenceOpening::isOpening() const {
    return opening_->isRunning();
}

void ReferenceOpening::finished() {
    take(openingName_, opening_->take());
}

void ReferenceOpening::take(const QString& fileName, DataFileOpening::Result result) {
    ReferenceFile::Loaded loaded =
        ReferenceFile::fromOpening(fileName, std::move(result), formats_);
    // A null run with an empty error is a cancelled read, so nothing is reported.
    if (!loaded.run) {
        if (!loaded.error.isEmpty())
            prompts_->error(loaded.error);
        return; // the run shown before, if any, stays
    }
    run_ = std::move(loaded.run);
    fileName_ = fileName;
    emit changed();
}

void ReferenceOpening::remove() {
    // A read in progress is cancelled even when no run is shown, but changed is emitted only when
    // a run is dropped.
    opening_->cancel();
    if (!run_)
        return;
    run_.reset();
    fileName_.clear();
    emit changed();
}

} // namespace vezha
