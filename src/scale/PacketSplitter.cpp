/*
 * Cuts a received character stream into framed packets. push appends each chunk to buffer_, then
 * loops, taking one packet per pass by whichever of the start and stop strings are set and
 * removing what it consumed, until no complete frame is left; bound then trims what is still
 * waiting. emitPacket caps every packet at max_ characters.
 */
#include "scale/PacketSplitter.h"

namespace scale {

QStringList PacketSplitter::push(const QString& data)
{
    QStringList packets;
    auto emitPacket = [&](const QString& p) { packets << (p.size() > max_ ? p.right(max_) : p); };
    // With no delimiters nothing is buffered, and an empty chunk yields no packet.
    if (start_.isEmpty() && stop_.isEmpty()) {
        if (!data.isEmpty())
            emitPacket(data);
        return packets;
    }
    buffer_ += data;
    for (;;) {
        if (!start_.isEmpty()) {
            const qsizetype s = buffer_.indexOf(start_);
            if (s < 0) {
                // nothing to keep but a possible beginning of the start string
                const qsizetype keep = qMin(buffer_.size(), start_.size() - 1);
                buffer_ = buffer_.right(keep);
                break;
            }
            buffer_.remove(0, s);
            if (!stop_.isEmpty()) {
                // The stop is searched only after the start's own characters, so a stop equal to
                // or overlapping the start is never matched inside it.
                const qsizetype e = buffer_.indexOf(stop_, start_.size());
                if (e < 0)
                    break;
                // Example: with start "S" and stop "E", the buffer "S12S34E" has e = 6 and its
                // last start at 3, so the packet is "S34E", and "S12" is removed along with it.
                const qsizetype last = buffer_.lastIndexOf(start_, e - start_.size());
                const qsizetype from = last > 0 ? last : 0;
                const qsizetype end = e + stop_.size();
                emitPacket(buffer_.mid(from, end - from));
                buffer_.remove(0, end);
            } else {
                const qsizetype next = buffer_.indexOf(start_, start_.size());
                if (next < 0)
                    break;
                emitPacket(buffer_.left(next));
                buffer_.remove(0, next);
            }
        } else {
            const qsizetype e = buffer_.indexOf(stop_);
            if (e < 0)
                break;
            const qsizetype end = e + stop_.size();
            emitPacket(buffer_.left(end));
            buffer_.remove(0, end);
        }
    }
    bound();
    return packets;
}

void PacketSplitter::bound()
{
    if (buffer_.size() <= max_)
        return;
    buffer_ = buffer_.right(max_);
    if (!start_.isEmpty()) {
        // a kept tail that does not begin with a start is a torn frame: wait for the next start
        const qsizetype s = buffer_.indexOf(start_);
        buffer_ = s < 0 ? buffer_.right(start_.size() - 1) : buffer_.mid(s);
    }
}

} // namespace scale
