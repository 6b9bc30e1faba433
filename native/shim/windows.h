#pragma once
// The few system types and calls that the window-free sources name (the viewer's, and the
// host's types that the apply job takes), for their native sanitizer and fuzz builds. The calls are defined by whatever the native target links in
// place of the system (tests/fuzz/support/MemoryFile.cpp: one file held in memory).

#include <cstddef>
#include <cstdint>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Two bytes, as on the target (a native wchar_t has four).
typedef unsigned short WCHAR;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef long LONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uintptr_t UINT_PTR;
typedef DWORD COLORREF;
typedef char CHAR;
typedef const char* LPCSTR;
typedef const char* LPCTSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* HANDLE;
typedef size_t SIZE_T;

// The calling convention of the host's callbacks means nothing off the 32-bit target.
#define WINAPI

#define TRUE 1
#define FALSE 0

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

typedef struct _SYSTEM_INFO {
    DWORD dwPageSize;
    DWORD dwAllocationGranularity;
} SYSTEM_INFO;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define INVALID_FILE_SIZE (static_cast<DWORD>(0xFFFFFFFF))
#define NO_ERROR 0
#define ERROR_ALREADY_EXISTS 183
#define GENERIC_READ 0x80000000u
#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define OPEN_EXISTING 3u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define PAGE_READONLY 0x2u
#define FILE_MAP_READ 0x4u

void GetSystemInfo(SYSTEM_INFO* pInfo);
void SetLastError(DWORD dwError);
DWORD GetLastError();
HANDLE CreateFileA(LPCSTR pszName, DWORD dwAccess, DWORD dwShare, LPSECURITY_ATTRIBUTES pSecurity,
                   DWORD dwDisposition, DWORD dwFlags, HANDLE hTemplate);
DWORD GetFileSize(HANDLE hFile, DWORD* pdwHigh);
HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES pSecurity, DWORD dwProtect,
                          DWORD dwSizeHigh, DWORD dwSizeLow, LPCSTR pszName);
LPVOID MapViewOfFile(HANDLE hMapping, DWORD dwAccess, DWORD dwOffsetHigh, DWORD dwOffsetLow,
                     SIZE_T nBytes);
BOOL FlushViewOfFile(LPCVOID pView, SIZE_T nBytes);
BOOL UnmapViewOfFile(LPCVOID pView);
BOOL CloseHandle(HANDLE h);

// Code pages: tests/fuzz/support/CodePageStub.cpp serves them to the fuzz build.
#define CP_UTF8 65001u
#define MB_USEGLYPHCHARS 0x4u
#define WC_NO_BEST_FIT_CHARS 0x400u
#define WC_ERR_INVALID_CHARS 0x80u
int MultiByteToWideChar(UINT nCodePage, DWORD dwFlags, const char* psz, int nBytes, WCHAR* pOut, int nMax);
// The wide text is what the callers hold: std::wstring's characters.
int WideCharToMultiByte(UINT nCodePage, DWORD dwFlags, const wchar_t* psz, int nChars, char* pOut, int nMax,
                        const char* pszDefault, BOOL* pbUsedDefault);
