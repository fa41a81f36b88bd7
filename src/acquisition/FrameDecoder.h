#pragma once

#include <QString>
#include <QtGlobal>

namespace vezha {

// Turns the pyrometer's byte stream into the current temperature. Each byte carries one hex
// digit in its low four bits and which digit it is in its high four bits. A value counts only
// when its four digit bytes come in order, first to fourth, one directly after another: bytes
// from a noisy line would otherwise complete values out of whatever digits came last. Other
// digit bytes still move the activity bar. Lives for the whole run: Stop, a new session or a port
// change never reset the value.
class FrameDecoder {
public:
    struct Effect {
        bool barChanged = false;   // the activity bar is to show barPosition
        int barPosition = 0;       // the byte value, 16..79
        bool valueChanged = false; // a value was assembled; show valueText()
        // The byte broke a frame: a digit out of its place, or a byte of no digit class.
        bool interference = false;

        bool operator==(const Effect&) const = default;
    };

    // `newByte` is false when the byte is the one read before, decoded again because nothing new
    // came: the displays stay as they are and the frame being assembled is left alone.
    Effect decode(quint16 readBuf, bool newByte = true);

    // The port was closed and opened again: whatever came in between is lost, so a frame being
    // assembled ends without a value and without counting as interference.
    void lineReopened();
    qint32 currentTemp() const { return CurrentTemp; }
    QString valueText() const; // decimal, no leading zeros, sign or unit

    quint8 Nibble1 = 0;
    quint8 Nibble2 = 0;
    quint8 Nibble3 = 0;
    quint8 Nibble4 = 0;
    qint32 CurrentTemp = 0;

private:
    int digitsInOrder_ = 0; // of the frame being assembled: 0 to 3
};

} // namespace vezha
