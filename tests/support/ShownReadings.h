#pragma once

#include "DataFileLoader.h"
#include "DateSeparatorRule.h"
#include "DateTimeNumber.h"
#include "DisplayList.h"
#include "GraphSeries.h"
#include "Readings.h"
#include "TextFormats.h"

#include <QStringList>

// Readings with the list and the graph that show them, as the program holds them.
struct ShownReadings {
    explicit ShownReadings(const vezha::TextFormats& formats) : readings(formats) {}

    vezha::Readings readings;
    vezha::DisplayList display{readings};
    vezha::GraphSeries graph{readings};

    // What opening a file shows.
    void show(vezha::LoadedDataFile loaded) {
        display.setTextLines(std::move(loaded.textLines));
        readings.replace(std::move(loaded.readings));
    }
    QStringList labels() const {
        QStringList all;
        for (qsizetype i = 0; i < graph.count(); ++i)
            all << graph.label(i);
        return all;
    }
    std::vector<double> xs() const {
        std::vector<double> all;
        for (qsizetype i = 0; i < graph.count(); ++i)
            all.push_back(graph.x(i));
        return all;
    }

    // A reading at date-time number `x`: recorded (red), or opened from a file (blue).
    static vezha::Reading at(double x, qint32 value, bool opened = false) {
        const vezha::DateTimeNumber::Split split = vezha::DateTimeNumber::split(x);
        vezha::Reading r;
        r.day = split.days;
        r.msOfDay = quint32(split.msecsSinceMidnight);
        r.opened = opened;
        r.value = value;
        return r;
    }
};

// A graph series of readings at given x and y, for what is worked out over points.
struct SeriesRig {
    vezha::DateSeparatorRule rule;
    vezha::TextFormats formats{{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    ShownReadings shown{formats};

    SeriesRig() = default;
    SeriesRig(std::initializer_list<std::pair<double, qint32>> points) {
        for (const auto& [x, y] : points)
            add(x, y);
    }
    void add(double x, qint32 y) { shown.readings.append(ShownReadings::at(x, y, true)); }
    const vezha::GraphSeries& series() const { return shown.graph; }
};
