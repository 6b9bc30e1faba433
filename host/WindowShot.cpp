#include "host/WindowShot.h"

#include <vector>

#include "framework/UniqueHandle.h"

namespace {
class ScreenDC {
public:
    ScreenDC() : m_h(GetDC(nullptr)) {}
    ~ScreenDC() {
        if (m_h) ReleaseDC(nullptr, m_h);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return m_h; }

private:
    HDC m_h;
};

// Puts the DC's previous bitmap back before either is deleted.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(SelectObject(dc, obj)) {}
    ~Selection() {
        if (m_old) SelectObject(m_dc, m_old);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

std::string Failed(const char* step) { return std::string(step) + " failed (error " + std::to_string(GetLastError()) + ")"; }
}  // namespace

bool WindowShot::Save(HWND hwnd, const std::string& path, std::string* pError) {
    std::string ignored;
    std::string& error = pError ? *pError : ignored;
    RECT r;
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &r) || r.right <= r.left || r.bottom <= r.top) {
        error = "no window area to take";
        return false;
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    ScreenDC screen;
    if (!screen.Get()) return error = Failed("GetDC"), false;
    ScopedMemoryDC mem(CreateCompatibleDC(screen.Get()));
    if (!mem) return error = Failed("CreateCompatibleDC"), false;

    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof bih;
    bih.biWidth = w;
    bih.biHeight = h;  // bottom-up, the layout every reader takes
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    bih.biSizeImage = stride * static_cast<DWORD>(h);
    void* bits = nullptr;
    ScopedGdiObject dib(
        CreateDIBSection(mem.Get(), reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || !bits) return error = Failed("CreateDIBSection"), false;
    {
        Selection sel(mem.Get(), dib.Get());
        if (!BitBlt(mem.Get(), 0, 0, w, h, screen.Get(), r.left, r.top, SRCCOPY)) return error = Failed("BitBlt"), false;
        GdiFlush();
    }

    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;  // "BM"
    bfh.bfOffBits = sizeof bfh + sizeof bih;
    bfh.bfSize = bfh.bfOffBits + bih.biSizeImage;
    std::vector<BYTE> file(bfh.bfSize);
    memcpy(file.data(), &bfh, sizeof bfh);
    memcpy(file.data() + sizeof bfh, &bih, sizeof bih);
    memcpy(file.data() + bfh.bfOffBits, bits, bih.biSizeImage);

    ScopedHandle out(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return error = Failed(("CreateFile " + path).c_str()), false;
    DWORD written = 0;
    if (!WriteFile(out.Get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr) ||
        written != file.size()) {
        error = Failed(("WriteFile " + path).c_str());
        out.Reset();
        DeleteFileA(path.c_str());
        return false;
    }
    return true;
}
