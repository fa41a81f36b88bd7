#include "Application.h"

#include "Clock.h"
#include "RecordingCore.h"
#include "SerialDeviceFactory.h"
#include "StandardStream.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "UserSettings.h"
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

    core_ = std::make_unique<vezha::RecordingCore>(vezha::RecordingCore::Services{
        *clock_, *prompts_, *device, services.locale.value_or(vezha::LocaleFormats::fromSystem()),
        services.environment.value_or(QProcessEnvironment::systemEnvironment())});

    form1_ = std::make_unique<TForm1>(
        TForm1Logic{core_->session, core_->loop, core_->display, core_->formats, *clock_, *prompts_,
                    services.helpProgram.isEmpty() ? defaultHelpProgram() : services.helpProgram,
                    core_->locale.replaced() ? vezha::FileSafeFormats::notice() : QString(),
                    &core_->alarms, &core_->notes});
    if (ownPrompts_)
        ownPrompts_->setOwner(form1_.get());
    form4_ = std::make_unique<TForm4>(form1_.get());
    form5_ = std::make_unique<TForm5>(form1_.get());
    form6_ = std::make_unique<TForm6>(core_->graph, core_->formats, *clock_);
    if (services.prompts) // otherwise the graph window asks through dialogs of its own
        form6_->setPrompts(services.prompts);
    form6_->setNotes(&core_->notes);
    form1_->setWindows(form4_.get(), form5_.get(), form6_.get());

    QObject::connect(&core_->session, &vezha::RecordingSession::graphCaptionChanged, form6_.get(),
                     &QWidget::setWindowTitle);
    QObject::connect(&core_->session, &vezha::RecordingSession::shownNameChanged, form6_.get(),
                     &TForm6::setSessionName);
    QObject::connect(form6_.get(), &TForm6::hidden, form1_.get(), &TForm1::graphWindowHidden);
    QObject::connect(&core_->alarms, &vezha::AlarmWatch::limitsChanged, form6_.get(),
                     &TForm6::showAlarmLimits);
    core_->useOutputs(services.publisher, services.onAlarm,
                      services.environment.value_or(QProcessEnvironment::systemEnvironment()),
                      [](const QString& text) {
                          vezha::StandardStream::error().print(QStringLiteral("vezha: ") + text +
                                                               QLatin1Char('\n'));
                      });
    // What the person chose in the last run, unless the command line says otherwise; what they
    // choose from now on is kept for the next (the command line's limits only once shown and
    // confirmed in the dialog).
    settings_ = std::make_unique<vezha::UserSettings>(services.settingsFile.isEmpty()
                                                          ? vezha::UserSettings::defaultFile()
                                                          : services.settingsFile);
    core_->alarms.setLimits(settings_->limits(services.alarmLimits));
    if (const auto window = settings_->rateWindow())
        form6_->setRateWindow(*window);
    vezha::UserSettings* settings = settings_.get();
    // The file dialogs open where this system's users expect them; the folder last chosen is
    // kept with the rest.
    core_->session.dialogFolder() = vezha::DialogFolder::forThisSystem();
    core_->session.dialogFolder().keepIn(settings);
    QObject::connect(&core_->alarms, &vezha::AlarmWatch::limitsChanged, form6_.get(),
                     [settings](const vezha::AlarmLimits& limits) { settings->setLimits(limits); });
    QObject::connect(form6_.get(), &TForm6::rateWindowChosen, form6_.get(),
                     [settings](std::chrono::seconds window) { settings->setRateWindow(window); });
}

Application::~Application() {
    // The windows go first: they hold references to the logic.
    form6_.reset();
    form5_.reset();
    form4_.reset();
    form1_.reset();
}

vezha::RecordingSession& Application::session() {
    return core_->session;
}
vezha::AlarmWatch& Application::alarms() {
    return core_->alarms;
}
vezha::ReadingLoop& Application::loop() {
    return core_->loop;
}
vezha::DisplayList& Application::display() {
    return core_->display;
}
vezha::GraphSeries& Application::graph() {
    return core_->graph;
}
vezha::Readings& Application::readings() {
    return core_->readings;
}
const vezha::TextFormats& Application::formats() const {
    return core_->formats;
}
const vezha::FrameDecoder& Application::decoder() const {
    return core_->loop.decoder();
}

void Application::show() {
    form1_->show();
}
