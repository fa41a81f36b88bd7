#pragma once

#include "AppServices.h"

#include <memory>

class TForm1;
class TForm4;
class TForm5;
class TForm6;
class WidgetPrompts;

namespace vezha {
class DateSeparatorRule;
class DisplayList;
class FrameDecoder;
class GraphSeries;
class Readings;
class ReadingTimers;
class RecordingSession;
class SerialPortCycle;
class TextFormats;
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

    vezha::RecordingSession& session() { return *session_; }
    vezha::ReadingTimers& timers() { return *timers_; }
    vezha::DisplayList& display() { return *display_; }
    vezha::GraphSeries& graph() { return *graph_; }
    vezha::Readings& readings() { return *readings_; }
    const vezha::TextFormats& formats() const { return *formats_; }
    const vezha::FrameDecoder& decoder() const { return *decoder_; }
    const vezha::Clock& clock() const { return *clock_; }

    // Where the program looks for its help program when none is given: beside itself.
    static QString defaultHelpProgram();

private:
    std::unique_ptr<vezha::Clock> ownClock_;
    std::unique_ptr<vezha::SerialDevice> ownDevice_;
    std::unique_ptr<WidgetPrompts> ownPrompts_;
    vezha::Clock* clock_ = nullptr;
    vezha::Prompts* prompts_ = nullptr;

    std::unique_ptr<vezha::DateSeparatorRule> separatorRule_;
    std::unique_ptr<vezha::TextFormats> formats_;
    std::unique_ptr<vezha::FrameDecoder> decoder_;
    std::unique_ptr<vezha::SerialPortCycle> cycle_;
    std::unique_ptr<vezha::ReadingTimers> timers_;
    std::unique_ptr<vezha::Readings> readings_;
    std::unique_ptr<vezha::DisplayList> display_;
    std::unique_ptr<vezha::GraphSeries> graph_;
    std::unique_ptr<vezha::RecordingSession> session_;

    // Created in this order, main window first; destroyed the other way round.
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm6> form6_;
};
