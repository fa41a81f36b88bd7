#include "FrameDecoder.h"

namespace vezha {

FrameDecoder::Effect FrameDecoder::decode(quint16 readBuf, bool newByte) {
    Effect effect;
    const int b = readBuf;
    // Bytes outside the four digit classes are line noise: they must not even move the bar.
    if (b < 16 || b >= 80) {
        if (newByte) {
            effect.interference = true;
            digitsInOrder_ = 0;
        }
        return effect;
    }

    effect.barChanged = true;
    effect.barPosition = b;
    if (!newByte)
        return effect;

    const int digit = b / 16; // 1 to 4
    switch (digit) {
    case 1:
        Nibble1 = quint8(b);
        break;
    case 2:
        Nibble2 = quint8(b);
        break;
    case 3:
        Nibble3 = quint8(b);
        break;
    default:
        Nibble4 = quint8(b);
        break;
    }
    if (digit == 1) {
        effect.interference = digitsInOrder_ > 0; // a frame cut short
        digitsInOrder_ = 1;
        return effect;
    }
    if (digit != digitsInOrder_ + 1) {
        // Outside a frame this is only the middle of one, as after a reopen; inside, the frame
        // it breaks was damaged on the line.
        effect.interference = digitsInOrder_ > 0;
        digitsInOrder_ = 0;
        return effect;
    }
    digitsInOrder_ = digit;
    if (digit == 4) {
        digitsInOrder_ = 0;
        // The digits are hex: 0xA..0xF contribute 10..15 times their weight.
        CurrentTemp =
            (Nibble1 & 15) * 4096 + (Nibble2 & 15) * 256 + (Nibble3 & 15) * 16 + (Nibble4 & 15);
        effect.valueChanged = true;
    }
    return effect;
}

void FrameDecoder::lineReopened() {
    digitsInOrder_ = 0;
}

QString FrameDecoder::valueText() const {
    return QString::number(CurrentTemp);
}

} // namespace vezha
