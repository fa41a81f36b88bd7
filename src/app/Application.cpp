#include "Application.h"

#include "Clock.h"
#include "DateSeparatorRule.h"
#include "DisplayList.h"
#include "FrameDecoder.h"
#include "GraphSeries.h"
#include "ReadingTimers.h"
#include "Readings.h"
#include "RecordingSession.h"
#include "SerialDeviceFactory.h"
#include "SerialPortCycle.h"
#include "TextFormats.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "WidgetPrompts.h"

#include <QCoreApplication>

QString Application::defaultHelpProgram() {
    // Beside Вежа, never in the current folder: whatever lies there is not ours to run.
    QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/help/help");
#ifdef Q_OS_WIN
    path += QStringLiteral(".exe");
#endif
    return path;
}

Application::Application(AppServices services) {
    if (services.clock) {
        clock_ = services.clock;
    } else {
        ownClock_ = std::make_unique<vezha::SystemClock>();
        clock_ = ownClock_.get();
    }
    if (services.prompts) {
        prompts_ = services.prompts;
    } else {
        ownPrompts_ = std::make_unique<WidgetPrompts>(nullptr); // owned by Form1 once it exists
        prompts_ = ownPrompts_.get();
    }
    vezha::SerialDevice* device = services.device;
    if (!device) {
        ownDevice_ = vezha::makeSerialDevice();
        device = ownDevice_.get();
    }

    separatorRule_ = std::make_unique<vezha::DateSeparatorRule>();
    formats_ = std::make_unique<vezha::TextFormats>(
        services.locale.value_or(vezha::LocaleFormats::fromSystem()), *separatorRule_);
    decoder_ = std::make_unique<vezha::FrameDecoder>();
    cycle_ = std::make_unique<vezha::SerialPortCycle>(
        *device, *decoder_,
        services.environment.value_or(QProcessEnvironment::systemEnvironment()));
    timers_ = std::make_unique<vezha::ReadingTimers>();
    readings_ = std::make_unique<vezha::Readings>(*formats_);
    display_ = std::make_unique<vezha::DisplayList>(*readings_);
    graph_ = std::make_unique<vezha::GraphSeries>(*readings_);
    session_ = std::make_unique<vezha::RecordingSession>(
        vezha::RecordingSession::Parts{*formats_, *separatorRule_, *decoder_, *clock_, *prompts_,
                                       *timers_, *readings_, *display_});

    form1_ = std::make_unique<TForm1>(TForm1Logic{
        *session_, *cycle_, *decoder_, *timers_, *display_, *formats_, *clock_, *prompts_,
        services.helpProgram.isEmpty() ? defaultHelpProgram() : services.helpProgram});
    if (ownPrompts_)
        ownPrompts_->setOwner(form1_.get());
    form4_ = std::make_unique<TForm4>(form1_.get());
    form5_ = std::make_unique<TForm5>(form1_.get());
    form6_ = std::make_unique<TForm6>(*graph_, *formats_, *clock_);
    if (services.prompts) // otherwise the graph window asks through dialogs of its own
        form6_->setPrompts(services.prompts);
    form1_->setWindows(form4_.get(), form5_.get(), form6_.get());

    // Stop, clear and closing let the port go: other programs may open it while reading is off.
    QObject::connect(session_.get(), &vezha::RecordingSession::readingStopped, form1_.get(),
                     [cycle = cycle_.get()] { cycle->close(); });
    QObject::connect(session_.get(), &vezha::RecordingSession::graphCaptionChanged, form6_.get(),
                     &QWidget::setWindowTitle);
    QObject::connect(form6_.get(), &TForm6::hidden, form1_.get(), &TForm1::graphWindowHidden);
}

Application::~Application() {
    // The windows go first: they hold references to the logic.
    form6_.reset();
    form5_.reset();
    form4_.reset();
    form1_.reset();
}

void Application::show() {
    form1_->show();
}
