#pragma once
// Where line N (counted from 1) starts, found by counting line ends through a file of any
// size a slice at a time, like a find. A line ends at CR LF, LF or CR, in bytes or in UTF-16
// little-endian units; the text starts after its signature. A line must start inside the
// file: the empty rest after a last line end is no line.

#include <cstdint>

class FindSource;

class LineSeek {
public:
    enum class State { Running, Found, NotFound, ReadFailed };

    LineSeek(int64_t nFileSize, int64_t nLine, unsigned nUnit, int64_t nTextStart);

    State Step(FindSource& source, uint32_t nSliceBytes);
    State GetState() const { return m_state; }
    int64_t LineStart() const { return m_nStart; }
    int Percent() const;

private:
    unsigned UnitAt(const uint8_t* p) const { return m_nUnit == 2 ? (p[0] | p[1] << 8) : p[0]; }

    int64_t m_nEnd;     // the end of the last whole unit
    int64_t m_nEndsLeft;  // line ends still to pass
    unsigned m_nUnit;
    int64_t m_nBegin;
    int64_t m_nPos;
    int64_t m_nStart;
    State m_state;
};
