#include "FrameDecoder.h"

namespace vezha {

FrameDecoder::Effect FrameDecoder::decode(quint16 readBuf) {
    Effect effect;
    const int b = readBuf;
    // Bytes outside the four digit classes are line noise: they must not even move the bar.
    if (b < 16 || b >= 80)
        return effect;

    effect.barChanged = true;
    effect.barPosition = b;

    if (b < 32) {
        Nibble1 = quint8(b);
    } else if (b < 48) {
        Nibble2 = quint8(b);
    } else if (b < 64) {
        Nibble3 = quint8(b);
    } else {
        Nibble4 = quint8(b);
        // The digits are hex: 0xA..0xF contribute 10..15 times their weight. The other three
        // digits are whatever arrived last in their class, from this frame or an earlier one.
        CurrentTemp =
            (Nibble1 & 15) * 4096 + (Nibble2 & 15) * 256 + (Nibble3 & 15) * 16 + (Nibble4 & 15);
        effect.valueChanged = true;
    }
    return effect;
}

QString FrameDecoder::valueText() const {
    return QString::number(CurrentTemp);
}

} // namespace vezha
