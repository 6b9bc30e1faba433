#include "viewer/modes/LineSeek.h"

#include "viewer/modes/FindSource.h"
#include "viewer/modes/WideScan.h"

LineSeek::LineSeek(int64_t nFileSize, int64_t nLine, unsigned nUnit, int64_t nTextStart)
    : m_nEnd(0), m_nEndsLeft(nLine - 1), m_nUnit(nUnit == 2 ? 2 : 1), m_nBegin(0), m_nPos(0), m_nStart(-1),
      m_state(State::NotFound) {
    if (nFileSize < 0) nFileSize = 0;
    if (nTextStart < 0 || nTextStart > nFileSize) nTextStart = 0;
    m_nEnd = nTextStart + (nFileSize - nTextStart) / m_nUnit * m_nUnit;
    m_nBegin = m_nPos = nTextStart;
    if (nLine < 1 || nTextStart >= m_nEnd) return;
    if (m_nEndsLeft == 0) {
        m_nStart = nTextStart;
        m_state = State::Found;
        return;
    }
    m_state = State::Running;
}

LineSeek::State LineSeek::Step(FindSource& source, uint32_t nSliceBytes) {
    if (m_state != State::Running) return m_state;
    uint32_t nSlice = nSliceBytes / m_nUnit * m_nUnit;
    if (nSlice == 0) nSlice = m_nUnit;
    if (m_nEnd - m_nPos < nSlice) nSlice = static_cast<uint32_t>(m_nEnd - m_nPos);
    // One unit more, where there is one, to see whether a CR at the slice's end pairs with an LF.
    const uint32_t nRead = nSlice + (m_nPos + nSlice < m_nEnd ? m_nUnit : 0);
    const uint8_t* p = source.Bytes(m_nPos, nRead);
    if (!p) return m_state = State::ReadFailed;
    // Rounds whose line ends all lie before the one sought are counted whole; the round that
    // holds it is walked unit by unit.
    int64_t nEnds = 0;
    uint32_t i = WideScan::CountLineEnds(p, nSlice, p + nRead, m_nUnit == 2, m_nEndsLeft, &nEnds);
    m_nEndsLeft -= nEnds;
    for (; i < nSlice; i += m_nUnit) {
        const unsigned u = UnitAt(p + i);
        if (u != '\n' && u != '\r') continue;
        if (u == '\r' && i + m_nUnit < nRead && UnitAt(p + i + m_nUnit) == '\n') continue;
        if (--m_nEndsLeft == 0) {
            m_nStart = m_nPos + i + m_nUnit;
            return m_state = m_nStart < m_nEnd ? State::Found : State::NotFound;
        }
    }
    m_nPos += nSlice;
    if (m_nPos >= m_nEnd) m_state = State::NotFound;
    return m_state;
}

int LineSeek::Percent() const {
    if (m_state != State::Running) return 100;
    const int64_t nAll = m_nEnd - m_nBegin;
    return nAll > 0 ? static_cast<int>(100.0 * static_cast<double>(m_nPos - m_nBegin) / static_cast<double>(nAll)) : 100;
}
