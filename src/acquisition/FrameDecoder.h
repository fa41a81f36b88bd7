#pragma once

#include <QString>
#include <QtGlobal>

namespace vezha {

// Turns the pyrometer's byte stream into the current temperature. Each byte carries one hex
// digit in its low four bits and which digit it is in its high four bits; a digit-4 byte
// completes a value. Lives for the whole run: Stop, a new session or a port change never reset it.
class FrameDecoder {
public:
    struct Effect {
        bool barChanged = false;   // the activity bar is to show barPosition
        int barPosition = 0;       // the byte value, 16..79
        bool valueChanged = false; // a value was assembled; show valueText()

        bool operator==(const Effect&) const = default;
    };

    Effect decode(quint16 readBuf);

    qint32 currentTemp() const { return CurrentTemp; }
    QString valueText() const; // decimal, no leading zeros, sign or unit

    quint8 Nibble1 = 0;
    quint8 Nibble2 = 0;
    quint8 Nibble3 = 0;
    quint8 Nibble4 = 0;
    qint32 CurrentTemp = 0;
};

} // namespace vezha
