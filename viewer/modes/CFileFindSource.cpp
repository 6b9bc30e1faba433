#include "viewer/modes/CFileFindSource.h"

const uint8_t* CFileFindSource::Bytes(int64_t nOffset, uint32_t nLength) {
    if (m_window.ReadFailed() || nOffset < 0 || nLength > m_window.WindowSize() ||
        nOffset + nLength > m_window.FileSize())
        return nullptr;
    auto covers = [&] {
        return m_window.View() && m_window.ViewLength() && nOffset >= m_window.ViewStart() &&
               nOffset + nLength <= m_window.ViewStart() + m_window.ViewLength();
    };
    if (!covers() && (!m_window.SlideTo(nOffset) || !covers())) return nullptr;
    return m_window.View() + (nOffset - m_window.ViewStart());
}
