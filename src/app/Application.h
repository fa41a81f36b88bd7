#pragma once

#include "AppServices.h"

#include <memory>

class TForm1;
class TForm4;
class TForm5;
class TForm6;
class WidgetPrompts;

namespace vezha {
class AlarmWatch;
class DisplayList;
class FrameDecoder;
class GraphSeries;
class ReadingLoop;
class Readings;
struct RecordingCore;
class RecordingSession;
class TextFormats;
class UserSettings;
} // namespace vezha

// The program put together: the services it works with, the logic, and the four windows wired to
// it. The program, the benchmark and the window tests all build it here, each with its own
// services.
class Application {
public:
    explicit Application(AppServices services = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the main window; the other three wait for their menus.
    void show();

    TForm1& form1() { return *form1_; }
    TForm4& form4() { return *form4_; }
    TForm5& form5() { return *form5_; }
    TForm6& form6() { return *form6_; }

    vezha::RecordingSession& session();
    vezha::ReadingLoop& loop();
    vezha::DisplayList& display();
    vezha::GraphSeries& graph();
    vezha::Readings& readings();
    vezha::AlarmWatch& alarms();
    const vezha::TextFormats& formats() const;
    const vezha::FrameDecoder& decoder() const;
    const vezha::Clock& clock() const { return *clock_; }

    // Where the program looks for its help program when none is given: beside itself.
    static QString defaultHelpProgram();

private:
    std::unique_ptr<vezha::Clock> ownClock_;
    std::unique_ptr<vezha::SerialDevice> ownDevice_;
    std::unique_ptr<WidgetPrompts> ownPrompts_;
    vezha::Clock* clock_ = nullptr;
    vezha::Prompts* prompts_ = nullptr;

    std::unique_ptr<vezha::RecordingCore> core_;
    std::unique_ptr<vezha::UserSettings> settings_;

    // Created in this order, main window first; destroyed the other way round.
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm6> form6_;
};
