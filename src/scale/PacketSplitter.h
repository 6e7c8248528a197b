#pragma once

// Splits a received character stream into packets between a start and a stop string, both
// included in the packet (the serial data-packet component of the scale link). No widget code.
//
// - start and stop: a packet runs from a start to the first stop after it. Text before a start
//   is dropped; when a second start comes before the stop (a frame cut short by line noise),
//   the packet begins at the last start before the stop, so a torn frame never merges into
//   the next one.
// - start only: a packet runs from a start to just before the next start.
// - stop only: a packet is everything up to and including the next stop.
// - neither: every received chunk is one packet.
// The text kept while waiting for a frame end is bounded (maxBuffer, default 4096 characters):
// beyond it only the newest part is kept, so a link that never sends a frame end cannot grow
// memory without limit. For the same reason no packet is longer than maxBuffer: a longer one
// (a chunk passed through whole, or a run of garbage before a frame end) keeps its last
// maxBuffer characters, the frame end included.

#include <QString>
#include <QStringList>

namespace scale {

class PacketSplitter {
public:
    static constexpr qsizetype kMaxBuffer = 4096;

    void setStartString(const QString& s) { start_ = s; buffer_.clear(); }
    void setStopString(const QString& s) { stop_ = s; buffer_.clear(); }
    const QString& startString() const { return start_; }
    const QString& stopString() const { return stop_; }
    void setMaxBuffer(qsizetype n) { max_ = n < 1 ? 1 : n; }
    qsizetype maxBuffer() const { return max_; }

    // Adds received text and returns the packets it completed, in order.
    QStringList push(const QString& data);
    // Drops a partial packet (after the port's buffers were cleared).
    void reset() { buffer_.clear(); }
    const QString& pending() const { return buffer_; }

private:
    void bound();

    QString start_;
    QString stop_;
    QString buffer_;
    qsizetype max_ = kMaxBuffer;
};

} // namespace scale
