#include "patcher/StdoutIpsLog.h"

#include <cstring>

void StdoutIpsLog::OnRecord(uint32_t nOffset, const uint8_t* pData, uint32_t nSize) {
    const void* zero = std::memchr(pData, 0, nSize);
    size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - pData) : nSize;
    std::fprintf(m_pOut, "Offset 0x%06X : modifications :<", static_cast<unsigned>(nOffset));
    std::fwrite(pData, 1, n, m_pOut);
    std::fputs(">\n", m_pOut);
}

void StdoutIpsLog::PatchNotFound(FILE* pOut, const char* pszPath) {
    std::fprintf(pOut, "Fichier IPS <%s> introuvable\n", pszPath);
}
