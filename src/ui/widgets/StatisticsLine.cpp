#include "StatisticsLine.h"

#include "DateTimeNumber.h"
#include "GraphSeries.h"
#include "ReferenceCurve.h"
#include "ReferenceRun.h"
#include "SeriesChart.h"
#include "TextFormats.h"

#include <QTimer>

#include <cmath>

StatisticsLine::StatisticsLine(SeriesChart* chart, const vezha::GraphSeries& series,
                               const vezha::TextFormats& formats, QWidget* parent)
    : QLabel(parent), chart_(chart), series_(series), formats_(formats) {
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setContentsMargins(6, 1, 6, 2);
    // A long line wraps within the window instead of widening it: the window keeps the size it
    // was given, whatever the figures say.
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(chart_, &SeriesChart::viewChanged, this, &StatisticsLine::viewChanged);
    connect(&series_, &vezha::GraphSeries::inserted, this, &StatisticsLine::pointInserted);
    connect(&series_, &vezha::GraphSeries::reset, this, &StatisticsLine::schedule);
    refresh();
}

void StatisticsLine::schedule() {
    if (pending_)
        return;
    pending_ = true;
    // Figures no one sees are not worked out: with millions of points and a reading a second that
    // would be a steady load. They are when the line is shown again.
    if (!isVisible())
        return;
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            refresh();
    });
}

void StatisticsLine::viewChanged() {
    // The default view follows new points, which moves its axis; its figures are those of every
    // point whatever the axis shows, so that alone changes nothing.
    if (chart_->isDefaultView() && ofEveryPoint_)
        return;
    schedule();
}

void StatisticsLine::pointInserted(int index) {
    // A reading recorded at the end of the whole graph: the figures so far take it in at once,
    // instead of a pass over what may be millions of readings every second.
    const bool afterTheRest = index == series_.count() - 1 && statistics_.count == index;
    if (!pending_ && isVisible() && chart_->isDefaultView() && afterTheRest) {
        statistics_ = statistics_.withNext(series_.x(index), series_.y(index));
        statistics_.gaps = series_.gaps().within(0, series_.count());
        if (deviation_) {
            const std::optional<double> expected = reference_->valueAt(series_.x(index));
            if (expected && series_.y(index) != vezha::RangeStatistics::nothingInSight)
                deviation_->take(series_.x(index), series_.y(index) - *expected);
        }
        updateLiveRate();
        setText(textOf(statistics_));
        return;
    }
    schedule();
}

void StatisticsLine::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (pending_)
        refresh();
}

void StatisticsLine::refresh() {
    pending_ = false;
    const QCPRange range = chart_->visibleXRange();
    statistics_ = vezha::RangeStatistics::of(series_, range.lower, range.upper);
    ofEveryPoint_ = chart_->isDefaultView();
    updateDeviation(range.lower, range.upper);
    updateLiveRate();
    setText(textOf(statistics_));
}

void StatisticsLine::setRateWindow(std::chrono::seconds window) {
    rateWindow_ = window;
    refresh();
}

void StatisticsLine::setReference(const ReferenceCurve* reference) {
    reference_ = reference;
    if (reference_)
        connect(reference_, &ReferenceCurve::changed, this, &StatisticsLine::schedule);
    schedule();
}

void StatisticsLine::updateDeviation(double low, double high) {
    deviation_.reset();
    const std::optional<double> origin = reference_ ? reference_->origin() : std::nullopt;
    if (origin)
        deviation_ = vezha::ReferenceDeviation::of(series_, *reference_->run(), *origin, low, high);
}

QString StatisticsLine::deviationText(bool withDate) const {
    if (!deviation_)
        return {};
    if (deviation_->compared == 0)
        return QStringLiteral("   відхилення —");
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double d = std::round(deviation_->largest * 10) / 10; // as shown: a tenth
    const QString size = d == std::trunc(d) ? QString::number(qint64(std::abs(d)))
                                            : locale.toString(std::abs(d), 'f', 1);
    const QString sign = d > 0 ? locale.positiveSign() : d < 0 ? locale.negativeSign() : QString();
    return QStringLiteral("   найбільше відхилення %1%2 °C (%3)")
        .arg(sign, size, momentText(deviation_->largestX, withDate));
}

void StatisticsLine::updateLiveRate() {
    liveRate_.reset();
    const qsizetype count = series_.count();
    if (count == 0)
        return;
    // A millisecond more, so that the reading due exactly a window before the last is in it.
    const double last = series_.x(count - 1);
    const double from = last - (double(rateWindow_.count()) + 0.001) / 86400;
    liveRate_ = vezha::RangeStatistics::of(series_, from, last).ratePerMinute;
}

QString StatisticsLine::momentText(double x, bool withDate) const {
    const QDateTime at = vezha::DateTimeNumber::toDateTime(x);
    const QString time = formats_.timeText(at.time());
    return withDate ? formats_.dateText(at.date()) + QLatin1Char(' ') + time : time;
}

QString StatisticsLine::textOf(const vezha::RangeStatistics& s) const {
    QLocale locale; // the decimal sign of the regional settings, no thousands separator
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString live =
        liveRate_ ? QStringLiteral("   зараз %1 °C/хв").arg(locale.toString(*liveRate_, 'f', 1))
                  : QString();
    const QString count = QStringLiteral("Показань: %1").arg(s.count);
    // 65535 is what the pyrometer sends with nothing in its sight: counted, never averaged.
    const QString outOfRange =
        s.outOfRange == 0 ? QString() : QStringLiteral("   поза діапазоном: %1").arg(s.outOfRange);
    if (s.temperatures() == 0)
        return count + outOfRange + live + deviationText(false);
    const auto degrees = [&](double value) {
        return value == std::trunc(value) ? QString::number(qint64(value))
                                          : locale.toString(value, 'f', 1);
    };
    // Times alone while every reading in view is of one day; with dates across days.
    const bool withDate =
        vezha::DateTimeNumber::toDate(s.firstX) != vezha::DateTimeNumber::toDate(s.lastX);
    const QString rate =
        s.ratePerMinute ? QStringLiteral("%1 °C/хв").arg(locale.toString(*s.ratePerMinute, 'f', 1))
                        : QStringLiteral("—");
    const QString figures =
        QStringLiteral("%1   мін. %2 °C (%3)   макс. %4 °C (%5)   середня %6 °C   "
                       "швидкість %7")
            .arg(count, degrees(s.minimum), momentText(s.minimumX, withDate), degrees(s.maximum),
                 momentText(s.maximumX, withDate), locale.toString(s.mean, 'f', 1), rate) +
        live; // beside the view's rate
    // Outages only when there are any: a run without them reads as it always did.
    return figures + deviationText(withDate) + outOfRange +
           (s.gaps == 0 ? QString() : QStringLiteral("   розривів: %1").arg(s.gaps));
}
