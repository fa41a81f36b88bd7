#pragma once

#include "recording/Prompts.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TForm1;
class TForm4;
class TForm5;
class TForm6;
namespace vezha {
class TextFormats;
}

// For the documentation's pictures (hidden option "--screenshots DIR"): records a few readings
// into a throw-away session, opens every window, saves a picture of each into DIR and quits.
class ScreenshotTour {
public:
    // The folder given after "--screenshots", or empty when the option is absent.
    static QString requestedFolder(const QStringList& arguments);

    explicit ScreenshotTour(QString folder);
    vezha::Prompts& prompts() { return prompts_; }
    void start(TForm1& form1, TForm4& form4, TForm5& form5, TForm6& form6);

private:
    // Answers as a person would for the tour: the proposed session name, always Yes.
    class Answers final : public vezha::Prompts {
    public:
        QString folder;
        QString dataFile; // answered to the open dialog
        std::optional<QString> saveFileName(const QString& proposedName, const QString&) override {
            return folder + QLatin1Char('/') + proposedName;
        }
        std::optional<QString> openFileName(const QString&) override {
            return dataFile.isEmpty() ? std::nullopt : std::optional<QString>(dataFile);
        }
        bool warningYesNo(const QString&) override { return true; }
        bool questionYesNo(const QString&, const QString&) override { return true; }
        void error(const QString&, const QString&) override {}
        void message(const QString&, const QString&) override {}
    };

    // The graph zoomed into the demo cycle, with a readout and the statistics line.
    static void showZoomedGraph(TForm6& form6);
    // A furnace cycle of earlier readings, so that the graph's picture shows a curve.
    static QString writeDemoDataFile(const QString& folder, const vezha::TextFormats& formats);

    QString folder_;
    QTemporaryDir session_;
    Answers prompts_;
};
