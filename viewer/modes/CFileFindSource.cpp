#include "viewer/modes/CFileFindSource.h"

const uint8_t* CFileFindSource::Bytes(int64_t nOffset, uint32_t nLength) {
    if (m_window.ReadFailed() || nOffset < 0 || nLength > m_window.m_dwWindowSize ||
        nOffset + nLength > m_window.m_nFileSize)
        return nullptr;
    auto covers = [&] {
        return m_window.m_pView && m_window.m_dwViewLength && nOffset >= m_window.m_nViewStart &&
               nOffset + nLength <= m_window.m_nViewStart + m_window.m_dwViewLength;
    };
    if (!covers() && (!m_window.SlideTo(nOffset) || !covers())) return nullptr;
    return m_window.m_pView + (nOffset - m_window.m_nViewStart);
}
