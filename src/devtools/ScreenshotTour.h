#pragma once

#include "ScriptedPrompts.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Application;
class TForm6;
namespace vezha {
class TextFormats;
}

// For the documentation's pictures (hidden option "--screenshots DIR"): records a few readings
// into a throw-away session, opens every window, saves a picture of each into DIR and quits.
class ScreenshotTour {
public:
    explicit ScreenshotTour(QString folder);
    // The person the tour plays: the proposed session name, Yes to everything, the demo file.
    vezha::Prompts& prompts() { return prompts_; }
    void start(Application& app);

private:
    // The graph zoomed into the demo cycle, with a readout and the statistics line.
    static void showZoomedGraph(TForm6& form6);
    // A furnace cycle of earlier readings, so that the graph's picture shows a curve.
    static QString writeDemoDataFile(const QString& folder, const vezha::TextFormats& formats);

    QString folder_;
    QTemporaryDir session_;
    ScriptedPrompts prompts_;
};
